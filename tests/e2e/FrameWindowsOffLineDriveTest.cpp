// The frame's windows when the connection to the simulated drive ends while they are open: the drive's
// process ends, the drive falls silent, the user chooses Off - Line, or On - Line again while on-line.
// None goes on showing the drive as the connected one, none waits for an answer that cannot come, what
// needs the drive is disabled, polling stops, and on-line again every window works again.
#include "OnlineDriveFixture.h"

#include "app/ColoredDialogBar.h"
#include "app/MainFrameStatusPane.h"
#include "comm/AbsoluteEncoderSetup.h"
#include "comm/AlarmsDlg.h"
#include "comm/HistoryDlg.h"
#include "comm/JogDlg.h"
#include "comm/ResetToDefaultDlg.h"
#include "comm/SystemInfoDlg.h"
#include "comm/TerminalDlg.h"
#include "controls/VSFlexGrid.h"
#include "program/VariablesDlg.h"
#include "support/GridInput.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

using namespace Qt::StringLiterals;

// The first two ways come from the drive's side, the other two are menu commands of the user.
// userEndedIt() splits them along that line, and the split decides whether a message is expected.
// OnLineAgain is the one way after which the program is on-line by itself.
enum class Way { DriveSilent, PortClosed, OffLineMenu, OnLineAgain };

struct WayCase
{
    // Becomes the second half of the test's name, so it has to be unique and keep to letters,
    // digits and underscores.
    const char* name;
    Way way;
    const char*
        message; // how the one message begins; for the user's own choice, only when it ended something
};

// The text is compared with startsWith, so the program may add more after it without failing the
// tests.
const WayCase kDriveSilent{"DriveSilent", Way::DriveSilent,
                           "The drive does not answer. The connection was closed."};
const WayCase kPortClosed{"PortClosed", Way::PortClosed, "The connection to the drive was lost."};
const WayCase kOffLineMenu{"OffLineMenu", Way::OffLineMenu, "The connection to the drive was closed."};
const WayCase kOnLineAgain{"OnLineAgain", Way::OnLineAgain, "The connection to the drive was closed."};

class FrameWindowsOffLine : public OnlineDrive
{
protected:
    void startOnLine(const WayCase& way)
    {
        m_way = way;
        setIni("Debug", "1"); // Maintenance > Send Command
        startWith(driveArguments());
        ASSERT_TRUE(goOnLine());
        // The on-line flag alone is not enough: the tests begin once the drive has logged at least
        // seven requests, when the first exchange is well under way.
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        // Whatever was shown while going on-line is forgotten here, so that the modal test can
        // demand exactly one message afterwards.
        fw::interaction().reset();
    }
    // Shared with backOnLine(), so a replacement drive reports the same model that the System
    // Information checks compare with.
    static QStringList driveArguments() { return {"--model", "QA MODEL 7"}; }
    void loseConnection()
    {
        switch (m_way.way) {
        case Way::DriveSilent:
            // The drive's process keeps running and only its answers stop, so the connection ends
            // when the program gives up waiting. "drop 0" in backOnLine() takes this back.
            control("drop 1000");
            break;
        case Way::PortClosed:
            drive->process().kill();
            break;
        case Way::OffLineMenu:
            command(res::ID_COMM_OFFLINE);
            break;
        case Way::OnLineAgain:
            command(res::ID_COMM_ONLINE);
            break;
        }
    }
    // Until the connection is closed (or, for On - Line again, until it is open again).
    bool connectionEnded()
    {
        // The command closes and opens the line in one go, so a wait for the off-line state in
        // between could miss it. Only the on-line state at the end is awaited.
        if (m_way.way == Way::OnLineAgain)
            return waitFor([this] { return frame->Session().State().m_bOnLine; });
        return waitFor([this] { return !frame->Session().State().m_bOnLine; });
    }
    // The drive answers again: the same drive, or a new one on a new line after the old one's end.
    bool backOnLine()
    {
        // Each way takes back what ended the connection, and also any "delay" that openWindow()
        // set for a slow answer. The new process of PortClosed needs neither, as it starts with
        // its own settings.
        switch (m_way.way) {
        case Way::DriveSilent:
            control("drop 0");
            control("delay 0");
            break;
        case Way::PortClosed:
            // The killed process cannot be revived, so a new one takes its place. COM1 has to be
            // mapped to the new link before goOnLine() below opens the port.
            drive = std::make_unique<DriveProcess>(QStringList{"--node", "0"} + driveArguments());
            drive->closePort();
            mapCom1To(drive->linkPath());
            break;
        case Way::OffLineMenu:
            control("delay 0");
            break;
        case Way::OnLineAgain:
            control("delay 0");
            // No goOnLine() here: the menu command has already opened the line again, and
            // connectionEnded() has waited for it.
            return true;
        }
        return goOnLine();
    }
    bool userEndedIt() const { return m_way.way == Way::OffLineMenu || m_way.way == Way::OnLineAgain; }

