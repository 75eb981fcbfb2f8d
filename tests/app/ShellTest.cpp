/*
 * Runs the real main frame and checks its status panes, command states, tool windows, close
 * sequence, painting and F9 key. A test writes the ini settings it needs, calls start(), then
 * changes the session state directly and lets UpdateAllCommands carry it to panes, menu items and
 * windows. Answers to message boxes are queued in fw::interaction() before the action that raises
 * them, and the shown texts are read back afterwards. The close tests add a serial control over a
 * fake line whose output stays pending, with a clock that makes the wait run out at once. Tests
 * that start the application once per case call stop() at the end of each pass.
 */
#include "StartupFixture.h"

#include "app/ColoredDialogBar.h"
#include "app/MDIClientWnd.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"
#include "app/WorkspaceFrame.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "platform/HotKey.h"
#include "platform/SerialLineFake.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>

namespace {

using namespace res;

// Owns the serial control used by the close tests; the frame is only given its address. A test
// that destroys the control while the frame is still in use must clear the frame's pointer first.
class ShellTest : public StartupFixture
{
protected:
    // Dereferences the main frame without a check, so start() must have succeeded before this or
    // router() is used.
    CMainFrame& frame() { return *app->GetMainFrame(); }
    fw::CommandRouter& router() { return frame().commandRouter(); }

    QString network(const QString& key) const
    {
        return GetPrivateProfileString("NETWORK", key, "<none>", 256, folder->filePath("VUZ.INI"));
    }

    // Gives the frame a serial control over a fake line whose port is open with output waiting.
    platform::SerialLineFake& openPortWithPendingOutput()
    {
        // The reference is taken before the line is moved into the control. Moving the unique_ptr
        // does not move the object, so the reference stays valid until the control lets go of the
        // line, at the latest in comm.reset().
        auto line = std::make_unique<platform::SerialLineFake>();
        platform::SerialLineFake& fake = *line;
        // Set before any output is given, so that the text below is still waiting when the frame
        // is asked to close.
        fake.setNeverDrain(true);
        comm = std::make_unique<CCommCtrl>(nullptr, std::move(line),
                                           [] { return platform::PortTable::build({"COM1=/dev/fake"}, {}); });
        EXPECT_TRUE(comm->SetPortOpen(true));
        EXPECT_TRUE(comm->SetOutput("N0123\r"));
        frame().m_pCommCtrl = comm.get();
        return fake;
    }

    // Each reading of the close wait's clock is 11 seconds after the last: every pass is late.
    void useFastClock()
    {
        // The counter lives inside the stored lambda, so the readings are 11, 22, 33 and so on
        // without any real time passing. It is set on the frame and therefore has to be installed
        // again after each start().
        frame().m_fnClock = [seconds = qint64(0)]() mutable { return seconds += 11; };
    }

    // A member of the derived class, so it is destroyed after TearDown has run but before the
    // members of StartupFixture. A test that ends without resetting it leaves the control alive
    // during TearDown.
    std::unique_ptr<CCommCtrl> comm;
};

// Whether every opaque pixel of the picture is in the image at the offset.
bool showsPicture(const QImage& image, const QImage& picture, const QPoint& offset)
{
    // QImage::pixel needs coordinates inside the image. This also rejects negative offsets, which
    // the caller produces when a button is hardly larger than its picture.
    if (!image.rect().contains(QRect(offset, picture.size())))
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Translucent pixels are blended with whatever lies behind them and cannot be
            // compared. A picture without one fully opaque pixel would therefore match at any
            // offset that fits.
            if (qAlpha(pixel) == 255 && image.pixel(offset + QPoint(x, y)) != pixel)
                return false;
        }
    }
    return true;
}

