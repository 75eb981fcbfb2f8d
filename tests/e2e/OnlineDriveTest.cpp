// The whole program going on-line with the simulated drive on its pseudo-terminal: start-up
// requests, identification, drive errors, the status panes, the storing bar, checksums, a silent
// drive and the log.
#include "OnlineDriveFixture.h"

#include "app/ColoredDialogBar.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"
#include "comm/CodeTables.h"
#include "comm/DriveMessage.h"
#include "comm/InfoDlg.h"
#include "comm/TerminalDlg.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"
#include "support/TextFits.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <functional>
#include <map>

namespace {

using namespace std::chrono_literals;

// Goes on-line, checks the recorded requests against the expected order, then goes off-line again.
// The transcript is the drive's own record, so the order is the one that really crossed the line.
TEST_F(OnlineDrive, OnLineOnlyOnceVersionAndBuildAreAcceptedAfterTheSixStartUpRequests)
{
    startWith({});
    command(res::ID_COMM_ONLINE);
    EXPECT_TRUE(frame->Session().State().m_bConnecting);
    int repliesWhenOnLine = 0;
    // The reply count is taken inside the condition, at the first moment the on-line state is
    // seen. The drive goes on answering, so a count taken after the wait could include later
    // replies and hide a state set too early.
    ASSERT_TRUE(waitFor([&] {
        if (!frame->Session().State().m_bOnLine)
            return false;
        repliesWhenOnLine = RepliesSent(drive->transcript());
        return true;
    }));
    // N060078 is the fourth start-up request, so at least four replies must have been sent before
    // its answer can have been accepted.
    EXPECT_GE(repliesWhenOnLine, 4) << "the reply to 78h came before the on-line state";
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    // Eight requests are the six of the start-up, the watch request and the first idle poll; the
    // indexes 6 and 7 below need them all.
    ASSERT_TRUE(waitFor([&] { return ReceivedRequests(drive->transcript()).size() >= 8; }));

    const QStringList requests = ReceivedRequests(drive->transcript());
    // Both sides are compared without checksums: ReceivedRequests cuts them from the transcript,
    // and readRequest cuts the end of the request it builds.
    const QStringList startup = {readRequest("02C6"), "N06006A",           "N06003F",
                                 "N060078",           readRequest("0000"), "N0600483B"};
    EXPECT_EQ(requests.mid(0, 6), startup);
    EXPECT_EQ(requests[6], "N06006200") << "then the variables window's watch values (none watched)";
    EXPECT_TRUE(requests[7].startsWith("N010")) << "then idle polling: " << requests[7].toStdString();
    EXPECT_EQ(frame->Session().State().m_strDriveVersion, "300");
    EXPECT_EQ(frame->Session().State().m_strDriveBuild, "300");
    EXPECT_EQ(frame->Session().State().m_nCamPointLimit, 4096);
    EXPECT_EQ(frame->Session().State().m_nProgramLineLimit, 1024);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();

    // The checks after the command do not wait, so the port, the engine's ticking and the poll
    // timer must all have stopped by the time the command returns.
    command(res::ID_COMM_OFFLINE);
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->m_pCommCtrl->GetPortOpen());
    EXPECT_FALSE(frame->Session().Engine().IsTicking());
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_EQ(frame->Session().State().m_strDriveModel, "Not available");
}

