// The Run menu's drive commands, the work modes, Reset Drive and the frame around the mechanical
// analysis, against the simulated drive.
#include "OnlineDriveFixture.h"

#include "comm/HistoryDlg.h"
#include "comm/InfoDlg.h"
#include "controls/VSFlexGrid.h"
#include "tuning/AnalysisDrive.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class RunCommandsDrive : public OnlineDrive
{
protected:
    void startOnLine()
    {
        startWith({});
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        fw::interaction().reset();
    }
    // The requests the drive received after the first n.
    QStringList requestsAfter(int n) const { return ReceivedRequests(drive->transcript()).mid(n); }
    int requestCount() const { return int(ReceivedRequests(drive->transcript()).size()); }
    bool enabled(int id)
    {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(id)->isEnabled();
    }
    QString historyCell(int column) const
    {
        CHistoryDlg* history = frame->m_pHistoryDlg;
        return history->Grid()->GetCellText(history->m_nEntryIndex, column);
    }
};

TEST_F(RunCommandsDrive, ServoOnSendsTheCommandWithItsDataByteAndWritesTheHistory)
{
    startOnLine();
    command(res::ID_RUN_IMMEDIATE_MODE);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; }))
        << "the status word says ready";
    const int before = requestCount();
    command(res::ID_RUN_SERVO_ON);
    EXPECT_TRUE(frame->Session().State().m_bServoOn) << "the check mark moves at once";
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(requestsAfter(before).begin(), requestsAfter(before).end(),
                           [](const QString& r) { return r.mid(5) == "450001"; });
    }));
    const int id = historyCell(CHistoryDlg::COL_ID).toInt();
    // Work mode 2 with the data flag (2 + 8), the ID the History shows, op-code 45h, no variables, On = 1.
    const QString expected = QStringLiteral("N0A") +
                             QStringLiteral("%1").arg(id & 0xFF, 2, 16, QLatin1Char(u'0')).toUpper() +
                             QStringLiteral("450001");
    EXPECT_TRUE(requestsAfter(before).contains(expected)) << requestsAfter(before).join(' ').toStdString();
    EXPECT_EQ(historyCell(CHistoryDlg::COL_COMMAND), "Servo  On");
    EXPECT_EQ(historyCell(CHistoryDlg::COL_MODE), "IMMEDIATE");
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
}

// The drive falls silent while the program polls, and the user clicks Servo On: the command waits behind
// the unanswered poll and never leaves. Off-line, Servo On is not checked and the History does not list
// it; on-line again the servo shows what the drive says.
TEST_F(RunCommandsDrive, ACommandThatNeverLeftIsNeitherCheckedNorListedWhenTheDriveFallsSilent)
{
    startOnLine();
    command(res::ID_RUN_IMMEDIATE_MODE);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; }));
    ASSERT_FALSE(frame->Session().State().m_bServoOn);
    const int before = requestCount();
    control("drop 1000");
    const comm::TerminalEngine& engine = frame->Session().Engine();
    ASSERT_TRUE(waitFor([&] { return requestCount() > before && !engine.LineIdle(); }))
        << "a poll the drive leaves unanswered";
    command(res::ID_RUN_SERVO_ON);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive does not answer. The connection was closed."});
    const auto servoCommandSent = [&] {
        const QStringList sent = requestsAfter(before);
        return std::any_of(sent.begin(), sent.end(), [](const QString& r) { return r.mid(5, 2) == u"45"; });
    };
    EXPECT_FALSE(servoCommandSent()) << "the command never left";
    EXPECT_FALSE(enabled(res::ID_RUN_SERVO_ON));
    EXPECT_FALSE(frame->commandRouter().action(res::ID_RUN_SERVO_ON)->isChecked()) << "Servo On unchecked";
    CVSFlexGrid& history = *frame->HistoryDlg().Grid();
    for (int row = 1; row < history.GetRows(); ++row) {
        if (!history.GetRowHidden(row))
            ADD_FAILURE() << "the History lists row " << row << ": "
                          << history.GetCellText(row, CHistoryDlg::COL_COMMAND).toStdString();
    }
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_EQ(drive->dumped("status").toInt(nullptr, 16) & (1 << 2), 0) << "the drive's servo is off";

    control("drop 0");
    fw::interaction().reset();
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(morePolls()) << "polling goes on";
    EXPECT_FALSE(servoCommandSent());
    EXPECT_FALSE(frame->Session().State().m_bServoOn);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