TEST_F(ShellTest, OffLinePanesShowTheirTextsAndIcons)
{
    // Has to be in the ini before start(). The axis pane shows the effect, with "Achse-0" in place
    // of "Axis-0".
    setIni("Language", "DEU");
    ASSERT_TRUE(start(pressOK));
    router().UpdateAllCommands();

    // An icon of 0 means that the pane has none, which the loop checks through hasIcon() as well.
    const struct
    {
        int id;
        QString shown;
        int icon;
    } panes[] = {
        {ID_INDICATOR_ONLINE, "Offline", IDI_OFFLINE},
        {ID_INDICATOR_SERVO, "", 0}, // disabled off-line
        {ID_INDICATOR_AXIS, "Achse-0", 0},
        {ID_INDICATOR_RUN, " ", 0},
        {ID_INDICATOR_RESET, " ", 0},
    };
    for (const auto& p : panes) {
        SCOPED_TRACE(p.id);
        MainFrameStatusPane* pane = frame().pane(p.id);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->shownText(), p.shown);
        EXPECT_EQ(pane->iconId(), p.icon);
        EXPECT_EQ(pane->hasIcon(), p.icon != 0);
    }
    EXPECT_EQ(frame().m_strOnLineText, "Offline");

    // On-line the pane takes the on-line icon and the servo pane its text.
    frame().Session().StateForTests().m_bOnLine = true;
    frame().m_strServoText = "Servo On";
    router().UpdateAllCommands();
    EXPECT_EQ(frame().pane(ID_INDICATOR_ONLINE)->shownText(), "Online");
    EXPECT_EQ(frame().pane(ID_INDICATOR_ONLINE)->iconId(), IDI_ONLINE);
    EXPECT_EQ(frame().pane(ID_INDICATOR_SERVO)->shownText(), "Servo On");
}

TEST_F(ShellTest, TheAxisPaneNamesTheAxisOrTheNode)
{
    // The library flag decides first: without it the remote flag makes no difference and the axis
    // number is shown. With it, the remote flag chooses between the direct and the remote node.
    const struct
    {
        int useLibrary;
        int remote;
        const char* expected;
    } cases[] = {
        {0, 0, "Axis-5"},
        {0, 1, "Axis-5"},
        {1, 0, "Node-D7"},
        {1, 1, "Node-R3 (Remote)"},
    };
    // Read at start-up into the session's m_nAxis, which is checked before the loop because
    // "Axis-5" is built on it.
    setIni("AxisAddress", "5");
    ASSERT_TRUE(start(pressOK));
    EXPECT_EQ(frame().Session().State().m_nAxis, 5);
    frame().m_strDirectNode = "D7";
    frame().m_strRemoteNode = "R3";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        frame().Session().StateForTests().m_bUseLibrary = c.useLibrary;
        frame().Session().StateForTests().m_bRemote = c.remote;
        router().UpdateAllCommands();
        EXPECT_EQ(frame().pane(ID_INDICATOR_AXIS)->shownText(), c.expected);
    }
}

