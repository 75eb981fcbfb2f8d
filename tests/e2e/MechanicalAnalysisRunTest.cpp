// Tools > Mechanical Analysis measuring a drive that fails the run, and Stop pressed at each phase of it:
// the user clicks Start and Stop on the real windows; the run ends with its reason (quietly after Stop),
// the progress window closes, the analysis window stays usable, the drive's servo is off, and once the
// window has closed the program is on-line again and polls.
#include "OnlineDriveFixture.h"

#include "controls/VSFlexGrid.h"
#include "support/GridInput.h"
#include "support/MouseInput.h"
#include "support/UserInput.h"
#include "tuning/AnalysisGraph.h"
#include "tuning/MechMeasureDlg.h"
#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"
#include "uxquilo.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace {

using tuning::CMechanicalAnalysisDlg;
using tuning::CMechMeasureDlg;

// A whole measurement at the program's 19200 baud with the library giving up each of its exchanges
// after three tries, on a loaded machine: the run ends, one way or the other, well before this.
constexpr auto kAnalysisRunTimeout = 300000ms;
constexpr unsigned kAnalysisServoOnBit = 1u << 2;

const QString kAnalysisMotorWarning = QStringLiteral("Pay attention that motor starts moving");

QString operationFailed(int code)
{
    return QStringLiteral("%1 - Error in process operation").arg(code);
}

QString communicationFailed()
{
    return QStringLiteral("%1 - A communication error occurred.\nCheck the communication cable and power "
                          "supply.")
        .arg(UX_ERROR_NO_REPLY);
}

struct RunCase
{
    const char* name;
    const char* phase;    // the progress window's phase at which the fault comes; empty: before Start
    const char* fault;    // the drive's fault; empty: the user clicks Stop
    QStringList told;     // after the motor warning
    bool startAfterwards; // Start is enabled once the run has ended
    int points;           // on the graph afterwards
};

class MechanicalAnalysisWindow : public OnlineDrive
{
protected:
    void SetUp() override
    {
        OnlineDrive::SetUp();
        fw::interaction().reset();
    }

    // Start clicked; when the progress window first shows the phase, the drive's fault is set or (without
    // one) the user clicks Stop. False when the progress window did not close.
    bool runUntilEnded(CMechanicalAnalysisDlg& analysis, const char* phase = "", const char* fault = "")
    {
        bool ended = false;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& progress = dynamic_cast<CMechMeasureDlg&>(shown);
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (progress.GetDlgItemText(res::IDC_MECH_PHASE_CAPTION) != QLatin1String(phase))
                    return;
                watch.stop();
                faultCame = true;
                if (*fault)
                    drive->control(QString::fromLatin1(fault));
                else
                    userinput::click(progress.GetDlgItem(fw::IDCANCEL));
            });
            if (*phase)
                watch.start(0);
            ended = ::waitFor([&] { return !progress.isVisible(); }, kAnalysisRunTimeout);
        });
        userinput::click(analysis.GetDlgItem(res::IDC_MECH_START));
        return ended;
    }

    bool faultCame = false;
};

class MechanicalAnalysisRun : public MechanicalAnalysisWindow, public ::testing::WithParamInterface<RunCase>
{};