// Each case runs a new program against a new drive that reports the given version and build. A
// refusal must show its reason, close the port and never leave the program on-line.
TEST_F(OnlineDrive, DrivesTheSoftwareCannotServeAreRefusedAndLeftOffLine)
{
    struct Case
    {
        const char* version;
        const char* build;
        // Only a part of the text shown, as it is looked for with contains().
        const char* message; // empty: accepted
    };
    // The program is set for build 300 in each case, the default of startWith. The first two rows
    // differ in nothing but the F after the version, and only the one with it is accepted.
    const Case cases[] = {
        {"300F", "300", ""},
        {"300", "300", "This drive is not supported by the software"},
        {"290F", "300", "older than the one supported"},
        {"300F", "321", "( build 321 )"},
        {"300F", "310", "The drive version is 3.10 and software has been set for the drive version 3.00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + "/" + c.build);
        // The fixture is taken down and set up by hand because gtest does so once per test, not
        // per case. TearDown closes the program before its drive, and the first pass discards the
        // set-up gtest has just made, so each case starts alike.
        TearDown();
        SetUp();
        freshFolder();
        startWith({"--version", c.version, "--build", c.build});
        command(res::ID_COMM_ONLINE);
        const bool accepted = QString(c.message).isEmpty();
        if (accepted) {
            EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));
            continue;
        }
        ASSERT_TRUE(waitFor([] { return !fw::interaction().shownTexts().isEmpty(); }));
        // The off-line flag alone would prove little, as it is also false while the program is
        // still connecting. The closed port shows that the attempt has ended, so the flag can no
        // longer change through a late reply.
        ASSERT_TRUE(waitFor([this] { return !frame->m_pCommCtrl->GetPortOpen(); })) << "nothing more comes";
        EXPECT_TRUE(fw::interaction().shownTexts().first().contains(c.message))
            << fw::interaction().shownTexts().first().toStdString();
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
        EXPECT_FALSE(frame->m_pCommCtrl->GetPortOpen());
    }
}

// An error injected into the drive must open one window with the right text, and the same error
// again must not add another.
TEST_F(OnlineDrive, DriveErrorShowsOneWindowPerTextAndMarksNoUnknownRow)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    // The code is hexadecimal and the text shows it in decimal: 21 is 2 * 16 + 1 = 33. The 05
    // appears as ID [5].
    control("error n 21 05");
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() > 0; }));
    // The expected text follows the table the program has loaded, so the test holds whether or not
    // that table has a row for 33.
    const std::optional<QString> tableText = comm::FindCodeText(app->m_errorTable, 33);
    const QString expected = tableText ? QStringLiteral("ID [5]  Error 33 - ") + *tableText
                                       : QStringLiteral("ID [5]  Error 33 - Unknown error message");
    EXPECT_EQ(frame->m_infoMessages.Windows().front()->Text(), expected);

    // The same error on the next poll raises the open window instead of a second one.
    control("error n 21 05");
    // Counted after the second error is set, then three more replies are awaited. Without that
    // wait the count of one window would hold simply because the repeated error had not arrived
    // yet.
    const int repliesBefore = RepliesSent(drive->transcript());
    ASSERT_TRUE(waitFor([&] { return RepliesSent(drive->transcript()) >= repliesBefore + 3; }));
    EXPECT_EQ(frame->m_infoMessages.Count(), 1);
    EXPECT_TRUE(frame->Session().State().m_bOnLine) << "a drive error does not end the session";
}

TEST_F(OnlineDrive, SeveralDriveErrorsOpenWindowsThatLeaveEachCaptionInSight)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    // The four errors differ in code and ID, so each has a text of its own and must open a new
    // window. Waiting for one window before setting the next error ties a failure to the error
    // that caused it.
    for (const char* error : {"error n 21 05", "error n 22 06", "error n 23 07", "error n 24 08"}) {
        const int open = frame->m_infoMessages.Count();
        control(QLatin1String(error));
        ASSERT_TRUE(waitFor([&] { return frame->m_infoMessages.Count() == open + 1; })) << error;
    }
    const std::vector<CInfoMessageDlg*> windows = frame->m_infoMessages.Windows();
    for (size_t earlier = 0; earlier < windows.size(); ++earlier) {
        const QRect frameRect = windows[earlier]->frameGeometry();
        const int captionHeight = windows[earlier]->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // The caption is the top strip of the outer frame: full width, and as high as the style's
        // title bar. Windows may overlap below it, so only this strip is tested against the later
        // ones. Four windows give 3 + 2 + 1 = 6 pairs.
        const QRect caption(frameRect.topLeft(), QSize(frameRect.width(), captionHeight));
        EXPECT_TRUE(windows[earlier]->screen()->availableGeometry().contains(frameRect)) << earlier;
        for (size_t later = earlier + 1; later < windows.size(); ++later)
            EXPECT_FALSE(windows[later]->frameGeometry().intersects(caption))
                << earlier << " under " << later;
    }
}