// The enabled commands in a few drive states.
TEST_F(ShellTest, MenuItemsFollowTheDriveState)
{
    struct State
    {
        const char* name;
        bool onLine;
        int controlMode;
        bool locked;
        bool transfer;
        bool storing;
        bool ready;
    };
    // Values follow the field order: on-line, control mode, locked, transfer, storing, ready. The
    // transfer state sets storing too, so its column shows the effect of both together and not of
    // either alone.
    const State offLine{"off-line", false, 13, false, false, false, true};
    const State mode12{"on-line, mode 12", true, 12, false, false, false, true};
    const State mode13Locked{"on-line, mode 13, locked", true, 13, true, false, false, true};
    const State transfer{"on-line, transfer running", true, 13, false, true, true, true};
    const State notReady{"on-line, drive not ready", true, 13, false, false, false, false};
    // The order here is the column order of the table below. A further state needs one more entry
    // in each row, because enabled[s] is read without a bounds check.
    const std::vector<State> states = {offLine, mode12, mode13Locked, transfer, notReady};

    // Read a row across the states: Reset Drive has {false, true, true, false, true}, so it needs
    // the line, is blocked during a transfer, and stays available when the mode is locked or the
    // drive is not ready. Servo On differs in all of the last three.
    const struct
    {
        int id;
        std::vector<bool> enabled; // per state above
    } table[] = {
        {ID_COMM_ONLINE, {true, true, true, true, true}},
        {ID_COMM_SETTING, {true, false, false, false, false}},
        {ID_RUN_PROGRAM, {false, true, false, false, true}},
        {ID_RUN_STOP_PROGRAM, {false, true, false, true, true}},
        {ID_RUN_STOP, {false, true, false, true, true}},
        {ID_RUN_SERVO_ON, {false, true, false, true, false}},
        {ID_RUN_IMMEDIATE_MODE, {false, true, false, true, true}},
        {ID_RUN_PROGRAM_MODE, {false, false, false, false, false}}, // no project open
        {ID_RUN_JOG, {false, true, true, true, true}},
        {ID_MAINT_RESET_DRIVE, {false, true, true, false, true}},
        {ID_MAINT_PASSWORD, {false, true, true, true, true}},
        {ID_FILE_UPLOAD_PROJECT, {false, true, true, false, true}},
        {ID_FILE_DOWNLOAD_PARAMETERS, {false, false, false, false, false}}, // no parameters frame
        {ID_VIEW_VARIABLES, {true, true, true, true, true}},
        {ID_VIEW_WORKSPACE, {false, false, false, false, false}},
        {ID_MAINT_SEND_COMMAND, {false, false, false, false, false}}, // debug off
        {ID_TOOLS_MECHANICAL_ANALYSIS, {true, true, true, true, true}},
        {ID_HELP_HELP, {true, true, true, true, true}},
    };
    ASSERT_TRUE(start(pressOK));
    for (size_t s = 0; s < states.size(); ++s) {
        const State& state = states[s];
        SCOPED_TRACE(state.name);
        // All six fields are written on each pass, so nothing carries over from the state before.
        frame().Session().StateForTests().m_bOnLine = state.onLine;
        frame().Session().StateForTests().m_nControlMode = state.controlMode;
        frame().Session().StateForTests().m_bModeLocked = state.locked;
        frame().Session().StateForTests().m_bTransferInProgress = state.transfer;
        frame().Session().StateForTests().m_bStoring = state.storing;
        frame().Session().StateForTests().m_bReady = state.ready;
        for (const auto& row : table) {
            SCOPED_TRACE(row.id);
            EXPECT_EQ(router().IsCommandEnabled(row.id), row.enabled[s]);
            // No UpdateAllCommands runs between the state change and this check, so the menu item
            // has to agree as soon as the command has been queried.
            EXPECT_EQ(router().action(row.id)->isEnabled(), row.enabled[s]) << "menu item";
        }
    }
}

TEST_F(ShellTest, ProjectDebugAndLibraryRulesAndCheckMarks)
{
    // Send Command is disabled without this setting, even with a project open; it is one of the
    // commands expected to be enabled below.
    setIni("Debug", "1");
    ASSERT_TRUE(start(pressOK));
    EXPECT_FALSE(router().IsCommandEnabled(ID_FILE_SAVE_PROJECT));
    // No project file is opened: setting the state to 2 is enough to enable the project commands.
    app->m_nProjectState = 2;
    for (int id : {ID_FILE_SAVE_PROJECT, ID_FILE_CLOSE_PROJECT, ID_VIEW_WORKSPACE, ID_RUN_PROGRAM_MODE,
                   ID_TOOLS_ELECTRONIC_CAM, ID_MAINT_SEND_COMMAND}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(router().IsCommandEnabled(id));
    }

    // The user mode carries the check mark of the mode items; Home needs Sequential mode.
    frame().Session().StateForTests().m_bOnLine = true;
    frame().Session().StateForTests().m_nUserMode = 3;
    router().UpdateAllCommands();
    EXPECT_TRUE(router().action(ID_RUN_SEQUENTIAL_MODE)->isChecked());
    EXPECT_FALSE(router().action(ID_RUN_PROGRAM_MODE)->isChecked());
    EXPECT_TRUE(router().IsCommandEnabled(ID_RUN_HOME));
    // Mode 3 is the Sequential mode checked above. No update pass follows this change, so
    // IsCommandEnabled has to work from the current state and not from the last update.
    frame().Session().StateForTests().m_nUserMode = 2;
    EXPECT_FALSE(router().IsCommandEnabled(ID_RUN_HOME));

    // The library path: no mechanical analysis, and the CompoWay/F switch only off-line.
    frame().Session().StateForTests().m_bUseLibrary = 1;
    EXPECT_FALSE(router().IsCommandEnabled(ID_TOOLS_MECHANICAL_ANALYSIS));
    EXPECT_FALSE(router().IsCommandEnabled(ID_COMM_COMPOWAYF));
    // Only the on-line flag changes here. The library flag is still 1, which is why the item is
    // expected to be checked as well as enabled.
    frame().Session().StateForTests().m_bOnLine = false;
    router().UpdateAllCommands();
    EXPECT_TRUE(router().action(ID_COMM_COMPOWAYF)->isEnabled());
    EXPECT_TRUE(router().action(ID_COMM_COMPOWAYF)->isChecked());
}