TEST_F(RunCommandsDrive, HomeOnlyInSequentialModeWithItsModeDigit)
{
    startOnLine();
    command(res::ID_RUN_IMMEDIATE_MODE);
    EXPECT_FALSE(enabled(res::ID_RUN_HOME));
    command(res::ID_RUN_SEQUENTIAL_MODE);
    EXPECT_EQ(frame->Session().State().m_nUserMode, 3);
    const int before = requestCount();
    const int tag = frame->Session().State().m_nRequestTag;
    command(res::ID_RUN_HOME);
    EXPECT_EQ(frame->Session().State().m_nRequestTag, tag) << "Home leaves the request tag";
    ASSERT_TRUE(waitFor([&] {
        const QStringList sent = requestsAfter(before);
        return std::any_of(sent.begin(), sent.end(), [](const QString& r) { return r.mid(5, 2) == "82"; });
    }));
    for (const QString& request : requestsAfter(before)) {
        if (request.mid(5, 2) == "82") {
            EXPECT_EQ(request.mid(2, 1), "B") << "Sequential with the data flag: 3 + 8";
        }
    }
    EXPECT_EQ(historyCell(CHistoryDlg::COL_MODE), "SEQUENTIAL");
}

// A Run menu command the drive refuses: its error is shown, the frame shows the drive's state (not the one
// asked for), polling goes on, and the command given again once the drive can carry it out does so.
struct RefusedRunCase
{
    const char* name;
    QStringList before;  // control commands that set the drive up
    int mode;            // the Run menu's mode command given first
    int command;         // the command refused, and given again
    const char* refusal; // the control command that makes the drive refuse it (empty: the drive's own)
    const char* told;    // the end of the drive's error text
    QStringList fixUp;   // control commands after which the drive carries the command out
    const char* key;     // the dump key that shows what the command does
    int mask;            // its bits that the command sets (cleared: 0)
    int after;           // those bits once it has been carried out
};

class RunCommandsRefused : public RunCommandsDrive, public ::testing::WithParamInterface<RefusedRunCase>
{
protected:
    int dumpedBits() { return drive->dumped(GetParam().key).toInt(nullptr, 16) & GetParam().mask; }
    // The frame's servo and running flags as the drive's status word has them.
    bool frameShowsTheDrive()
    {
        const int status = drive->dumped("status").toInt(nullptr, 16);
        const comm::DriveState& state = frame->Session().State();
        return state.m_bServoOn == bool(status & (1 << 2)) && state.m_bRunning == bool(status & (1 << 14));
    }
};

TEST_P(RunCommandsRefused, ShowsTheDrivesErrorKeepsPollingAndTheCommandWorksAgain)
{
    const RefusedRunCase& c = GetParam();
    startOnLine();
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; }));
    for (const QString& line : c.before)
        control(line);
    command(c.mode);
    ASSERT_TRUE(morePolls());
    const int bitsBefore = dumpedBits();
    if (*c.refusal)
        control(QString::fromLatin1(c.refusal));
    command(c.command);
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    ASSERT_TRUE(morePolls()) << "polling goes on";
    const QString told = frame->m_infoMessages.Windows().front()->Text();
    EXPECT_TRUE(told.startsWith("ID [") && told.endsWith(QLatin1String(c.told))) << told.toStdString();
    EXPECT_EQ(dumpedBits(), bitsBefore) << "the drive did not carry it out";
    EXPECT_TRUE(frameShowsTheDrive());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();

    for (const QString& line : c.fixUp)
        control(line);
    command(c.command);
    EXPECT_TRUE(waitFor([&] { return dumpedBits() == c.after; }));
    ASSERT_TRUE(morePolls());
    EXPECT_TRUE(frameShowsTheDrive());
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "no error the second time";
}

constexpr int kRunningBit = 1 << 14;
constexpr int kServoBit = 1 << 2;

