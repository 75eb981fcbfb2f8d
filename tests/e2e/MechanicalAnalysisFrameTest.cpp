// Tools > Mechanical Analysis of the whole program against the simulated drive: the safety warning, the
// program off-line while the analysis window measures through the tuning library on the same line, F9,
// and the program on-line again once the window has closed.
#include "OnlineDriveFixture.h"

#include "platform/HotKey.h"
#include "tuning/AnalysisGraph.h"
#include "tuning/MechMeasureDlg.h"
#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"

#include <QPushButton>

namespace {

using tuning::CMechanicalAnalysisDlg;

// What the analysis window found while it was open.
struct WindowSeen
{
    bool shown = false;
    bool connect = false;
    bool connected = false;
    bool programOffLine = false;
    bool registered = false;
    bool stopAfterF9 = false;
    int points = 0;
};

class MechanicalAnalysisFrame : public OnlineDrive
{
protected:
    void SetUp() override
    {
        OnlineDrive::SetUp();
        fw::interaction().reset();
    }
    static void accept(QDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); }

    // The warning is confirmed; the analysis window is looked at, measures when asked, and closes.
    void runAnalysis(bool measure = false)
    {
        fw::interaction().answerNextModal([](QDialog& warning) {
            ASSERT_NE(dynamic_cast<tuning::CMechWarningDlg*>(&warning), nullptr);
            accept(warning);
        });
        fw::interaction().answerNextModal([this, measure](QDialog& shown) {
            auto& analysis = dynamic_cast<CMechanicalAnalysisDlg&>(shown);
            seen.shown = true;
            seen.connect = analysis.m_bConnect;
            seen.connected = analysis.IsConnected();
            seen.programOffLine = !frame->Session().State().m_bOnLine;
            seen.registered = frame->m_pMechanicalAnalysisDlg == &analysis;
            if (measure) {
                fw::interaction().answerNextModal([](QDialog& progress) {
                    ASSERT_TRUE(::waitFor([&] { return !progress.isVisible(); }, 60000ms));
                });
                qobject_cast<QPushButton*>(analysis.GetDlgItem(res::IDC_MECH_START))->click();
                seen.points = analysis.Graph().pointCount();
            }
            emit frame->hotKey()->pressed(); // F9
            seen.stopAfterF9 = analysis.m_bStopRequest;
            analysis.close();
        });
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    }

    WindowSeen seen;
};

TEST_F(MechanicalAnalysisFrame, MeasuresOffLineAndTheProgramIsOnLineAgainAfterTheWindowCloses)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    runAnalysis(true);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.connect);
    EXPECT_TRUE(seen.connected) << fw::interaction().shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(seen.programOffLine) << "the library has the line";
    EXPECT_TRUE(seen.registered);
    EXPECT_EQ(seen.points, 410);
    EXPECT_TRUE(seen.stopAfterF9);
    EXPECT_EQ(frame->m_pMechanicalAnalysisDlg, nullptr);
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; })) << "on-line again";
}

TEST_F(MechanicalAnalysisFrame, TheWarningsCancelChangesNothing)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    const int modalRuns = fw::interaction().modalRunCount();
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "reject"); });
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_EQ(fw::interaction().modalRunCount(), modalRuns + 1) << "no analysis window";
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(frame->m_pCommCtrl->GetPortOpen()) << "the program kept its line";
}

struct UnusableCase
{
    const char* name;
    bool onLine;
    const char* driveControl; // made true before the command; empty for none
};

class UnusableDriveTest : public MechanicalAnalysisFrame, public testing::WithParamInterface<UnusableCase>
{};

TEST_P(UnusableDriveTest, OpensWithoutConnectingAndLeavesTheProgramAsItWas)
{
    startWith({});
    if (GetParam().onLine) {
        ASSERT_TRUE(goOnLine());
        control(QString::fromLatin1(GetParam().driveControl));
        ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bAlarm; }));
    }
    runAnalysis();
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.connect);
    EXPECT_FALSE(seen.connected);
    EXPECT_TRUE(seen.programOffLine);
    if (GetParam().onLine)
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));
    else
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
}

INSTANTIATE_TEST_SUITE_P(Drives, UnusableDriveTest,
                         testing::Values(UnusableCase{"offLine", false, ""},
                                         UnusableCase{"alarm", true, "alarm 230"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