TEST_F(ShellTest, ViewTogglesShowAndHideTheToolWindows)
{
    ASSERT_TRUE(start(pressOK));
    // View Workspace, toggled further down, is disabled while no project is open.
    app->m_nProjectState = 2;
    QWidget* variables = frame().m_pVariablesDlg;
    ASSERT_FALSE(variables->isVisible());
    ASSERT_TRUE(router().Execute(ID_VIEW_VARIABLES));
    router().UpdateAllCommands();
    EXPECT_TRUE(variables->isVisible());
    EXPECT_TRUE(router().action(ID_VIEW_VARIABLES)->isChecked());

    // Another control mode disables the item and hides the open window.
    frame().Session().StateForTests().m_nControlMode = 5;
    router().UpdateAllCommands();
    EXPECT_FALSE(router().action(ID_VIEW_VARIABLES)->isEnabled());
    EXPECT_FALSE(variables->isVisible());

    // Each toggle shows its window, checks its item, and hides the window again.
    frame().m_nDebug = 1;
    const struct
    {
        int id;
        QWidget* window;
    } toggles[] = {
        {ID_VIEW_WORKSPACE, frame().m_pWorkspaceFrame},
        {ID_VIEW_HISTORY, &frame().HistoryDlg()},
        {ID_MAINT_SEND_COMMAND, frame().m_pTerminalDlg},
    };
    // On the library path Send Command shows the gateway window instead.
    for (int useLibrary : {1, 0}) {
        // The order matters: the loop ends with 0, so the toggles below find Send Command bound to
        // the terminal window again.
        frame().Session().StateForTests().m_bUseLibrary = useLibrary;
        ASSERT_TRUE(router().Execute(ID_MAINT_SEND_COMMAND));
        EXPECT_EQ(frame().m_pGatewayWnd->isVisible(), useLibrary == 1);
        EXPECT_EQ(frame().m_pTerminalDlg->isVisible(), useLibrary == 0);
        // The second call hides the window again, so the next pass and the check for a hidden
        // terminal further down start from a known state.
        ASSERT_TRUE(router().Execute(ID_MAINT_SEND_COMMAND));
    }
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.id);
        ASSERT_NE(t.window, nullptr);
        ASSERT_FALSE(t.window->isVisible());
        ASSERT_TRUE(router().Execute(t.id));
        router().UpdateAllCommands();
        EXPECT_TRUE(t.window->isVisible());
        EXPECT_TRUE(router().action(t.id)->isChecked());
        ASSERT_TRUE(router().Execute(t.id));
        router().UpdateAllCommands();
        EXPECT_FALSE(t.window->isVisible());
        EXPECT_FALSE(router().action(t.id)->isChecked());
    }
}