// One status word and what three panes must show for it. The icon is compared by its resource ID,
// apart from the text, since a pane can have an icon and an empty text.
struct StatusPaneCase
{
    const char* status; // the drive's status word
    struct Shown
    {
        int pane;
        int icon;
        const char* text;
    } panes[3];
};

TEST_F(OnlineDrive, TheStatusPanesShowTheDrivesStateWithIconsAndWholeTexts)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    using namespace res;
    // Only the first word shows the servo on, only the second shows Run and only the third asks
    // for a reset, so each pane is seen in both of its states.
    const StatusPaneCase cases[] = {
        {"0006",
         {{ID_INDICATOR_SERVO, 134, "Servo on"},
          {ID_INDICATOR_RUN, 241, "Stop"},
          {ID_INDICATOR_RESET, 243, ""}}},
        {"4002",
         {{ID_INDICATOR_SERVO, 133, "Servo off"},
          {ID_INDICATOR_RUN, 240, "Run"},
          {ID_INDICATOR_RESET, 243, ""}}},
        {"8002",
         {{ID_INDICATOR_SERVO, 133, "Servo off"},
          {ID_INDICATOR_RUN, 241, "Stop"},
          {ID_INDICATOR_RESET, 242, "Need Reset"}}},
    };
    std::map<int, QRect> placed; // where each pane is laid out at the first status word
    for (const StatusPaneCase& c : cases) {
        SCOPED_TRACE(c.status);
        control(QStringLiteral("status ") + QLatin1String(c.status));
        // The status word reaches the program with a reply, some time after the control command.
        // The panes are read only once the session holds the new word.
        ASSERT_TRUE(
            waitFor([&] { return frame->Session().State().m_strStatusWord == QLatin1String(c.status); }));
        // Qt posts layout requests instead of laying out at once. Delivering them here makes the
        // geometry below that of the new texts, not of the previous case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const MainFrameStatusPane* pane : frame->statusBar()->findChildren<MainFrameStatusPane*>()) {
            // try_emplace stores a geometry only for an ID not yet in the map. The first case
            // therefore fills the map and compares each pane with itself; the later cases compare
            // with those first places.
            const auto [first, added] = placed.try_emplace(pane->id(), pane->geometry());
            EXPECT_EQ(first->second, pane->geometry()) << pane->id() << ": the indicators keep their places";
        }
        for (const StatusPaneCase::Shown& shown : c.panes) {
            MainFrameStatusPane* pane = frame->pane(shown.pane);
            EXPECT_EQ(pane->iconId(), shown.icon) << shown.pane;
            EXPECT_TRUE(pane->hasIcon()) << shown.pane << ": the icon is among the resources";
            EXPECT_EQ(pane->text(), shown.text);
            for (const QLabel* part : pane->findChildren<QLabel*>())
                EXPECT_TRUE(textfits::ShowsWhole(*part));
            const QWidget* icon = pane->findChild<QWidget*>(QStringLiteral("icon"));
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->isVisible()) << shown.pane << ": the icon is shown";
            // A QIcon can be non-null although its image cannot be read, so a pixmap is made at
            // the size shown to find out.
            EXPECT_FALSE(pane->icon().pixmap(icon->size()).isNull()) << shown.pane << ": the icon reads";
        }
    }
}