TEST_P(MechanicalAnalysisRun, EndsWithWhatHappenedAndTheProgramPollsAgain)
{
    const RunCase& c = GetParam();
    startWith({});
    ASSERT_TRUE(goOnLine());
    if (!*c.phase) {
        control(QString::fromLatin1(c.fault));
        faultCame = true;
    }
    bool ended = false;
    QStringList told;
    bool usable = false;
    bool startEnabled = false;
    int points = -1;
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "accept"); });
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
        ASSERT_TRUE(analysis.IsConnected()) << fw::interaction().shownTexts().join(u'\n').toStdString();
        ended = runUntilEnded(analysis, c.phase, c.fault);
        told = fw::interaction().shownTexts();
        startEnabled = analysis.GetDlgItem(res::IDC_MECH_START)->isEnabled();
        usable = analysis.isVisible() && analysis.isEnabled() &&
                 analysis.ToolBarAction(res::ID_MECH_OPEN)->isEnabled() &&
                 analysis.ToolBarAction(res::ID_MECH_SAVE)->isEnabled();
        points = analysis.Graph().pointCount();
        // The cable is back before the window closes.
        control(QStringLiteral("drop 0"));
        if (points > 0)
            fw::interaction().answerNextMessageBox(fw::IDNO); // the graph is not saved
        analysis.close();
    });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    const unsigned status = drive->dumped(QStringLiteral("status")).toUInt(nullptr, 16);
    ASSERT_TRUE(ended) << "the progress window closes";
    EXPECT_TRUE(faultCame);
    EXPECT_EQ(told, QStringList{kAnalysisMotorWarning} + c.told);
    EXPECT_TRUE(usable) << "files and graphs still work";
    EXPECT_EQ(startEnabled, c.startAfterwards);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(status & kAnalysisServoOnBit, 0u) << "the servo is off";
    EXPECT_EQ(frame->m_pMechanicalAnalysisDlg, nullptr);
    EXPECT_TRUE(frame->isEnabled());
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
    EXPECT_TRUE(morePolls());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MechanicalAnalysisRun,
    ::testing::Values(
        RunCase{"StartRefused", "", "alarm refuse 2001 6", {operationFailed(UX_ERROR_DRIVE)}, false, 0},
        RunCase{"LineLostWhileExciting",
                "Start vibration in one direction",
                "drop 100000",
                {operationFailed(UX_ERROR_NO_REPLY), communicationFailed()},
                false,
                0},
        RunCase{"LineLostWhileReadingTheRecord",
                "Loading result data",
                "drop 100000",
                {operationFailed(UX_ERROR_NO_REPLY), communicationFailed()},
                false,
                0},
        RunCase{"AlarmWhileExciting",
                "Start vibration in one direction",
                "alarm 230",
                {operationFailed(UX_ERROR_ABORTED)},
                false,
                0},
        RunCase{"NoiseBeforeAReply", "Loading result data", "noise 40", {}, true, 410}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Stop, MechanicalAnalysisRun,
    ::testing::Values(
        RunCase{"WhileTheReferenceIsSent", "Transferring Reference Conditions", "", {}, true, 0},
        RunCase{"WhileExciting", "Start vibration in one direction", "", {}, true, 0},
        RunCase{"WhileReadingTheRecord", "Loading result data", "", {}, true, 0},
        RunCase{"WhileExcitingTheOtherWay", "Start vibration in second direction", "", {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The drive's limits as the conditions grid offers them, after a double click on the cell.
QStringList offered(CMechanicalAnalysisDlg& analysis, int row)
{
    auto* grid = analysis.GetDlgItemAs<CVSFlexGrid>(res::IDC_MECH_CONDITIONS);
    const QModelIndex cell = grid->model()->index(row, 1);
    mouseinput::doubleClick(grid->viewport(), grid->visualRect(cell).center());
    QStringList items;
    if (auto* list = qobject_cast<QComboBox*>(grid->indexWidget(cell))) {
        for (int i = 0; i < list->count(); ++i) {
            if (!list->itemText(i).isEmpty())
                items << list->itemText(i);
        }
    }
    gridinput::pressEscape(*grid);
    return items;
}

class MechanicalAnalysisLimits : public MechanicalAnalysisWindow
{};

// A drive whose amplitude limit lies below the window's usual 50 %: the window starts at the limit, so
// that the first Start measures instead of failing for good.
TEST_F(MechanicalAnalysisLimits, AnAmplitudeLimitBelowTheUsualStartsAtTheLimitAndMeasures)
{
    startWith({}, "6004=001E\n"); // 30 %
    ASSERT_TRUE(goOnLine());
    QString shownAmplitude;
    QStringList amplitudes;
    bool ended = false;
    int points = 0;
    bool startEnabled = false;
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "accept"); });
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
        ASSERT_TRUE(analysis.IsConnected()) << fw::interaction().shownTexts().join(u'\n').toStdString();
        auto* grid = analysis.GetDlgItemAs<CVSFlexGrid>(res::IDC_MECH_CONDITIONS);
        shownAmplitude = grid->GetCellText(tuning::AmplitudeRow, 1);
        amplitudes = offered(analysis, tuning::AmplitudeRow);
        ended = runUntilEnded(analysis);
        points = analysis.Graph().pointCount();
        startEnabled = analysis.GetDlgItem(res::IDC_MECH_START)->isEnabled();
        fw::interaction().answerNextMessageBox(fw::IDNO); // the graph is not saved
        analysis.close();
    });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_EQ(shownAmplitude, "30");
    ASSERT_FALSE(amplitudes.isEmpty());
    EXPECT_EQ(amplitudes.last(), "30");
    ASSERT_TRUE(ended);
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{kAnalysisMotorWarning,
                           QStringLiteral("The graph was not saved.\nDo you want to save the graph ? ")}));
    EXPECT_EQ(points, 410);
    EXPECT_TRUE(startEnabled);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
}

// A drive that reports a sampling cycle and a period range whose sampling times do not fit the 16 bits
// the reference carries them in: the window offers only those that fit.
TEST_F(MechanicalAnalysisLimits, SamplingTimesBeyondSixteenBitsAreNotOffered)
{
    startWith({}, "6001=8001\n6002=0001\n6003=FFFF\n"); // 32769 us, periods 1 to 65535
    ASSERT_TRUE(goOnLine());
    QStringList samplingTimes;
    QString shownTime;
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "accept"); });
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
        ASSERT_TRUE(analysis.IsConnected()) << fw::interaction().shownTexts().join(u'\n').toStdString();
        shownTime = analysis.GetDlgItemAs<CVSFlexGrid>(res::IDC_MECH_CONDITIONS)
                        ->GetCellText(tuning::SamplingTimeRow, 1);
        samplingTimes = offered(analysis, tuning::SamplingTimeRow);
        analysis.close();
    });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_EQ(shownTime, "32769");
    EXPECT_EQ(samplingTimes, QStringList{"32769"});
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
}

// The conditions grid's lists end with an empty entry: taking it leaves the value as it was, so that the
// next Start does not fail for an amplitude of 0.
TEST_F(MechanicalAnalysisLimits, TheEmptyEntryOfAListLeavesTheValue)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    QString shown;
    int amplitude = 0;
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "accept"); });
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(dialog);
        auto* grid = analysis.GetDlgItemAs<CVSFlexGrid>(res::IDC_MECH_CONDITIONS);
        gridinput::chooseInCell(*grid, tuning::AmplitudeRow, 1, tuning::AnalysisConditions::kMaxAmplitude);
        shown = grid->GetCellText(tuning::AmplitudeRow, 1);
        amplitude = analysis.Conditions().reference().amplitude;
        analysis.close();
    });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_EQ(shown, "50");
    EXPECT_EQ(amplitude, 50);
}

} // namespace