TEST_F(ShellTest, CancelAtTheSavePromptOrAFailedSaveKeepsTheProgram)
{
    // After "Yes, saved" the project still counts as modified, because the save function installed
    // below only counts and returns a result. "No" is the one answer after which the frame itself
    // clears the mark.
    const struct
    {
        const char* name;
        int answer;
        bool saves;
        bool closes;
        bool modifiedAfter;
    } cases[] = {
        {"Cancel", fw::IDCANCEL, true, false, true},
        {"Yes, the save fails", fw::IDYES, false, false, true},
        {"Yes, saved", fw::IDYES, true, true, true},
        {"No", fw::IDNO, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called before start() so that the BaudRate check at the end of the pass sees only what
        // this case wrote, not a value left by an earlier one.
        freshFolder();
        fw::interaction().reset();
        ASSERT_TRUE(start(pressOK));
        folder->writeFile("Axis1.VUZ", "[Versions]\r\nBuild=320\r\n");
        ASSERT_TRUE(app->OpenProject(folder->filePath("Axis1.VUZ")));
        int saves = 0;
        frame().SetModified(true);
        // Captures this pass's locals by reference, so the frame must not use it once the pass is
        // over; stop() comes before they go out of scope.
        frame().m_fnSaveProject = [&] {
            ++saves;
            return c.saves;
        };
        fw::interaction().answerNextMessageBox(c.answer);
        EXPECT_EQ(frame().close(), c.closes);
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Axis1 ?"});
        // The mask strips the icon and default-button bits and leaves only the set of buttons.
        EXPECT_EQ(fw::interaction().shownMessages().front().style & fw::MB_TYPEMASK, fw::MB_YESNOCANCEL);
        // The save function must run once for Yes, even when it fails, and must not run for Cancel
        // or No.
        EXPECT_EQ(saves, c.answer == fw::IDYES ? 1 : 0);
        EXPECT_EQ(frame().IsModified(), c.modifiedAfter);
        // The line settings are written only by a close that goes through.
        EXPECT_EQ(
            GetPrivateProfileString("LineSetting", "BaudRate", "<none>", 64, folder->filePath("VUZ.INI")),
            c.closes ? "19200" : "<none>");
        stop();
    }
}

TEST_F(ShellTest, AnUnmodifiedProjectClosesWithoutAPromptAndWritesTheSettings)
{
    // Written in mixed case on purpose of the check below: the close is expected to write the
    // value back as "NONE", so finding "None" would mean that the setting was not rewritten.
    WritePrivateProfileString("LineSetting", "FlowControl", "None", folder->filePath("VUZ.INI"));
    ASSERT_TRUE(start(pressOK));
    auto* information = new QWidget(&frame(), Qt::Tool);
    information->show();
    frame().m_arrInfoDialogs << information;
    // A QPointer becomes null when its object is deleted. That is how the test tells the project
    // information window, which must be destroyed, from the other one, which is only hidden and is
    // still dereferenced after the close.
    QPointer<QWidget> projectInformation = new QWidget(&frame(), Qt::Tool);
    frame().m_pProjectInfoDlg = projectInformation;
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    EXPECT_FALSE(information->isVisible());
    EXPECT_TRUE(projectInformation.isNull());
    EXPECT_TRUE(frame().m_pProjectInfoDlg.isNull());
    EXPECT_EQ(network("COMPOWAYF"), "0");
    EXPECT_EQ(network("REMOTE"), "0");
    const QString ini = folder->filePath("VUZ.INI");
    EXPECT_EQ(GetPrivateProfileString("LineSetting", "FlowControl", "", 64, ini), "NONE");
    EXPECT_EQ(GetPrivateProfileString("LineSetting", "Port", "", 64, ini), "1");
    EXPECT_EQ(GetPrivateProfileString("LineSetting", "BaudRate", "", 64, ini), "19200");
}

TEST_F(ShellTest, OutputThatNeverDrainsOffersAbortRetryIgnore)
{
    // Each answer uses up one message box. Retry waits again and, as the output stays pending,
    // leads to another box, so "Retry, then Abort" must show the same text twice.
    const struct
    {
        const char* name;
        std::vector<int> answers;
        bool closes;
    } cases[] = {
        {"Abort", {fw::IDABORT}, false},
        {"Retry, then Abort", {fw::IDRETRY, fw::IDABORT}, false},
        {"Ignore", {fw::IDIGNORE}, true},
        {"Retry, then Ignore", {fw::IDRETRY, fw::IDIGNORE}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        fw::interaction().reset();
        ASSERT_TRUE(start(pressOK));
        platform::SerialLineFake& line = openPortWithPendingOutput();
        // Needs the frame of this pass, so it comes after start(). With 11 seconds between
        // readings the wait is overdue at once.
        useFastClock();
        for (int answer : c.answers)
            fw::interaction().answerNextMessageBox(answer);

        EXPECT_EQ(frame().close(), c.closes);
        const QStringList shown = fw::interaction().shownTexts();
        // This QStringList constructor repeats the text, once for each queued answer.
        EXPECT_EQ(shown, QStringList(qsizetype(c.answers.size()), "Data could not be sent!"));
        EXPECT_EQ(fw::interaction().shownMessages().back().style & fw::MB_TYPEMASK, fw::MB_ABORTRETRYIGNORE);
        // Ignore closes the port and drops what was waiting; Abort leaves everything as it was.
        EXPECT_EQ(comm->GetPortOpen(), !c.closes);
        EXPECT_EQ(line.closeCount(), c.closes ? 1 : 0);
        EXPECT_TRUE(line.sent().isEmpty());
        if (!c.closes) {
            // The flag has to be cleared after an abort; left set, it would make the frame look as
            // if it were still closing.
            EXPECT_FALSE(frame().IsClosing());
        }
        // The order matters: the frame's pointer is cleared before the control is destroyed, and
        // both happen before stop(), so shutdown cannot reach a deleted control. The reference in
        // line is invalid after the reset.
        frame().m_pCommCtrl = nullptr;
        comm.reset();
        stop();
    }
}

// "No" lets the changes go only with the program: Abort at the output wait keeps them marked.
TEST_F(ShellTest, NoAtTheSavePromptThenAbortKeepsTheChangesMarked)
{
    ASSERT_TRUE(start(pressOK));
    folder->writeFile("Axis1.VUZ", "[Versions]\r\nBuild=320\r\n");
    ASSERT_TRUE(app->OpenProject(folder->filePath("Axis1.VUZ")));
    frame().SetModified(true);
    openPortWithPendingOutput();
    useFastClock();
    // Drops what was recorded during the setup. The two answers are then used in the order they
    // are queued: the save prompt comes first, the output wait second.
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDNO);
    fw::interaction().answerNextMessageBox(fw::IDABORT);

    EXPECT_FALSE(frame().close());
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{"Save changes in Axis1 ?", "Data could not be sent!"}));
    // "No" on its own clears the mark, as the save prompt test shows. Here the close did not go
    // through, so the program is still open with its changes.
    EXPECT_TRUE(frame().IsModified());
    fw::interaction().reset();
    // Cancel ends the close at the first prompt. The output is still pending, yet its message must
    // not appear, so one text is expected.
    fw::interaction().answerNextMessageBox(fw::IDCANCEL);
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Axis1 ?"}) << "asked again";
    // Leaves nothing to prompt for and nothing to wait for before the fixture ends the
    // application.
    frame().SetModified(false);
    frame().m_pCommCtrl = nullptr;
    comm.reset();
}