TEST_F(OnlineDrive, StoreStatesShowAndHideTheStoringBar)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    CColoredDialogBar* bar = frame->m_wndStoreStateBar;
    struct Case
    {
        const char* code;
        bool visible;
        QColor color;
        const char* text;
    };
    // The order matters: the bar must be up from B2 and B1 for B0 to show that it is hidden again.
    const Case cases[] = {
        {"B2", true, QColor(0, 0, 255), "Program or ECam storing is in progress."},
        {"B1", true, QColor(255, 0, 0), "Error in Program or ECam store"},
        {"B0", false, QColor(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // No store was started here, so the flag is set by hand. B0 must clear it, and the wait
        // below could not show that if it were already false.
        frame->Session().StateForTests().m_bStoring = true;
        control(QStringLiteral("store ") + c.code);
        // The colour is part of the condition because the bar is still visible from B2 when B1 is
        // set; visibility alone would be true before the new state arrived. B0 has no colour to
        // compare and is known by the hidden bar and the cleared flag.
        ASSERT_TRUE(waitFor([&] {
            return c.visible ? bar->isVisible() && bar->textColor() == c.color
                             : !bar->isVisible() && !frame->Session().State().m_bStoring;
        }));
        if (c.visible) {
            EXPECT_TRUE(bar->GetDlgItemText(res::IDC_BAR_TEXT).startsWith(c.text))
                << bar->GetDlgItemText(res::IDC_BAR_TEXT).toStdString();
        }
    }
    EXPECT_EQ(frame->m_infoMessages.Count(), 0) << "store states are no errors";
}

TEST_F(OnlineDrive, WithReplyChecksumsACorruptedReplyIsSentAgain)
{
    // 02C6 is the first register the program reads when connecting. Giving its value here keeps
    // the case from depending on the drive's default.
    startWith({}, "02C6=0001\n");
    ASSERT_TRUE(goOnLine());
    EXPECT_TRUE(frame->Session().State().m_bReplyChecksums);
    control("corrupt");
    // The request the drive answered with a bad checksum, and the next one it received.
    const auto aroundTheCorruptReply = [this] {
        // Walks the transcript remembering the last request received. A reply with a bad checksum
        // fixes that request as the one answered wrongly, and the next request ends the walk. For
        // RX A, TX good, RX B, TX bad, RX B the result is {B, B}.
        QString asked;
        QString answeredWrongly;
        for (const QString& line : drive->transcript()) {
            const QStringList parts = line.split(u' ');
            if (parts.size() < 3)
                continue;
            // Comes before the plain RX branch, so that the request after the bad reply is
            // returned and not merely remembered as the last one asked.
            if (parts[1] == u"RX" && !answeredWrongly.isEmpty())
                return std::pair{answeredWrongly, parts[2]};
            if (parts[1] == u"RX")
                asked = parts[2];
            else if (parts[1] == u"TX" && !comm::DriveReply(parts[2]).hasValidChecksum())
                answeredWrongly = asked;
        }
        // An empty second text means that no request has followed the bad reply yet; the wait
        // below goes on until one has.
        return std::pair{answeredWrongly, QString()};
    };
    ASSERT_TRUE(waitFor([&] { return !aroundTheCorruptReply().second.isEmpty(); }));
    const auto [answeredWrongly, next] = aroundTheCorruptReply();
    EXPECT_EQ(next, answeredWrongly) << "the request answered with a bad checksum goes out again";
    EXPECT_TRUE(frame->m_pTerminalDlg->TrafficText().contains("Error in message checksum"));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

TEST_F(OnlineDrive, SilentDriveTakesTheProgramOffLineAfterTheRetries)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    // Far more requests than the program sends before it gives up, so no answer can come in
    // between.
    control("drop 1000");
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    // Nothing is waited for after the flag, so the port and both timers must already be stopped
    // when the off-line state is first seen.
    EXPECT_FALSE(frame->m_pCommCtrl->GetPortOpen());
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_FALSE(frame->Session().Engine().IsTicking());
}

// On a slow line the last sending waits its whole time-out like the others: the drive's answer to it,
// a wire time after it went, keeps the program on-line.
TEST_F(OnlineDrive, AnAnswerToTheLastSendingOnASlowLineKeepsTheProgramOnLine)
{
    startWith({"--baud", "9600"});
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(morePolls(1));
    // Clears what was shown while connecting, so that the last check counts only texts from the
    // dropped requests onwards.
    fw::interaction().reset();
    ASSERT_TRUE(lineIdle()); // the next request is the first the drive leaves unanswered
    const qsizetype before = drive->transcript().size();
    // A request goes out once and then up to kMaxResends times again. Dropping kMaxResends of
    // these sendings leaves only the last one answered: with a limit of 3, sendings 1 to 3 are
    // dropped and the fourth gets the reply.
    control(QStringLiteral("drop %1").arg(comm::TerminalEngine::kMaxResends));
    ASSERT_TRUE(waitFor([&] { return RepliesSent(drive->transcript().mid(before)) > 0; }));
    const QStringList sent = ReceivedRequests(drive->transcript().mid(before));
    // Ends the test if there are too few requests, since first() needs a non-empty list and the
    // comparison below needs kMaxResends + 1 entries.
    ASSERT_GT(sent.size(), comm::TerminalEngine::kMaxResends);
    EXPECT_EQ(sent.mid(0, comm::TerminalEngine::kMaxResends + 1),
              QStringList(comm::TerminalEngine::kMaxResends + 1, sent.first()))
        << "the same request sent again and again";
    EXPECT_TRUE(morePolls()) << "polling goes on";
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(frame->m_pCommCtrl->GetPortOpen());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join(u'|').toStdString();
}

// A drive that falls silent: the user is told why the program went off-line, in its language.
struct SilentDriveCase
{
    const char* language;
    const char* message;
};

// Adds only the parameter; the drive, the program and the helpers are those of OnlineDrive.
class OnlineDriveSilent : public OnlineDrive, public ::testing::WithParamInterface<SilentDriveCase>
{};

TEST_P(OnlineDriveSilent, TheUserReadsWhyInTheProgramsLanguage)
{
    // Must come before startWith, which starts the program, so that the setting is in the file
    // when the program comes up.
    setIni("Language", GetParam().language);
    startWith({});
    ASSERT_TRUE(goOnLine());
    fw::interaction().reset();
    control("drop 1000");
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    // The whole list is compared, not just its first entry, so a second message or one in the
    // other language fails too.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromUtf8(GetParam().message)});
}

// The last argument names each case after its language. gtest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, OnlineDriveSilent,
    ::testing::Values(SilentDriveCase{"ENG", "The drive does not answer. The connection was closed."},
                      SilentDriveCase{"DEU", "Der Antrieb antwortet nicht. Die Verbindung wurde getrennt."}),
    [](const auto& info) { return std::string(info.param.language); });