INSTANTIATE_TEST_SUITE_P(Commands, RunCommandsRefused,
                         ::testing::Values(RefusedRunCase{"RunWithoutAProgram",
                                                          {},
                                                          res::ID_RUN_IMMEDIATE_MODE,
                                                          res::ID_RUN_PROGRAM,
                                                          "",
                                                          "Error 12 - No program stored in the drive",
                                                          {"program add C4200"},
                                                          "status",
                                                          kRunningBit,
                                                          kRunningBit},
                                           RefusedRunCase{"StopProgram",
                                                          {"program add C4200", "status running on"},
                                                          res::ID_RUN_IMMEDIATE_MODE,
                                                          res::ID_RUN_STOP_PROGRAM,
                                                          "error for 54 02",
                                                          "Error 2 - Bad argument in the command",
                                                          {},
                                                          "status",
                                                          kRunningBit,
                                                          0},
                                           RefusedRunCase{"ServoOnDuringAnAlarm",
                                                          {},
                                                          res::ID_RUN_IMMEDIATE_MODE,
                                                          res::ID_RUN_SERVO_ON,
                                                          "error for 45 0F",
                                                          "Error 15 - Command rejected: drive alarm active",
                                                          {},
                                                          "status",
                                                          kServoBit,
                                                          kServoBit},
                                           RefusedRunCase{
                                               "HomeWithTheServoOff",
                                               {},
                                               res::ID_RUN_SEQUENTIAL_MODE,
                                               res::ID_RUN_HOME,
                                               "",
                                               "Error 5 - Command not allowed while the servo is off",
                                               {"status servo on"},
                                               "motion.homed",
                                               1,
                                               1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunCommandsDrive, ModesAndTheirEnableRules)
{
    startWith({});
    EXPECT_FALSE(enabled(res::ID_RUN_IMMEDIATE_MODE)) << "off-line";
    EXPECT_FALSE(enabled(res::ID_RUN_SEQUENTIAL_MODE));
    ASSERT_TRUE(goOnLine());
    EXPECT_TRUE(enabled(res::ID_RUN_IMMEDIATE_MODE));
    EXPECT_TRUE(enabled(res::ID_RUN_STOP));
    const int userMode = frame->GetUserMode();
    frame->SetMode(6);
    EXPECT_EQ(frame->GetUserMode(), userMode) << "only 2, 3 and 4 are the user's";
}

TEST_F(RunCommandsDrive, ResetDriveGoesOffLineAndComesBackWhileTheWindowAnswers)
{
    startOnLine();
    const int before = requestCount();
    fw::interaction().answerNextMessageBox(fw::IDYES);
    command(res::ID_MAINT_RESET_DRIVE);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    const QStringList sent = requestsAfter(before);
    EXPECT_TRUE(sent.contains("W0120000737"));
    EXPECT_TRUE(sent.contains("W0120010001"));
    EXPECT_GE(sent.indexOf("W0120010001"), sent.indexOf("W0120000737"));
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const QString& r) { return r.mid(5) == "450000"; }))
        << "Servo Off first";

    // The wait is a timer: events keep being handled while the drive restarts.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));
    EXPECT_GE(clock.elapsed(), 2500);
    EXPECT_GE(ticks, 20);
}

TEST_F(RunCommandsDrive, ResetDriveCanBeDeclined)
{
    startOnLine();
    const int before = requestCount();
    fw::interaction().answerNextMessageBox(fw::IDNO);
    command(res::ID_MAINT_RESET_DRIVE);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    for (const QString& request : requestsAfter(before))
        EXPECT_FALSE(request.startsWith("W012000")) << request.toStdString();
}

// What the user does while the program waits for the reset drive to restart.
enum class DuringResetWait {
    OffLine,            // Communication > Off - Line
    OnLine,             // Communication > On - Line
    MechanicalAnalysis, // Tools > Mechanical Analysis: it opens the serial port itself
};

struct ResetWaitCase
{
    const char* name;
    DuringResetWait action;
};