TEST_F(ShellTest, AClosedPortOrDrainedOutputClosesWithoutWaiting)
{
    ASSERT_TRUE(start(pressOK));
    platform::SerialLineFake& line = openPortWithPendingOutput();
    useFastClock();
    // The helper made the line hold its output back, so this has to be lifted before drain() can
    // send it.
    line.setNeverDrain(false);
    line.drain();
    // The clock still jumps 11 seconds per reading. A close without any message shows that drained
    // output is recognised before the time limit counts.
    EXPECT_TRUE(frame().close());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    EXPECT_FALSE(comm->GetPortOpen());
    EXPECT_EQ(line.sent(), "N0123\r");
}

TEST_F(ShellTest, ACloseRequestDuringTheDrainWaitIsIgnored)
{
    ASSERT_TRUE(start(pressOK));
    openPortWithPendingOutput();
    useFastClock();
    int nestedRequests = 0;
    // Starts as true, so the test also fails if the observer never runs.
    bool nestedAccepted = true;
    fw::interaction().setObserver([&](const fw::ShownMessage&) {
        // The observer runs while the message box is up, which is in the middle of the first
        // close. Only the first box sends a request; otherwise a box raised by the nested close
        // would send another one.
        if (nestedRequests++ == 0) {
            // Qt events start out accepted, so a rejected request means that the frame's close
            // handler ignored it.
            QCloseEvent request;
            QApplication::sendEvent(&frame(), &request);
            nestedAccepted = request.isAccepted();
        }
    });
    fw::interaction().answerNextMessageBox(fw::IDABORT);
    EXPECT_FALSE(frame().close());
    EXPECT_FALSE(nestedAccepted);
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(frame().isVisible());
    // The observer refers to locals of this test and must be gone before they are.
    fw::interaction().setObserver({});

    // After the abort a close can run again.
    fw::interaction().answerNextMessageBox(fw::IDIGNORE);
    EXPECT_TRUE(frame().close());
}

