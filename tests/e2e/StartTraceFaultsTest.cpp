// Start Trace against the simulated drive refusing a request in the middle of the arming or at the
// read-back that ends it, or falling silent while it arms: what the user is left with.
#include "OnlineDriveFixture.h"

#include "trace/ChartsView.h"
#include "trace/TraceAcquisition.h"

namespace {

const QString kTraceReadBackFailed =
    QStringLiteral("The trace settings could not be read back from the drive.");
const QString kSilentDriveMessage = QStringLiteral("The drive does not answer. The connection was closed.");

struct StartTraceFaultCase
{
    const char* name;
    const char* fault;
    bool armFirst;   // the fault is set once the first set-up write has reached the drive, else before
    bool lineLost;   // the connection ends
    bool recorded;   // the recorder was started (the fault hits the read-back)
    QString message; // what the user is told; empty: the drive's error only
};

class StartTraceFault : public OnlineDrive, public ::testing::WithParamInterface<StartTraceFaultCase>
{
protected:
    QStringList requests() const { return ReceivedRequests(drive->transcript()); }
    bool enabled(int id) const
    {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(id)->isEnabled();
    }
    bool checked(int id) const
    {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(id)->isChecked();
    }
};

// The trace ends: the recorder is not started or nothing is uploaded, no window waits, Start Trace can
// be pressed again and the polls go on without reading the recorder.
TEST_P(StartTraceFault, TheTraceEndsAndTheChartIsReadyAgain)
{
    const StartTraceFaultCase& c = GetParam();
    startWith({});
    ASSERT_TRUE(goOnLine());
    auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
    ASSERT_NE(view, nullptr);
    command(res::ID_VIEW_CHART);
    fw::interaction().reset();
    const qsizetype before = requests().size();
    if (c.armFirst) {
        control("delay 200");
        command(res::ID_TRACE_START);
        ASSERT_TRUE(waitFor(
            [&] { return !requests().mid(before).filter(QRegularExpression("^W015000")).isEmpty(); }));
        control(QString::fromLatin1(c.fault));
        control("delay 0");
    } else {
        control(QString::fromLatin1(c.fault));
        command(res::ID_TRACE_START);
    }
    if (c.lineLost) {
        ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, kGiveUpDeadline));
        control("drop 0");
        ASSERT_TRUE(goOnLine());
    } else {
        ASSERT_TRUE(waitFor([&] { return !view->Acquisition().IsRunning(); }));
    }
    const qsizetype settled = requests().size();
    ASSERT_TRUE(pollsGoBy(settled, 3));
    EXPECT_EQ(fw::interaction().shownTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_TRUE(c.lineLost || !c.message.isEmpty() || frame->m_infoMessages.Count() > 0)
        << "the drive's error is shown";
    const QStringList sent = requests().mid(before);
    EXPECT_EQ(sent.contains(QStringLiteral("W0120010001")), c.recorded) << sent.join(u' ').toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("W02300003E8"))) << "nothing is uploaded";
    EXPECT_TRUE(requests().mid(settled).filter(readRequest(QStringLiteral("2000"))).isEmpty())
        << "no poll reads the recorder";
    EXPECT_FALSE(view->Acquisition().IsRunning());
    EXPECT_EQ(view->UploadDialog(), nullptr);
    EXPECT_FALSE(checked(res::ID_TRACE_START));
    EXPECT_TRUE(enabled(res::ID_TRACE_START));
    EXPECT_TRUE(enabled(res::ID_TRACE_UPLOAD));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartTraceFault,
    ::testing::Values(StartTraceFaultCase{"SetUpCommandRefused", "error for 5D 01", false, false, false, {}},
                      StartTraceFaultCase{"ReadBackRefused", "alarm refuse 5006 6", false, false, true,
                                          kTraceReadBackFailed},
                      StartTraceFaultCase{"LineLostWhileArming", "drop 1000", true, true, false,
                                          kSilentDriveMessage}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
