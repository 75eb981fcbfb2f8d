// The frame's windows when the connection to the simulated drive ends while they are open: none goes
// on showing the drive as the connected one.
#include "OnlineDriveFixture.h"

#include "comm/AlarmsDlg.h"
#include "comm/HistoryDlg.h"
#include "comm/SystemInfoDlg.h"
#include "comm/TerminalDlg.h"
#include "support/UserInput.h"

#include <QPointer>

namespace {

using namespace Qt::StringLiterals;

struct LostCase
{
    const char* name;
    const char* fault; // drivesim's control command; empty: the drive's process ends, its port with it
    const char* message;
};

class FrameWindowsOffLine : public OnlineDrive, public ::testing::WithParamInterface<LostCase>
{
protected:
    void startOnLine()
    {
        setIni("Debug", "1"); // Maintenance > Send Command
        startWith({"--model", "QA MODEL 7"});
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        fw::interaction().reset();
    }
    void loseConnection()
    {
        if (*GetParam().fault)
            control(QString::fromLatin1(GetParam().fault));
        else
            drive->process().kill();
    }
    bool offLine()
    {
        return waitFor([this] { return !frame->Session().State().m_bOnLine; });
    }
};

TEST_P(FrameWindowsOffLine, SystemInformationShowsNoDriveOnceTheConnectionIsLost)
{
    startOnLine();
    QString before;
    QString after;
    bool lost = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& information = dynamic_cast<CSystemInfoDlg&>(dialog);
        const auto shown = [&] { return information.GetDlgItemText(res::IDC_SYSINFO_DRIVE); };
        waitFor([&] { return shown() != "Drive :  "; });
        before = shown();
        loseConnection();
        lost = offLine();
        after = shown();
        EXPECT_TRUE(information.isVisible()) << "the window stays for the user to close";
        userinput::click(information.GetDlgItem(fw::IDOK));
    });
    command(res::ID_HELP_SYSTEM_INFO);
    ASSERT_TRUE(lost);
    EXPECT_EQ(before, "QA MODEL 7");
    EXPECT_EQ(after, "Not available");
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.front().startsWith(QLatin1String(GetParam().message))) << shown.front().toStdString();

    frame->commandRouter().UpdateAllCommands();
    EXPECT_FALSE(frame->commandRouter().action(res::ID_HELP_SYSTEM_INFO)->isEnabled()) << "off-line";
}

// History, the Terminal and the alarms open: the alarms window ends, History stays, and the Terminal
// stays open with Send disabled until the drive is on-line again.
TEST_P(FrameWindowsOffLine, TheToolWindowsLeftOpenOfferNothingThatNeedsTheDrive)
{
    startOnLine();
    command(res::ID_VIEW_HISTORY);
    command(res::ID_MAINT_SEND_COMMAND);
    command(res::ID_MAINT_ALARMS);
    CHistoryDlg& history = frame->HistoryDlg();
    CTerminalDlg& terminal = frame->TerminalWindow();
    const QPointer<CAlarmsDlg> alarms = frame->m_pAlarmsDlg.data();
    ASSERT_TRUE(history.isVisible() && terminal.isVisible() && alarms && alarms->isVisible());
    QWidget* send = terminal.GetDlgItem(res::IDC_TERMINAL_SEND);
    ASSERT_TRUE(waitFor([&] { return send->isEnabled(); }));

    loseConnection();
    ASSERT_TRUE(offLine());
    QApplication::processEvents(); // the windows follow the flags
    EXPECT_TRUE(waitFor([&] { return alarms.isNull(); })) << "the alarms window ends";
    EXPECT_TRUE(history.isVisible());
    EXPECT_TRUE(terminal.isVisible());
    EXPECT_FALSE(send->isEnabled()) << "nothing to send to";
    const int before = int(ReceivedRequests(drive->transcript()).size());
    userinput::click(send);
    EXPECT_EQ(frame->Session().State().m_nRequestTag, 0) << "no request waits for an answer";
    EXPECT_EQ(frame->Session().Engine().Queue().size(), 0u);

    if (*GetParam().fault) { // the drive answers again
        control("drop 0");
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([&] { return send->isEnabled(); }));
        ASSERT_TRUE(lineIdle());
        userinput::click(send);
        EXPECT_TRUE(waitFor([&] {
            return ReceivedRequests(drive->transcript()).mid(before).contains(readRequest(u"0802"_s));
        })) << ReceivedRequests(drive->transcript()).mid(before).join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, FrameWindowsOffLine,
                         ::testing::Values(LostCase{"DriveSilent", "drop 1000",
                                                    "The drive does not answer. The connection was closed."},
                                           LostCase{"PortClosed", "",
                                                    "The connection to the drive was lost."}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