TEST_F(ShellTest, DialogBarsKeepTheFullWidthOnResize)
{
    ASSERT_TRUE(start(pressOK));
    CMainFrame& main = frame();
    // A window that is maximised would not take the sizes set below.
    main.showNormal();
    CColoredDialogBar* bars[] = {main.m_wndEmergencyBar, main.m_wndStoreStateBar, main.m_wndAlarmBar};
    for (CColoredDialogBar* bar : bars) {
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->textColor(), QColor(255, 0, 0));
    }
    main.m_wndAlarmBar->SetDlgItemText(IDC_BAR_TEXT, "Alarm");
    // Only the alarm and emergency bars are shown. The store state bar stays hidden and is left
    // out of the width checks.
    main.m_wndAlarmBar->show();
    main.m_wndEmergencyBar->show();
    for (const QSize size : {QSize(640, 480), QSize(1200, 700), QSize(500, 400)}) {
        SCOPED_TRACE(size.width());
        main.resize(size);
        // Lets the pending resize and layout events run; without it the old widths would be
        // measured.
        QApplication::processEvents();
        const int clientWidth = main.centralWidget()->width();
        for (CColoredDialogBar* bar : {main.m_wndAlarmBar, main.m_wndEmergencyBar}) {
            EXPECT_EQ(bar->width(), clientWidth);
            EXPECT_EQ(bar->findChild<QLabel*>()->width(), clientWidth);
        }
    }
    EXPECT_EQ(main.m_wndAlarmBar->GetDlgItemText(IDC_BAR_TEXT), "Alarm");
    // Banners sit above the MDI client.
    EXPECT_LT(main.m_wndAlarmBar->geometry().bottom(), main.mdiArea()->geometry().top());
}

TEST_F(ShellTest, TheBackgroundBitmapIsCentredAndClipped)
{
    ASSERT_TRUE(start(pressOK));
    CMDIClientWnd& client = *frame().m_pMDIClient;
    ASSERT_FALSE(client.bitmap().isNull());
    const QSize bitmap = client.bitmap().size();
    // Areas are derived from the bitmap's own size, so the expected origins hold for any picture.
    // Half the difference is used, truncated towards zero: 51 / 2 = 25 and -101 / 2 = -50.
    const struct
    {
        QSize area;
        QPoint origin;
    } cases[] = {
        {bitmap + QSize(100, 51), QPoint(50, 25)},
        {bitmap, QPoint(0, 0)},
        {bitmap - QSize(101, 40), QPoint(-50, -20)}, // larger than the client: negative, truncated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.width());
        EXPECT_EQ(client.BitmapOrigin(c.area), c.origin);
        // The image starts with undefined content, so only pixels that OnEraseBkgnd has painted
        // may be checked.
        QImage image(c.area, QImage::Format_RGB32);
        QPainter painter(&image);
        client.OnEraseBkgnd(painter, c.area);
        painter.end();
        const QImage source = client.bitmap().toImage();
        const QPoint centre(c.area.width() / 2, c.area.height() / 2);
        // Subtracting the origin turns an area position into a bitmap position. With an origin of
        // -50 this adds 50, which is the part cut off at the left.
        EXPECT_EQ(image.pixel(centre), source.pixel(centre - c.origin));
    }

    // The client area shows it on the fill, at any size of the frame.
    frame().showNormal();
    for (const QSize size : {QSize(900, 700), QSize(500, 400)}) {
        SCOPED_TRACE(size.width());
        frame().resize(size);
        QApplication::processEvents();
        QWidget* viewport = frame().mdiArea()->viewport();
        const QImage shown = viewport->grab().toImage();
        const QPoint centre(viewport->width() / 2, viewport->height() / 2);
        const QPoint origin = client.BitmapOrigin(viewport->size());
        EXPECT_EQ(shown.pixel(centre), client.bitmap().toImage().pixel(centre - origin));
        // The corner shows the fill only while the bitmap is smaller than the viewport, so a
        // larger picture could break this check at 500 x 400.
        EXPECT_EQ(shown.pixel(1, 1), frame().mdiArea()->palette().color(QPalette::Dark).rgb());
    }
}

