// The drive's status word as the main frame shows it: panes, banners and the Run menu.
#include "app/StartupFixture.h"

#include "app/ColoredDialogBar.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"
#include "comm/CommSettingsDlg.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QComboBox>

namespace {

// Starts the program and marks its session on line by hand, so no drive has to answer. Each test
// then writes a status word into the session, has the main frame process it through status(), and
// reads back panes, banners and command states. A fatal failure in SetUp() skips the test body, so
// the tests can use frame without a null check.
class OnlineStatus : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        frame->Session().StateForTests().m_bOnLine = true; // as after the identification replies
    }
    void status(const QString& word)
    {
        // The word has to be stored first, because OnDriveStatus() gets no argument and works from
        // the session.
        frame->Session().StateForTests().m_strStatusWord = word;
        frame->OnDriveStatus();
    }
    bool enabled(int id) const { return frame->commandRouter().action(id)->isEnabled(); }

    CMainFrame* frame = nullptr;
};

TEST_F(OnlineStatus, StatusWordsSetPanesBannersAndRunMenu)
{
    struct Case
    {
        const char* word;
        const char* servoPane;
        const char* runPane;
        const char* resetPane;
        bool alarmBar;
        bool emergencyBar;
        bool servoCommands; // Servo On/Off enabled
    };
    // Neighbouring rows differ by few bits, read as hex: 0006 has bit 2 set and shows the servo
    // on; 000E adds bit 3, which raises the alarm and turns the servo pane off although bit 2 is
    // still set. 0001 against 0003 shows that a clear bit 1 means emergency. Bit 14 gives Run, bit
    // 15 Need Reset.
    const Case cases[] = {
        {"0006", "Servo on", "Stop", "", false, false, true},
        {"000E", "Servo off", "Stop", "", true, false, false},
        {"0001", "Servo off", "Stop", "", false, true, false},
        {"0003", "Servo off", "Stop", "", false, false, true},
        {"4002", "Servo off", "Run", "", false, false, true},
        {"8002", "Servo off", "Stop", "Need Reset", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        status(c.word);
        EXPECT_EQ(frame->pane(res::ID_INDICATOR_SERVO)->text(), c.servoPane);
        EXPECT_EQ(frame->pane(res::ID_INDICATOR_RUN)->text(), c.runPane);
        EXPECT_EQ(frame->pane(res::ID_INDICATOR_RESET)->text(), c.resetPane);
        // isVisibleTo() tells whether the bar would show once the frame does, so the check does
        // not depend on the frame being on screen.
        EXPECT_EQ(frame->m_wndAlarmBar->isVisibleTo(frame), c.alarmBar);
        EXPECT_EQ(frame->m_wndEmergencyBar->isVisibleTo(frame), c.emergencyBar);
        EXPECT_EQ(enabled(res::ID_RUN_SERVO_ON), c.servoCommands);
        EXPECT_EQ(enabled(res::ID_RUN_SERVO_OFF), c.servoCommands);
    }
}

TEST_F(OnlineStatus, BannersBeepOnlyWhenTheyAppear)
{
    status("000E");
    // Repeating the word leaves the alarm bar up, so the count stays at 1; the emergency bar below
    // is a new one and makes it 2.
    status("000E");
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(frame->m_wndAlarmBar->GetDlgItemText(res::IDC_BAR_TEXT), "Alarm");
    status("0001");
    EXPECT_EQ(fw::interaction().beepCount(), 2);
    EXPECT_EQ(frame->m_wndEmergencyBar->GetDlgItemText(res::IDC_BAR_TEXT), "Emergency");
    EXPECT_FALSE(frame->m_wndAlarmBar->isVisibleTo(frame));
}

TEST_F(OnlineStatus, PendingControlModeWaitsUntilNoResetIsNeeded)
{
    frame->Session().StateForTests().m_nControlMode = 13;
    frame->Session().StateForTests().m_nPendingControlMode = 12;
    // Bit 15 is set here and clear in 0002, the only difference between the two words, so the
    // reset alone holds mode 12 back.
    status("8002");
    EXPECT_EQ(frame->Session().State().m_nControlMode, 13);
    status("0002");
    EXPECT_EQ(frame->Session().State().m_nControlMode, 12);
}

TEST_F(OnlineStatus, UnreadableStatusWordKeepsTheFlags)
{
    status("0006");
    // G is no hex digit; the flags read from 0006 must survive.
    status("00G6");
    EXPECT_TRUE(frame->Session().State().m_bServoOn);
    EXPECT_EQ(frame->pane(res::ID_INDICATOR_SERVO)->text(), "Servo on");
}

TEST_F(OnlineStatus, GoingOffLineClearsPanesAndHidesBanners)
{
    // 400E joins bit 14 (Run) and bit 3 (alarm), so there is a pane text and a banner to clear.
    status("400E");
    frame->GoOffLine();
    for (int id : {res::ID_INDICATOR_SERVO, res::ID_INDICATOR_RUN, res::ID_INDICATOR_RESET}) {
        EXPECT_EQ(frame->pane(id)->text(), "") << id;
        EXPECT_FALSE(frame->pane(id)->hasIcon()) << id;
    }
    EXPECT_FALSE(frame->m_wndAlarmBar->isVisibleTo(frame));
    EXPECT_FALSE(enabled(res::ID_RUN_SERVO_OFF));
}

} // namespace

namespace {

TEST_F(OnlineStatus, SettingsCommandChangesTheLineOnlyOffLine)
{
    frame->commandRouter().UpdateAllCommands();
    EXPECT_FALSE(enabled(res::ID_COMM_SETTING));

    frame->Session().StateForTests().m_bOnLine = false;
    // The flag was changed behind the frame's back, so the actions must be refreshed before their
    // state is read.
    frame->commandRouter().UpdateAllCommands();
    ASSERT_TRUE(enabled(res::ID_COMM_SETTING));
    // The answer is queued before the trigger, since the modal dialog runs inside trigger().
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& settings = dynamic_cast<CCommSettingsDlg&>(dialog);
        settings.GetDlgItemAs<QComboBox>(res::IDC_COMM_BAUD_RATE)->setCurrentText("9600");
        settings.OnOK();
    });
    const int modalRuns = fw::interaction().modalRunCount();
    frame->commandRouter().action(res::ID_COMM_SETTING)->trigger();
    EXPECT_EQ(fw::interaction().modalRunCount(), modalRuns + 1);
    // The comma ends the number, so a longer rate beginning with 9600 would not pass.
    EXPECT_TRUE(frame->m_pCommCtrl->GetSettings().startsWith("9600,"))
        << frame->m_pCommCtrl->GetSettings().toStdString();
    EXPECT_EQ(GetPrivateProfileString("LineSetting", "BaudRate", "", 64, folder->filePath("VUZ.INI")),
              "9600");
}

} // namespace