class RunCommandsResetWait : public RunCommandsDrive, public ::testing::WithParamInterface<ResetWaitCase>
{
protected:
    // Until the wait for the restarted drive is over, whether it reconnected or was called off.
    bool resetWaitOver()
    {
        return waitFor([this] { return !frame->Session().State().m_bResetInProgress; }, 2 * kReconnectWait);
    }
    bool connectionOpen()
    {
        return frame->Session().State().m_bOnLine || frame->m_pCommCtrl->GetPortOpen() ||
               frame->Session().PollTimer().isActive();
    }
    // The requests for the drive's model the drive received after the first n: one per connection.
    int modelRequestsAfter(int n) const
    {
        const QStringList sent = requestsAfter(n);
        return int(std::count_if(sent.begin(), sent.end(),
                                 [](const QString& r) { return r.startsWith(u'N') && r.mid(5, 2) == "6A"; }));
    }

    static constexpr auto kReconnectWait = 20000ms; // the user acts well within it
};

// The user's own choice while the program waits for the reset drive replaces the reconnect: Off - Line
// stays off-line, On - Line keeps its one connection, the mechanical analysis keeps the port to itself.
TEST_P(RunCommandsResetWait, TheUsersChoiceReplacesTheReconnect)
{
    startOnLine();
    frame->Session().m_nResetReconnectMs = int(kReconnectWait.count());
    fw::interaction().answerNextMessageBox(fw::IDYES);
    command(res::ID_MAINT_RESET_DRIVE);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    ASSERT_TRUE(frame->Session().State().m_bResetInProgress);
    ASSERT_TRUE(waitFor([this] {
        return drive->dumped("drive.restarts") == "1" && drive->dumped("drive.restarting") == "0";
    })) << "the drive is back";
    const int reset = requestCount();
    switch (GetParam().action) {
    case DuringResetWait::OffLine:
        command(res::ID_COMM_OFFLINE);
        ASSERT_TRUE(resetWaitOver());
        EXPECT_FALSE(connectionOpen()) << "off-line as the user chose";
        break;
    case DuringResetWait::OnLine: {
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(resetWaitOver());
        ASSERT_TRUE(pollsGoBy(requestCount(), 3));
        EXPECT_EQ(modelRequestsAfter(reset), 1) << "the connection was not started again";
        EXPECT_TRUE(frame->Session().State().m_bOnLine);
        break;
    }
    case DuringResetWait::MechanicalAnalysis: {
        bool over = false;
        bool portTaken = true;
        frame->m_fnConfirmMechanicalAnalysis = [] { return true; }; // the safety warning confirmed
        frame->m_fnRunMechanicalAnalysis = [&](tuning::AnalysisDrive) {
            over = resetWaitOver();
            portTaken = connectionOpen();
        };
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
        EXPECT_TRUE(over);
        EXPECT_FALSE(portTaken) << "the analysis has the port to itself";
        break;
    }
    }
    EXPECT_TRUE(fw::interaction().shownTexts().filter("does not answer").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Actions, RunCommandsResetWait,
                         ::testing::Values(ResetWaitCase{"OffLine", DuringResetWait::OffLine},
                                           ResetWaitCase{"OnLine", DuringResetWait::OnLine},
                                           ResetWaitCase{"MechanicalAnalysis",
                                                         DuringResetWait::MechanicalAnalysis}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunCommandsDrive, MechanicalAnalysisRunsOffLineAndGoesBackOnLineOnlyIfItWas)
{
    startOnLine();
    bool onLineDuring = true;
    bool usable = false;
    frame->m_fnConfirmMechanicalAnalysis = [] { return true; }; // the safety warning confirmed
    frame->m_fnRunMechanicalAnalysis = [&](tuning::AnalysisDrive analysisDrive) {
        usable = analysisDrive == tuning::AnalysisDrive::Usable;
        onLineDuring = frame->Session().State().m_bOnLine || frame->m_pCommCtrl->GetPortOpen();
    };
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_FALSE(onLineDuring) << "the analysis has the port to itself";
    EXPECT_TRUE(usable);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));

    command(res::ID_COMM_OFFLINE);
    command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    EXPECT_FALSE(usable);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->m_pCommCtrl->GetPortOpen());
}

} // namespace