// The pictures are read when the buttons are first drawn: each button shows its own.
TEST_F(ShellTest, TheToolBarButtonsShowTheirPictures)
{
    ASSERT_TRUE(start(pressOK));
    frame().showNormal();
    QApplication::processEvents();
    auto* toolBar = frame().findChild<QToolBar*>(QStringLiteral("toolbar128"));
    ASSERT_NE(toolBar, nullptr);
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        // The command id doubles as the name of the picture in the resources.
        const int id = action->property("fwCommandId").toInt();
        SCOPED_TRACE(id);
        QWidget* button = toolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QPixmap file(QStringLiteral(":/TOOLBAR/%1").arg(id));
        ASSERT_FALSE(file.isNull());
        // A disabled button shows the style's greyed form of it.
        if (!button->isEnabled()) {
            // The option takes over the button's palette and state, so the style greys the
            // expected picture under the same conditions as the drawn one.
            QStyleOption option;
            option.initFrom(button);
            file = button->style()->generatedIconPixmap(QIcon::Disabled, file, &option);
        }
        const QImage picture = file.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Where the style puts the picture is its own choice: it is looked for around the centre.
        const QPoint centred((shown.width() - picture.width()) / 2, (shown.height() - picture.height()) / 2);
        bool found = false;
        // Tries up to 49 offsets, 3 pixels either way from the centre, and stops at the first
        // match. Offsets that would leave the button are turned down by showsPicture.
        for (int dy = -3; dy <= 3 && !found; ++dy) {
            for (int dx = -3; dx <= 3 && !found; ++dx)
                found = showsPicture(shown, picture, centred + QPoint(dx, dy));
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(ShellTest, F9PostsStopOnlyWhileItIsEnabled)
{
    ASSERT_TRUE(start(pressOK));
    // In this mode the key is picked up from the application's own events, so an event sent with
    // sendEvent is enough to trigger it.
    ASSERT_EQ(frame().hotKey()->mode(), platform::GlobalHotKey::Mode::ApplicationFilter);
    int stops = 0;
    frame().RegisterCommand(ID_RUN_STOP, [&] { ++stops; });
    // The key goes to a tool window and not to the frame, which shows that F9 works wherever in
    // the application it arrives.
    QWidget* target = frame().m_pVariablesDlg;
    auto pressF9 = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // The command is posted rather than run during the key event, so it is counted only after
        // the queue has been processed.
        QApplication::processEvents();
    };
    pressF9();
    EXPECT_EQ(stops, 0); // off-line
    frame().Session().StateForTests().m_bOnLine = true;
    pressF9();
    EXPECT_EQ(stops, 1);
    // A locked mode disables Stop even on-line, so the count must stay at 1.
    frame().Session().StateForTests().m_bModeLocked = true;
    pressF9();
    EXPECT_EQ(stops, 1);
}

TEST_F(ShellTest, WithoutAnX11DisplayTheHotKeySettingFallsBackToTheKeyFilter)
{
    WritePrivateProfileString("GENERAL", "HOTKEY_F9", "1", folder->filePath("VUZ.INI"));
    ASSERT_TRUE(start(pressOK));
    // A non-zero id shows that the setting was taken up, although the mode is still the fallback.
    EXPECT_NE(frame().m_nHotKeyId, 0);
    EXPECT_EQ(frame().hotKey()->mode(), platform::GlobalHotKey::Mode::ApplicationFilter);
    EXPECT_FALSE(frame().HasLockKeyPanes()); // offscreen reports no key state
    EXPECT_TRUE(frame().close());
    // Closing the frame also releases the key; the frame object itself still exists and can be
    // asked.
    EXPECT_EQ(frame().hotKey()->mode(), platform::GlobalHotKey::Mode::None);
}

} // namespace