    WayCase m_way{};
};

// The modal windows: only the drive can end the connection while one is open.
enum class Modal {
    SystemInformation, // the drive's model shown, read from the drive
    Password,          // the access code still to type
    Jog,               // the motor moving forward while the button is held
    ResetToDefaults,   // the drive resetting, the window waiting for it
};

struct ModalCase
{
    const char* name;
    Modal modal;
    int command;
    bool endsWithTheConnection; // the window ends itself; otherwise it stays for the user to close
};

// A modal window keeps control until it closes, so the steps that need it open run inside the
// handler given to answerNextModal(). The handler has to be registered before the command that
// opens the window.
class ModalWindowOffLine : public FrameWindowsOffLine,
                           public ::testing::WithParamInterface<std::tuple<ModalCase, WayCase>>
{
protected:
    const ModalCase& modal() const { return std::get<0>(GetParam()); }

    // What the window shows of the drive.
    QString driveShown(fw::Dialog& dialog) const
    {
        // The other windows give an empty string, so the text is compared only in the System
        // Information case.
        return modal().modal == Modal::SystemInformation ? dialog.GetDlgItemText(res::IDC_SYSINFO_DRIVE)
                                                         : QString();
    }
    // Until the window does with the drive what the case has it do when the connection ends.
    void waitForTheDrive(fw::Dialog& dialog)
    {
        // The results of these waits are not returned. A wait that times out shows up later, for
        // example when the model text read afterwards is not the expected one.
        switch (modal().modal) {
        case Modal::SystemInformation:
            // This is the label's text before the model has arrived, compared exactly, with both
            // trailing spaces. If the program's wording changes, the wait ends at once and the
            // model is read too early.
            waitFor([&] { return driveShown(dialog) != "Drive :  "; });
            break;
        case Modal::Password:
            break;
        case Modal::Jog:
            pressForward(dynamic_cast<CJogDlg&>(dialog));
            break;
        case Modal::ResetToDefaults:
            // The list is searched for an entry equal to the whole request. Finding it means the
            // drive has received the reset, so the connection is then lost in the middle of the
            // window's wait.
            waitFor([this] { return ReceivedRequests(drive->transcript()).contains(u"W0120010001"_s); });
            break;
        }
    }
    // The jog window's servo on, then Forward held until the drive moves.
    bool pressForward(CJogDlg& jog)
    {
        waitFor([&] { return jog.SpeedKnown(); });
        jog.GetDlgItemAs<QPushButton>(res::IDC_JOG_SERVO_ON)->click();
        // The status is hexadecimal text and only one bit counts: "0004" & 4 gives 4 and ends the
        // wait, "0003" & 4 gives 0. Text that is not a number converts to 0 and so reads as servo
        // off.
        waitFor([this] { return (drive->dumped("status").toUInt(nullptr, 16) & kServoOnBit) != 0; });
        mouse(jog.ForwardButton(), QEvent::MouseButtonPress);
        return waitFor([this] { return drive->dumped("jog.motion") == "forward"; });
    }
    static void mouse(QWidget* button, QEvent::Type type)
    {
        // The last but one argument is the set of buttons held after the event, so a release has
        // to report none while a press reports the left one.
        QMouseEvent event(type, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    // The user ends the window with OK: the access code first in the password window.
    void finish(fw::Dialog& dialog)
    {
        if (modal().modal == Modal::Password)
            userinput::retype(dialog.GetDlgItem(res::IDC_PASSWORD_ENTRY), "8062");
        userinput::click(dialog.GetDlgItem(fw::IDOK));
    }
    // On-line again the window does its work with the drive.
    void expectWorksAgain()
    {
        bool worked = false;
        bool done = false;
        fw::interaction().answerNextModal([&](QDialog& window) {
            // The guard sets done on every way out of the handler, so the wait below ends even if
            // a step leaves early. Whether the window did its work is kept apart in worked.
            const auto finished = qScopeGuard([&done] { done = true; });
            auto& dialog = dynamic_cast<fw::Dialog&>(window);
            switch (modal().modal) {
            case Modal::SystemInformation:
                worked = waitFor([&] { return driveShown(dialog) == "QA MODEL 7"; });
                finish(dialog);
                break;
            case Modal::Password:
                finish(dialog);
                // The drive's own lock state is asked for, not the window's, so the test proves
                // that the code travelled over the new line.
                worked = waitFor([this] { return drive->dumped("lock") == "unlocked"; });
                break;
            case Modal::Jog:
                worked = pressForward(dynamic_cast<CJogDlg&>(dialog));
                // pressForward() leaves the button held. It is released before the window is
                // dismissed, so that the motion is ended the way a user would end it.
                mouse(dynamic_cast<CJogDlg&>(dialog).ForwardButton(), QEvent::MouseButtonRelease);
                dialog.reject();
                break;
            case Modal::ResetToDefaults:
                // The window stays open for the whole reset time, so that time is added to the
                // usual deadline.
                worked =
                    waitFor([&] { return !dialog.isVisible(); },
                            kGiveUpDeadline + std::chrono::milliseconds(CResetToDefaultDlg::kResetTimeMs));
                break;
            }
        });
        // Taken before the command because the starting count differs: a drive that was only
        // silent may already have counted the first reset, while a new process counts for itself.
        // With 1 before, exactly 2 is expected after.
        const int resets = drive->dumped("defaults.resets").toInt();
        command(modal().command);
        // command() may return before the window has opened, as the reset's window waits for the
        // drive first, so the handler's end is awaited.
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_TRUE(worked);
        if (modal().modal == Modal::ResetToDefaults) {
            EXPECT_EQ(drive->dumped("defaults.resets").toInt(), resets + 1);
        }
        EXPECT_TRUE(morePolls(2)) << "polling goes on";
        // A tag of 0 means no request is out. Polling sets it again and again, so the test waits
        // for a moment between two requests instead of looking once.
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    }

    static constexpr unsigned kServoOnBit = 1U << 2; // of the drive's status word
};

// The handler loses the connection while the window is open and stores what it saw in local
// variables. They are checked after the window is gone, first that the connection was lost at all,
// then that the window ended as its case says.
TEST_P(ModalWindowOffLine, EndsOrStaysOfferingNothingOfTheDriveAndWorksAgainOnLine)
{
    startOnLine(std::get<1>(GetParam()));
    QString before;
    bool lost = false;
    bool ended = false;
    bool done = false;
    fw::interaction().answerNextModal([&](QDialog& window) {
        const auto finished = qScopeGuard([&done] { done = true; });
        auto& dialog = dynamic_cast<fw::Dialog&>(window);
        waitForTheDrive(dialog);
        before = driveShown(dialog);
        loseConnection();
        lost = connectionEnded();
        // A window that ends itself gets no click. Returning here still sets done through the
        // guard.
        if (modal().endsWithTheConnection) {
            ended = waitFor([&] { return !dialog.isVisible(); });
            return;
        }
        EXPECT_TRUE(dialog.isVisible()) << "the window stays for the user to close";
        finish(dialog);
        // Read straight after the click, without a wait: off-line, OK has to close the window at
        // once and not hold it open for an answer.
        ended = !dialog.isVisible();
    });
    command(modal().command);
    // The reset's window opens once the drive has taken the function.
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(ended);
    if (modal().modal == Modal::SystemInformation) {
        EXPECT_EQ(before, "QA MODEL 7");
        EXPECT_EQ(frame->m_pSystemInfoDlg, nullptr);
    }
    const QStringList shown = fw::interaction().shownTexts();
    // One message in all, also for the password window, where OK pressed after the loss must not
    // bring up a second one.
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.front().startsWith(QLatin1String(m_way.message))) << shown.front().toStdString();
    EXPECT_TRUE(frame->Session().Engine().Queue().empty()) << "nothing waits for the closed line";
    // Waited for, while the queue and the timer are looked at once: the request that was out when
    // the line closed may need a moment to be given up.
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_FALSE(frame->Session().PollTimer().isActive()) << "no polling off-line";
    // Losing the drive takes the unlocked state away, and an access code entered after the loss
    // must not bring it back.
    EXPECT_EQ(frame->Session().State().m_nUnlocked, 0);
    EXPECT_EQ(frame->m_pJogDlg, nullptr);
    EXPECT_EQ(frame->m_pResetToDefaultDlg, nullptr);
    EXPECT_FALSE(QApplication::overrideCursor()) << "no wait cursor";
    EXPECT_TRUE(frame->isEnabled());

    // The actions are brought up to date first, otherwise the check could read the state they had
    // while on-line.
    frame->commandRouter().UpdateAllCommands();
    EXPECT_FALSE(frame->commandRouter().action(modal().command)->isEnabled()) << "off-line";

    // Clears the message about the loss, so the last check covers only the reconnection and the
    // window's second run.
    fw::interaction().reset();
    ASSERT_TRUE(backOnLine());
    expectWorksAgain();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join(u'|').toStdString();
}

// Four windows by two ways make eight tests, with names such as Jog_PortClosed.
INSTANTIATE_TEST_SUITE_P(
    Ways, ModalWindowOffLine,
    ::testing::Combine(::testing::Values(ModalCase{"SystemInformation", Modal::SystemInformation,
                                                   res::ID_HELP_SYSTEM_INFO, true},
                                         ModalCase{"Password", Modal::Password, res::ID_MAINT_PASSWORD,
                                                   false},
                                         ModalCase{"Jog", Modal::Jog, res::ID_RUN_JOG, true},
                                         ModalCase{"ResetToDefaults", Modal::ResetToDefaults,
                                                   res::ID_MAINT_RESET_DEFAULTS, true}),
                       ::testing::Values(kDriveSilent, kPortClosed)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// What the user has open when the connection ends.
enum class Open {
    Terminal,       // with Send enabled
    TerminalRead,   // a read sent from it, its answer still to come
    History,        //
    VariablesWatch, // one variable watched, its value polled
    Alarms,         // read and idle
    AlarmsClearing, // Clear sent, the drive not yet done
    AlarmBanner,    // the status word shows an alarm
    EncoderSetup,   // in its wait after the first execute
    EncoderReset,   // in its wait after the second execute, the drive's reset still to come
    RunCommands,    // Sequential mode chosen
};

struct WindowCase
{
    const char* name;
    Open open;
    // Matters for the user's own choices only: Off-Line with the history window open shows no
    // message, with the alarms window open it shows one. When the drive ends the connection, the
    // message comes in either case.
    bool endsSomething; // the connection's end ends a window or a running sequence
};

// openWindow(), expectOffLine() and expectWorksAgain() each switch on the same Open value, so a
// new value needs a branch in all three. The first prepares the state that the other two rely on.
class OpenWindowOffLine : public FrameWindowsOffLine,
                          public ::testing::WithParamInterface<std::tuple<WindowCase, WayCase>>
{
protected:
    const WindowCase& window() const { return std::get<0>(GetParam()); }

    // The ASSERT macros need a void function and leave only this one, so the test asks
    // HasFatalFailure() afterwards before it goes on.
    void openWindow()
    {
        switch (window().open) {
        case Open::Terminal:
        case Open::TerminalRead:
            command(res::ID_MAINT_SEND_COMMAND);
            ASSERT_TRUE(frame->TerminalWindow().isVisible());
            ASSERT_TRUE(waitFor([this] { return terminalSend()->isEnabled(); }));
            if (window().open == Open::TerminalRead) {
                // The delay is set before the click, and the click waits for an idle line, so that
                // the read itself goes out and is the request still unanswered when the connection
                // ends.
                control("delay 2000"); // the answer comes after the connection's end
                ASSERT_TRUE(lineIdle());
                userinput::click(terminalSend());
                ASSERT_TRUE(waitFor([this] {
                    return frame->Session().Engine().RequestInFlight().startsWith(readRequest(u"0802"_s));
                }));
            }
            break;
        case Open::History:
            command(res::ID_VIEW_HISTORY);
            ASSERT_TRUE(frame->HistoryDlg().isVisible());
            break;
        case Open::VariablesWatch:
            // Set before the variable is watched, so that the 5 awaited below can only have been
            // read from the drive.
            control("var User1 5");
            command(res::ID_VIEW_VARIABLES);
            watchUser1();
            ASSERT_TRUE(waitFor([this] { return watchedValue() == "5"; })) << watchedValue().toStdString();
            break;
        case Open::Alarms:
        case Open::AlarmsClearing:
            openAlarms();
            if (window().open == Open::AlarmsClearing) {
                control("delay 400"); // the drive takes its time over the clearing
                userinput::click(alarmsButton(res::IDC_ALARMS_CLEAR));
                // Checked without a wait: the disabled button shows that the sequence has started
                // and, with the drive slowed down, is still running when the connection is lost.
                ASSERT_FALSE(alarmsButton(res::IDC_ALARMS_CLEAR)->isEnabled()) << "the clearing runs";
            }
            break;
        case Open::AlarmBanner:
            control("alarm 231");
            ASSERT_TRUE(waitFor([this] { return frame->m_wndAlarmBar->isVisible(); }));
            break;
        case Open::EncoderSetup:
        case Open::EncoderReset:
            startEncoderSetup();
            break;
        case Open::RunCommands:
            // Servo On waits for a status word that says the drive is ready.
            ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bReady; }));
            command(res::ID_RUN_SEQUENTIAL_MODE);
            ASSERT_TRUE(runCommandsEnabled());
            break;
        }
    }
    // Until the set-up waits after its first execute (or its second, the drive's reset still queued).
    void startEncoderSetup()
    {
        // Counts the waits that have begun: holdChanged(true) adds 1 and holdChanged(false) adds
        // 0. The connection is made before the command so that the first wait cannot be missed.
        int holds = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&frame->Session().Engine(), &comm::TerminalEngine::holdChanged, frame,
                             [&holds](bool holding) { holds += holding; });
        // Both answers are queued in the order the boxes appear, before the command, because the
        // boxes open while it runs.
        fw::interaction().answerNextMessageBox(fw::IDYES); // WARNING
        fw::interaction().answerNextMessageBox(fw::IDYES); // CAUTION
        command(res::ID_MAINT_ABSOLUTE_ENCODER);
        // The count alone would also match after a wait has ended, so IsHolding() is required too.
        // For EncoderReset the first wait has to run out before the second begins, hence the
        // execute time added to the deadline.
        const int wanted = window().open == Open::EncoderSetup ? 1 : 2;
        const bool waiting =
            waitFor([&] { return holds == wanted && frame->Session().Engine().IsHolding(); },
                    kGiveUpDeadline + std::chrono::milliseconds(comm::AbsoluteEncoderSetup::kExecuteWaitMs));
        // The slot refers to the local counter, so it is disconnected before the ASSERT below can
        // leave the function.
        QObject::disconnect(counting);
        ASSERT_TRUE(waiting) << holds;
    }
    // The Run menu's drive commands, as the frame's update pass leaves them.
    bool runCommandsEnabled(bool enabled = true)
    {
        frame->commandRouter().UpdateAllCommands();
        using namespace res;
        // All the commands have to agree with the wanted state. The first one that differs is
        // reported by its id and ends the check, so later ones are not listed.
        for (int id : {ID_RUN_PROGRAM, ID_RUN_STOP_PROGRAM, ID_RUN_SERVO_ON, ID_RUN_IMMEDIATE_MODE,
                       ID_RUN_SEQUENTIAL_MODE, ID_RUN_JOG, ID_RUN_STOP, ID_RUN_HOME}) {
            if (frame->commandRouter().action(id)->isEnabled() != enabled) {
                ADD_FAILURE() << id << (enabled ? " disabled" : " enabled");
                return false;
            }
        }
        return true;
    }

    // Holds only while the program is off-line, so the test does not call it for OnLineAgain,
    // where polling and requests have already started again.
    void expectOffLine()
    {
        QApplication::processEvents(); // the windows follow the flags
        const auto& state = frame->Session().State();
        EXPECT_FALSE(frame->Session().PollTimer().isActive()) << "no polling off-line";
        EXPECT_EQ(state.m_nRequestTag, 0) << "no request waits for an answer";
        EXPECT_TRUE(frame->Session().Engine().Queue().empty());
        EXPECT_FALSE(frame->Session().Engine().IsHolding());
        EXPECT_FALSE(state.m_bResetInProgress) << "no reconnect comes after the user's choice";
        EXPECT_TRUE(frame->isEnabled());
        switch (window().open) {
        case Open::Terminal:
        case Open::TerminalRead: {
            EXPECT_TRUE(frame->TerminalWindow().isVisible());
            EXPECT_FALSE(terminalSend()->isEnabled()) << "nothing to send to";
            // A click on the disabled button must leave no trace: no request out and nothing
            // queued for a later connection.
            userinput::click(terminalSend());
            EXPECT_EQ(state.m_nRequestTag, 0);
            EXPECT_TRUE(frame->Session().Engine().Queue().empty());
            break;
        }
        case Open::History:
            EXPECT_TRUE(frame->HistoryDlg().isVisible());
            break;
        case Open::VariablesWatch:
            EXPECT_TRUE(variables().isVisible());
            EXPECT_TRUE(waitFor([this] { return !variables().SetVariableButton()->isEnabled(); }))
                << "nothing to write to";
            EXPECT_EQ(watchedValue(), QString()) << "the last value is not the drive's any more";
            // Nor in another base.
            userinput::click(variables().GetDlgItem(res::IDC_VARIABLES_HEX));
            EXPECT_EQ(watchedValue(), QString());
            // Back to decimal, so that the reconnected window is compared in the base it was
            // opened with.
            userinput::click(variables().GetDlgItem(res::IDC_VARIABLES_DEC));
            break;
        case Open::Alarms:
        case Open::AlarmsClearing:
            // The frame must have let go of the window, and the window itself must be destroyed or
            // at least hidden. m_alarms turns null by itself in the first case.
            EXPECT_TRUE(frame->m_pAlarmsDlg.isNull() && (m_alarms.isNull() || !m_alarms->isVisible()))
                << "the alarms window ends";
            break;
        case Open::AlarmBanner:
            EXPECT_FALSE(frame->m_wndAlarmBar->isVisible());
            for (int id : {res::ID_INDICATOR_SERVO, res::ID_INDICATOR_RUN, res::ID_INDICATOR_RESET})
                EXPECT_EQ(frame->pane(id)->text(), QString()) << id;
            EXPECT_EQ(frame->pane(res::ID_INDICATOR_ONLINE)->text(), "Off-line");
            break;
        case Open::EncoderSetup:
        case Open::EncoderReset:
            break;
        case Open::RunCommands:
            EXPECT_TRUE(runCommandsEnabled(false));
            // Two fields are checked because they part here: the work mode changes with the loss,
            // while the user's mode is kept. That is why Sequential mode is still checked in
            // expectWorksAgain().
            EXPECT_EQ(state.m_nWorkMode, 4);
            EXPECT_EQ(state.m_nUserMode, 3) << "the user's choice stays";
            break;
        }
    }

    void expectWorksAgain()
    {
        // Requests logged up to here are skipped with mid(before), so the earlier read from
        // openWindow() cannot pass for the new one.
        const qsizetype before = ReceivedRequests(drive->transcript()).size();
        EXPECT_TRUE(morePolls(2)) << "polling goes on";
        switch (window().open) {
        case Open::Terminal:
        case Open::TerminalRead:
            ASSERT_TRUE(waitFor([this] { return terminalSend()->isEnabled(); }));
            ASSERT_TRUE(lineIdle());
            userinput::click(terminalSend());
            EXPECT_TRUE(waitFor([&] {
                return ReceivedRequests(drive->transcript()).mid(before).contains(readRequest(u"0802"_s));
            })) << ReceivedRequests(drive->transcript()).mid(before).join(u' ').toStdString();
            break;
        case Open::History:
            EXPECT_TRUE(frame->HistoryDlg().isVisible());
            break;
        case Open::VariablesWatch:
            control("var User1 9");
            EXPECT_TRUE(waitFor([this] { return watchedValue() == "9"; })) << watchedValue().toStdString();
            EXPECT_TRUE(waitFor([this] { return variables().SetVariableButton()->isEnabled(); }));
            break;
        case Open::Alarms:
        case Open::AlarmsClearing:
            // Raising an alarm and clearing it leaves an entry behind, so Clear has something to
            // remove. It is done before the window opens so that the entry is there when the
            // window reads the drive.
            control("alarm 231");
            control("alarm clear"); // 231 in the traceback
            openAlarms();
            userinput::click(alarmsButton(res::IDC_ALARMS_CLEAR));
            EXPECT_TRUE(waitFor([this] { return drive->dumped("8500") == "0000"; })) << "the clearing works";
            // The button comes back when the sequence is over, so the test does not end in the
            // middle of a clearing.
            EXPECT_TRUE(waitFor([this] { return alarmsButton(res::IDC_ALARMS_CLEAR)->isEnabled(); }));
            break;
        case Open::AlarmBanner:
            control("alarm 231");
            EXPECT_TRUE(waitFor([this] { return frame->m_wndAlarmBar->isVisible(); }));
            EXPECT_FALSE(frame->pane(res::ID_INDICATOR_SERVO)->text().isEmpty());
            break;
        case Open::EncoderSetup:
        case Open::EncoderReset:
            break;
        case Open::RunCommands:
            ASSERT_TRUE(runCommandsEnabled());
            EXPECT_TRUE(frame->commandRouter().action(res::ID_RUN_SEQUENTIAL_MODE)->isChecked());
            command(res::ID_RUN_SERVO_ON);
            // The same bit as kServoOnBit of the modal tests, read from the drive itself: an
            // enabled menu item alone would not prove that the command arrives.
            EXPECT_TRUE(waitFor([this] { return (drive->dumped("status").toUInt(nullptr, 16) & 4) != 0; }))
                << "Servo On reaches the drive";
            break;
        }
    }

    QWidget* terminalSend() { return frame->TerminalWindow().GetDlgItem(res::IDC_TERMINAL_SEND); }
    // Usable only after the View Variables command has created the window, as the pointer is
    // followed without a check.
    CVariablesDlg& variables() { return *frame->m_pVariablesDlg; }
    void watchUser1()
    {
        CVSFlexGrid& list = *variables().ListGrid();
        // The search starts at row 1, below the header row, and looks in the name column only.
        gridinput::clickCell(list, list.FindRow("User1", 1, CVariablesDlg::ListName),
                             CVariablesDlg::ListName);
        userinput::click(variables().AddToWatchButton());
    }
    QString watchedValue()
    {
        // The first watched variable sits right below the header rows. With one header row, two
        // rows in all mean that row 1 holds it. With nothing watched the result is an empty
        // string, the same as for an empty value cell.
        CVSFlexGrid& watch = *variables().WatchGrid();
        return watch.GetRows() > CVariablesDlg::kWatchHeaderRows
                   ? watch.GetCellText(CVariablesDlg::kWatchHeaderRows, CVariablesDlg::WatchValue)
                   : QString();
    }
    void openAlarms()
    {
        command(res::ID_MAINT_ALARMS);
        m_alarms = frame->m_pAlarmsDlg.data();
        ASSERT_FALSE(m_alarms.isNull());
        // Clear becomes enabled once the window has finished reading, so callers find it idle and
        // can click at once.
        ASSERT_TRUE(waitFor([this] { return alarmsButton(res::IDC_ALARMS_CLEAR)->isEnabled(); }));
    }
    QWidget* alarmsButton(int id) { return m_alarms->GetDlgItem(id); }

    // Becomes null when the window is destroyed, so expectOffLine() can ask about it after the
    // frame has dropped its own pointer.
    QPointer<CAlarmsDlg> m_alarms;
};