TEST_F(OnlineDrive, LogFileHoldsTheOnLineLineAndTheStampedTraffic)
{
    startWith({});
    const QString path = folder->filePath("traffic.log");
    // The answer is registered before the command because the modal dialog runs inside it and
    // would otherwise wait for a user. The reference cast throws if the dialog that opens is not a
    // file dialog.
    fw::interaction().answerNextModal([path](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class is virtual and still runs the file dialog's own version.
        static_cast<QDialog&>(files).accept();
    });
    command(res::ID_MAINT_OPEN_LOG);
    ASSERT_EQ(frame->Session().LogFileName(), path);
    // The log is opened before going on-line, so the on-line line and the first start-up exchange
    // are in it.
    ASSERT_TRUE(goOnLine());
    // The eighth request is the first idle poll, which the second pattern below looks for.
    ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 8; }));
    ASSERT_TRUE(lineIdle()); // the last reply is in
    // Closed before it is read back, so that the file holds everything written to it.
    command(res::ID_MAINT_CLOSE_LOG);
    EXPECT_TRUE(frame->Session().LogFileName().isEmpty());

    const QString log = QString::fromLatin1(folder->readFile("traffic.log"));
    const QString day = QDate::currentDate().toString("dd-MM-yyyy");
    EXPECT_TRUE(log.startsWith("Open Log file " + day + "\r\nOn-line " + day + "\r\n")) << log.toStdString();
    // Each request with its time stamp, then its reply with another.
    static const QRegularExpression exchange(
        R"(\r\n \d{1,2}:\d{1,2}:\d{1,2}:\d\d W0002C60000[0-9A-F]{2}\r >> \d{1,2}:\d{1,2}:\d{1,2}:\d\d W0002C60001[0-9A-F]{2}\r\n)");
    // Only the request side is fixed, N0100 and two checksum digits; what the drive replies to the
    // poll is left open.
    static const QRegularExpression poll(R"(\n \d{1,2}:\d{1,2}:\d{1,2}:\d\d N0100[0-9A-F]{2}\r >> )");
    EXPECT_TRUE(exchange.match(log).hasMatch()) << log.toStdString();
    EXPECT_TRUE(poll.match(log).hasMatch()) << log.toStdString();
}

TEST_F(OnlineDrive, FailedConnectIsReportedAndLeavesTheProgramOffLine)
{
    // No drive is started, so startWith is not used and the drive pointer stays null. Helpers that
    // read the transcript, goOnLine among them, cannot be used in this test.
    mapCom1To(folder->filePath("no-such-device"));
    ASSERT_TRUE(start(choose(300)));
    frame = app->GetMainFrame();
    command(res::ID_COMM_ONLINE);
    // There is no wait before this, so the failure must be reported while the command itself runs.
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(fw::interaction().shownTexts().first().contains("no-such-device"));
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    EXPECT_FALSE(frame->Session().Engine().IsTicking());
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
}

} // namespace

// Sends the unlock write twice, once answered normally and once with an error, and checks that
// only the normal answer sets the unlocked state.
TEST_F(OnlineDrive, OnlyAGoodEchoOfTheUnlockWriteUnlocks)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    struct Case
    {
        const char* fault; // drive control command before the write; empty: none
        int unlocked;
    };
    const Case cases[] = {{"", 1}, {"error w 3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Starts from the opposite of the expected value, 0 for the good echo and 1 for the error,
        // so the wait can end only when the reply has changed it.
        frame->Session().StateForTests().m_nUnlocked = 1 - c.unlocked;
        if (*c.fault)
            control(c.fault);
        frame->Session().Engine().SendDriveRequest(comm::kUnlockTag, "2004", "9153", 1);
        ASSERT_TRUE(waitFor([&] { return frame->Session().State().m_nUnlocked == c.unlocked; }));
        // Once the line is idle the value is checked again, as a reply arriving later must not
        // turn it back.
        ASSERT_TRUE(lineIdle());
        EXPECT_EQ(frame->Session().State().m_nUnlocked, c.unlocked);
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    }
}

TEST_F(OnlineDrive, TerminalReadShowsTheValueAndTheTraffic)
{
    startWith({});
    ASSERT_TRUE(goOnLine());
    CTerminalDlg& terminal = *frame->m_pTerminalDlg;
    // Emptied first, so that a 0001 in the field can only come from this read.
    terminal.SetDlgItemText(res::IDC_TERMINAL_HEX_VALUE, {});
    terminal.GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS)->setEditText("02C6");
    terminal.OnSend();
    // Looked at straight after OnSend, before the event loop runs and the queue moves on.
    EXPECT_EQ(frame->Session().Engine().Queue().back().tag, 4);
    ASSERT_TRUE(waitFor([&] { return terminal.HexValue() == "0001"; }));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    terminal.show(); // the hidden window's fields take the traffic when it opens
    EXPECT_TRUE(terminal.GetDlgItemText(res::IDC_TERMINAL_REQUEST).startsWith("W0002C60000"));
    EXPECT_TRUE(terminal.TrafficText().contains("W0002C60000")) << terminal.TrafficText().toStdString();
}