TEST_P(OpenWindowOffLine, EndsWhatNeedsTheDriveAndWorksAgainOnLine)
{
    const WayCase& way = std::get<1>(GetParam());
    startOnLine(way);
    openWindow();
    if (HasFatalFailure())
        return;
    // Opening can show boxes of its own, such as the two questions of the encoder set-up. Only
    // texts added after this count belong to the loss of the connection.
    const qsizetype shownBefore = fw::interaction().shownTexts().size();
    loseConnection();
    ASSERT_TRUE(connectionEnded());
    if (way.way != Way::OnLineAgain)
        expectOffLine();
    const QStringList shown = fw::interaction().shownTexts().mid(shownBefore);
    // A message is due when the drive ended the connection, or when the user's choice cut
    // something short. In the remaining cases silence is required, since the user knows what they
    // chose.
    if (!userEndedIt() || window().endsSomething) {
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.front().startsWith(QLatin1String(way.message))) << shown.front().toStdString();
    } else {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    }

    ASSERT_TRUE(backOnLine());
    expectWorksAgain();
}

// The flag is true for the alarms window and the encoder set-up, which end with the connection.
// The others stay open or have nothing running that would be cut short.
const WindowCase kWindows[] = {
    {"Terminal", Open::Terminal, false},
    {"TerminalRead", Open::TerminalRead, false},
    {"History", Open::History, false},
    {"VariablesWatch", Open::VariablesWatch, false},
    {"Alarms", Open::Alarms, true},
    {"AlarmsClearing", Open::AlarmsClearing, true},
    {"AlarmBanner", Open::AlarmBanner, false},
    {"EncoderSetup", Open::EncoderSetup, true},
    {"EncoderReset", Open::EncoderReset, true},
    {"RunCommands", Open::RunCommands, false},
};

// Ten states by four ways make forty tests, with names such as AlarmsClearing_OffLineMenu. The
// user's two ways are included because these windows leave the menu within reach.
INSTANTIATE_TEST_SUITE_P(Ways, OpenWindowOffLine,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::Values(kDriveSilent, kPortClosed, kOffLineMenu,
                                                              kOnLineAgain)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