// Runs the whole encoder set-up: the chain of writes, the pauses after its executes, the reset
// that takes the program off-line and the reconnection without a further command.
TEST_F(OnlineDrive, EncoderSetupWritesItsChainAndReconnectsAfterTheReset)
{
    startWith({}, "0002=1234\n");
    ASSERT_TRUE(goOnLine());
    frame->Session().m_nResetReconnectMs = 300;
    // For each write of the chain, how many holds had begun when it went out.
    QList<int> holdsAtWrite;
    int holds = 0;
    comm::TerminalEngine& engine = frame->Session().Engine();
    // The signal also comes when a hold ends. Adding the bool counts 1 for a beginning and 0 for
    // an end.
    QObject::connect(&engine, &comm::TerminalEngine::holdChanged, frame,
                     [&](bool holding) { holds += holding; });
    QObject::connect(&engine, &comm::TerminalEngine::requestSent, frame, [&](const QString& request) {
        if (request.startsWith(u"W01"))
            holdsAtWrite << holds;
    });
    // The number of requests received so far; it cuts the connecting and the polling off the lists
    // below.
    const int before = int(ReceivedRequests(drive->transcript()).size());
    // Both answers are queued before the command, in the order in which the boxes appear.
    fw::interaction().answerNextMessageBox(fw::IDYES); // WARNING
    fw::interaction().answerNextMessageBox(fw::IDYES); // CAUTION
    command(res::ID_MAINT_ABSOLUTE_ENCODER);
    // The limit is given here because the chain contains two pauses of three seconds each before
    // the reset.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, 15000ms));
    // Tells the expected off-line state of a reset from that of a lost line.
    EXPECT_TRUE(frame->Session().State().m_bResetInProgress);

    // One copy serves both lists. ReceivedRequests and ReceivedTimes pick the same lines, so an
    // index means the same request in each, which the loop below relies on.
    const QStringList transcript = drive->transcript();
    const QStringList requests = ReceivedRequests(transcript).mid(before);
    const QList<QTime> times = ReceivedTimes(transcript).mid(before);
    QStringList writes;
    QList<QTime> writeTimes;
    for (int i = 0; i < requests.size(); ++i) {
        if (requests[i].startsWith("W01")) {
            // Without W01 the text is the address and the value: 00021034 is 1034 written to 0002.
            // That register started as 1234, so only its second digit has changed.
            writes << requests[i].mid(3);
            writeTimes << times[i];
        }
    }
    const QStringList chain = {"00021034", "20000737", "20010001", "20009670",
                               "20010002", "20010001", "20000737", "20010001"};
    // Ends the test on a difference, since the indexes into writeTimes below need the whole chain.
    ASSERT_EQ(writes, chain);
    // After each execute of the set-up the drive has its three seconds before the next request.
    for (int execute : {2, 5})
        EXPECT_GE(writeTimes[execute].msecsTo(writeTimes[execute + 1]), 3000) << execute;
    // The executes 20010001 at indexes 2 and 5 are each followed by a hold. Writes 0 to 2 go out
    // before any hold, 3 to 5 after the first and 6 to 7 after the second. A hold begun too early
    // would raise the count of the execute itself.
    EXPECT_EQ(holdsAtWrite, QList<int>({0, 0, 0, 1, 1, 1, 2, 2}))
        << "the writes before an execute are not held";
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));
    EXPECT_FALSE(frame->Session().State().m_bResetInProgress);
    // The drive's own count shows that the set-up was carried out there, and once only.
    EXPECT_EQ(drive->dumped("encoder.setups"), "1");
}
