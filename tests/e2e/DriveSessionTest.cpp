// The drive session against the simulated drive and its faults: every request ends at its owner, a
// failed sequence ends with its message and polling goes on, and a lost connection ends the running
// transfer and its window with one message that says why.
#include "DownloadsDriveFixture.h"

#include "app/ColoredDialogBar.h"
#include "comm/AlarmsDlg.h"
#include "comm/DriveFunctions.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalEngine.h"
#include "comm/TransferProgressDlg.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

class SessionDrive : public DownloadsDrive
{
protected:
    static constexpr auto kDriveTimeout = 20000ms;

    // The requests the drive received from the index on (without their checksums).
    QStringList requestsFrom(qsizetype index) const
    {
        return ReceivedRequests(drive->transcript()).mid(index);
    }
    qsizetype requestCount() const { return ReceivedRequests(drive->transcript()).size(); }
    static bool isPoll(const QString& request) { return request == QStringLiteral("N0100"); }
    // Polls the drive received after the index: polling goes on.
    bool pollsResume(qsizetype index, int polls = 3)
    {
        return waitFor(
            [&] {
                const QStringList after = requestsFrom(index);
                return std::count_if(after.begin(), after.end(), isPoll) >= polls;
            },
            kDriveTimeout);
    }
    bool messageShown(const QString& start)
    {
        return waitFor(
            [&] {
                const QStringList texts = fw::interaction().shownTexts();
                return std::any_of(texts.begin(), texts.end(),
                                   [&](const QString& text) { return text.startsWith(start); });
            },
            kDriveTimeout);
    }
    QList<CTransferProgressDlg*> progressWindows() const
    {
        QList<CTransferProgressDlg*> open;
        for (CTransferProgressDlg* window : frame->findChildren<CTransferProgressDlg*>())
            if (window->isVisible())
                open << window;
        return open;
    }
    QString dumped(const QString& key) const { return drive->dumped(key); }
    // The program lines the drive stored, as "program.N" of its dump.
    int storedLines() const { return dumped("program.lines").toInt(); }
    void fillProgram(int lines)
    {
        program()->m_lines.clear();
        for (int i = 0; i < lines; ++i)
            program()->m_lines << lineOf(69, {i % 2 ? "Off" : "On"}); // Servo
        program()->UpdateAllViews(nullptr);
    }
    // The session as it is when nothing runs: idle tag, no progress window, the main window enabled.
    void expectIdleSession()
    {
        EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
        EXPECT_TRUE(progressWindows().isEmpty());
        EXPECT_TRUE(frame->isEnabled());
    }
};

// ---- a failure ends its sequence; the session goes on

TEST_F(SessionDrive, AResetToDefaultsTheDriveRefusesWritesNoExecuteOpensNoWindowAndPollingGoesOn)
{
    startOnLine();
    ASSERT_TRUE(lineIdle());
    control("error w 6"); // the function write: the drive is busy
    command(res::ID_MAINT_RESET_DEFAULTS);
    const qsizetype sent = requestCount();
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() > 0; }, kDriveTimeout))
        << "the drive's error in its window";
    ASSERT_TRUE(pollsResume(sent));
    const QStringList requests = requestsFrom(0);
    EXPECT_TRUE(requests.contains("W012000" + comm::kResetDefaultsFunction));
    EXPECT_FALSE(requests.contains("W0120010001")) << "no execute after a refused function write";
    EXPECT_EQ(dumped("defaults.resets"), "0");
    EXPECT_EQ(frame->m_pResetToDefaultDlg, nullptr) << "the ten-second window never opened";
    expectIdleSession();
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
}

TEST_F(SessionDrive, AValueTheTerminalRefusesLeavesPollingOnSoANewAlarmShows)
{
    setIni("Debug", "1");
    startOnLine();
    command(res::ID_MAINT_SEND_COMMAND);
    CTerminalDlg* terminal = frame->m_pTerminalDlg;
    ASSERT_TRUE(terminal->isVisible());
    auto* address = terminal->GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS);
    userinput::retype(address->lineEdit(), "123"); // three digits: not a register address
    fw::interaction().reset();
    const qsizetype sent = requestCount();
    userinput::click(terminal->GetDlgItem(res::IDC_TERMINAL_SEND));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Data must be 8 byte"});
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));

    control("alarm 204");
    ASSERT_TRUE(waitFor([this] { return frame->m_wndAlarmBar->isVisible(); }, kDriveTimeout))
        << "the next poll shows the alarm";
    EXPECT_TRUE(frame->Session().State().m_bAlarm);
    EXPECT_TRUE(pollsResume(sent));
    EXPECT_TRUE(requestsFrom(sent).filter(QRegularExpression(QStringLiteral("^W0.123"))).isEmpty())
        << "the refused value never reached the drive";
    EXPECT_TRUE(terminal->isVisible() && terminal->isEnabled()) << "the Terminal takes the next value";
    expectIdleSession();
}

struct StartupRefusal
{
    const char* name;
    const char* command; // the start-up command the drive refuses
    const char* message; // how the message begins
};

class SessionStartup : public SessionDrive, public ::testing::WithParamInterface<StartupRefusal>
{};

// The error reply to the version or the build request refuses the drive as a wrong version would: the
// message, the port closed, no polling.
TEST_P(SessionStartup, ADriveErrorToAnIdentificationRequestEndsTheConnectionWithItsMessage)
{
    const StartupRefusal& c = GetParam();
    startWith({"--database", folder->filePath("Quintaver_300.mdb")});
    control(QStringLiteral("error for %1 01").arg(QLatin1String(c.command)));
    command(res::ID_COMM_ONLINE);
    ASSERT_TRUE(messageShown(QLatin1String(c.message)))
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().PollTimer().isActive()) << "no polling off-line";
    EXPECT_FALSE(frame->Session().Engine().IsTicking());
    EXPECT_FALSE(frame->m_pCommCtrl->GetPortOpen());
    const QStringList requests = requestsFrom(0);
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().mid(5, 2), QLatin1String(c.command)) << "nothing after the refused request";
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), isPoll));
}

INSTANTIATE_TEST_SUITE_P(Requests, SessionStartup,
                         ::testing::Values(StartupRefusal{"Version", "3F", "The drive is: "},
                                           StartupRefusal{"Build", "78", "The drive version is "}),
                         [](const ::testing::TestParamInfo<StartupRefusal>& info) {
                             return std::string(info.param.name);
                         });

// ---- what answers a request

TEST_F(SessionDrive, ADriveSlowerThanTheTimeOutStoresTheProgramOnlyAfterEveryLineIsConfirmed)
{
    startOnLine();
    fillProgram(3);
    control("delay 1200"); // every reply later than the poll's time-out: polls are sent again
    command(res::ID_FILE_DOWNLOAD_PROGRAM);
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    EXPECT_EQ(storedLines(), 3);
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(dumped(QStringLiteral("program.%1").arg(line)).mid(1, 2), QStringLiteral("45"))
            << "line " << line;

    // On the line: each program line goes out after the answer to the one before; the store after the
    // answer to the last line. The start and the store go with the idle tag, whose time-out is shorter
    // than the drive: they are sent again, and the late answer of the first is taken for the second.
    QStringList order;
    for (const QString& entry : drive->transcript()) {
        const QStringList parts = entry.split(u' ');
        if (parts.size() < 3 || parts[1] == u"--")
            continue;
        const QString text = parts[2];
        const bool line = text.startsWith(u'N') && (text.at(2) == u'4' || text.at(2) == u'C');
        QString event;
        if (parts[1] == u"RX" && (line || text.mid(5, 2) == u"5E" || text.mid(5, 2) == u"60"))
            event = line ? QStringLiteral("line") : text.mid(5, 2);
        else if (parts[1] == u"TX" && text.startsWith(u'N') && text.mid(5, 2) == u"45")
            event = QStringLiteral("answered");
        if (!event.isEmpty() && (order.isEmpty() || order.last() != event))
            order << event;
    }
    EXPECT_EQ(order, (QStringList{"5E", "line", "answered", "line", "answered", "line", "answered", "60"}));
    EXPECT_EQ(frame->m_infoMessages.Count(), 0) << "no reply was taken for another request";
    control("delay 0");
    EXPECT_TRUE(pollsResume(requestCount()));
    expectIdleSession();
}

// ---- going off-line ends the running transfer

struct LostTransfer
{
    const char* name;
    int command;
    const char* firstRequest; // a pattern of the whole of the request after which the connection ends
    const char* hold;         // the drive's fault that holds the answer to that request back
};

// How the connection ends: the drive falls silent, or its process (and so its end of the line) ends.
struct TransferLoss
{
    const char* name;
    bool driveEnds;
    const char* message;
};

class SessionTransferLost : public SessionDrive,
                            public ::testing::WithParamInterface<std::tuple<LostTransfer, TransferLoss>>
{
protected:
    const LostTransfer& transfer() const { return std::get<0>(GetParam()); }
    const TransferLoss& loss() const { return std::get<1>(GetParam()); }

    // What the transfers carry: the project's program and cam profile, the drive's program line.
    void fillTransfers()
    {
        if (program())
            fillProgram(3);
        if (cams() && cams()->Profiles().empty())
            addProfile(1, {{100, 10, 100}});
        if (storedLines() == 0)
            control("program add 44501");
    }
    static QStringList driveArguments(const QString& database) { return {"--database", database}; }
    void loseConnection()
    {
        if (loss().driveEnds)
            drive->process().kill();
        else
            control("drop 1000"); // from the transfer's next request on
    }
    // The same drive answering again, or a new one on a new line.
    bool backOnLine()
    {
        if (loss().driveEnds) {
            drive = std::make_unique<DriveProcess>(QStringList{"--node", "0"} +
                                                   driveArguments(folder->filePath("Quintaver_300.mdb")));
            drive->closePort();
            mapCom1To(drive->linkPath());
        } else {
            control("drop 0");
            control("delay 0");
        }
        if (!goOnLine())
            return false;
        fillTransfers();
        return lineIdle();
    }
    // What the drive holds once the transfer that began after its first `from` requests ran to its end.
    void expectTransferred(qsizetype from)
    {
        switch (transfer().command) {
        case res::ID_FILE_DOWNLOAD_PROGRAM:
            ASSERT_TRUE(waitForStored());
            EXPECT_EQ(storedLines(), 3);
            break;
        case res::ID_FILE_DOWNLOAD_CAM:
            ASSERT_TRUE(waitForStored());
            EXPECT_EQ(dumped("cam.profiles"), "1");
            break;
        case res::ID_FILE_DOWNLOAD_PARAMETERS: {
            // The wizard's values were not all written: the download unlocks for them again.
            const QStringList sent = requestsFrom(from);
            const auto write = [](const QString& request) { return request.startsWith(u"W01"); };
            const auto firstWrite = std::find_if(sent.begin(), sent.end(), write);
            ASSERT_NE(firstWrite, sent.end());
            EXPECT_EQ(*firstWrite, "W0120049153");
            EXPECT_TRUE(waitFor([&] { return requestsFrom(from).contains("W0120049999"); }))
                << "the download ends with the lock";
            EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nWizardParametersPending == 0; }))
                << "the lock's echo ends the wizard's claim";
            break;
        }
        case res::ID_FILE_UPLOAD_PROJECT:
            ASSERT_NE(program(), nullptr);
            ASSERT_EQ(program()->m_lines.size(), 1);
            EXPECT_EQ(program()->m_lines[0].m_strName, "Servo");
            break;
        }
    }
};

// The transfer's requests go unanswered, or the line goes: the transfer and its window end with the
// session, with one message that says why; the next connection runs the same transfer to its end.
TEST_P(SessionTransferLost, EndsWithItsWindowAndOneMessageAndRunsAgainOnTheNextConnection)
{
    startOnLine();
    fillTransfers();
    const qsizetype before = requestCount();
    control(QLatin1String(transfer().hold)); // the answer is on its way when the connection ends
    if (transfer().command == res::ID_FILE_UPLOAD_PROJECT)
        fw::interaction().answerNextMessageBox(fw::IDNO); // the new project is not saved first
    command(transfer().command);
    const QRegularExpression first(QLatin1String(transfer().firstRequest));
    ASSERT_TRUE(waitFor([&] { return requestsFrom(before).indexOf(first) >= 0; }));
    loseConnection();
    EXPECT_FALSE(frame->isEnabled());
    fw::interaction().reset(); // what the command asked before it began
    // Four sendings of a transfer's request, four seconds apart, before the session gives up.
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, 60000ms));
    ASSERT_TRUE(waitFor([this] { return progressWindows().isEmpty() && frame->isEnabled(); }))
        << "the progress window ends with the session";
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().startsWith(QLatin1String(loss().message))) << shown.front().toStdString();
    expectIdleSession();
    EXPECT_FALSE(frame->Session().PollTimer().isActive());
    EXPECT_TRUE(frame->Session().Engine().Queue().empty());
    EXPECT_FALSE(frame->Session().State().m_bStoring) << "no store report is awaited";
    if (programView()) {
        EXPECT_FALSE(programView()->IsShaded());
    }
    EXPECT_EQ(frame->HistoryDlg().m_nEntryIndex, frame->Session().State().m_nProgramLineLimit)
        << "the next commands take the rows above the program's";

    fw::interaction().reset();
    ASSERT_TRUE(backOnLine());
    const qsizetype again = requestCount();
    if (transfer().command == res::ID_FILE_UPLOAD_PROJECT && app->m_nProjectState != 0)
        fw::interaction().answerNextMessageBox(fw::IDNO);
    command(transfer().command);
    ASSERT_TRUE(waitForTransferEnd());
    expectTransferred(again);
    EXPECT_TRUE(pollsResume(again));
    expectIdleSession();
    EXPECT_EQ(frame->m_infoMessages.Count(), 0);
    const QStringList shownAgain = fw::interaction().shownTexts();
    EXPECT_TRUE(shownAgain.isEmpty()) << shownAgain.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, SessionTransferLost,
    ::testing::Combine(
        ::testing::Values(
            LostTransfer{"UploadProject", res::ID_FILE_UPLOAD_PROJECT, "W00.*", "delay 300"},
            // The parameters read, the program's first line read.
            LostTransfer{"UploadProjectProgram", res::ID_FILE_UPLOAD_PROJECT, "N05.*", "drop from N 0"},
            LostTransfer{"DownloadParameters", res::ID_FILE_DOWNLOAD_PARAMETERS, "W01.*", "delay 300"},
            LostTransfer{"DownloadProgram", res::ID_FILE_DOWNLOAD_PROGRAM, "N02..5E.*", "delay 300"},
            LostTransfer{"DownloadCam", res::ID_FILE_DOWNLOAD_CAM, "N02..7B.*", "delay 300"}),
        ::testing::Values(TransferLoss{"DriveSilent", false,
                                       "The drive does not answer. The connection was closed."},
                          TransferLoss{"DriveEnded", true, "The connection to the drive was lost."})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

struct MaintenanceWindow
{
    const char* name;
    int command;
    bool modal;
};

class SessionWindows : public SessionDrive, public ::testing::WithParamInterface<MaintenanceWindow>
{};

// The window's requests go unanswered: the session gives up, and the window ends with it.
TEST_P(SessionWindows, ADriveThatFallsSilentEndsTheMaintenanceWindowWithOneMessage)
{
    const MaintenanceWindow& c = GetParam();
    startOnLine();
    ASSERT_TRUE(lineIdle());
    control("drop 1000");
    bool ended = false;
    if (c.modal) {
        fw::interaction().answerNextModal(
            [&](QDialog& dialog) { ended = waitFor([&] { return !dialog.isVisible(); }, 60000ms); });
    }
    command(c.command);
    if (!c.modal) {
        ASSERT_NE(frame->m_pAlarmsDlg, nullptr);
        ended = waitFor([this] { return frame->m_pAlarmsDlg.isNull(); }, 60000ms);
    }
    EXPECT_TRUE(ended) << "the window ends with the session";
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The drive does not answer. The connection was closed."});
    expectIdleSession();
}

INSTANTIATE_TEST_SUITE_P(Windows, SessionWindows,
                         ::testing::Values(MaintenanceWindow{"Jog", res::ID_RUN_JOG, true},
                                           MaintenanceWindow{"Alarms", res::ID_MAINT_ALARMS, false}),
                         [](const ::testing::TestParamInfo<MaintenanceWindow>& info) {
                             return std::string(info.param.name);
                         });

// ---- going off-line, whatever the way, ends what runs

enum class OffLineWay {
    Menu,       // Communication > Off - Line
    LostDevice, // the drive's end of the line goes away
    ResetDrive, // Maintenance > Reset Drive: the drive restarts
};

enum class Running {
    Alarms,   // the alarms window reading the traceback
    Jog,      // the jog window
    Transfer, // File > Upload Project
};

struct OffLineCase
{
    const char* name;
    Running running;
    OffLineWay way;
    const char* reason; // how the one message begins
};

class SessionOffLine : public SessionDrive, public ::testing::WithParamInterface<OffLineCase>
{
protected:
    // The command that starts what the case runs.
    int startCommand() const
    {
        switch (GetParam().running) {
        case Running::Alarms:
            return res::ID_MAINT_ALARMS;
        case Running::Jog:
            return res::ID_RUN_JOG;
        case Running::Transfer:
            break;
        }
        return res::ID_FILE_UPLOAD_PROJECT;
    }
    // Once the first request of what runs reached the drive.
    bool firstRequestSent(qsizetype before)
    {
        const QString start = GetParam().running == Running::Alarms ? QStringLiteral("W008500")
                              : GetParam().running == Running::Jog
                                  ? QStringLiteral("W012000") + comm::kJogFunction
                                  : QStringLiteral("W00");
        return waitFor(
            [&] {
                const QStringList sent = requestsFrom(before);
                return std::any_of(sent.begin(), sent.end(),
                                   [&](const QString& request) { return request.startsWith(start); });
            },
            kDriveTimeout);
    }
    void goOffLine()
    {
        switch (GetParam().way) {
        case OffLineWay::Menu:
            command(res::ID_COMM_OFFLINE);
            break;
        case OffLineWay::LostDevice:
            drive->process().kill();
            break;
        case OffLineWay::ResetDrive:
            fw::interaction().answerNextMessageBox(fw::IDYES);
            command(res::ID_MAINT_RESET_DRIVE);
            break;
        }
    }
    bool runningEnded(const QPointer<QDialog>& jog)
    {
        return waitFor(
            [&] {
                return frame->m_pAlarmsDlg.isNull() && (jog.isNull() || !jog->isVisible()) &&
                       progressWindows().isEmpty() && frame->isEnabled();
            },
            kDriveTimeout);
    }
};

TEST_P(SessionOffLine, EndsWhatRunsAndClosesItsWindowWithOneMessage)
{
    const OffLineCase& c = GetParam();
    startOnLine();
    fillProgram(3);
    control("program add 44501");
    ASSERT_TRUE(lineIdle());
    const qsizetype before = requestCount();
    control("delay 200"); // what runs still waits for the drive when the session goes off-line
    const qsizetype shownBefore = fw::interaction().shownTexts().size();
    bool started = false;
    bool ended = false;
    if (c.running == Running::Jog) {
        // The jog window is modal: the session goes off-line while it is open.
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            started = firstRequestSent(before);
            if (started)
                goOffLine();
            ended = runningEnded(&dialog);
        });
    }
    if (c.running == Running::Transfer)
        fw::interaction().answerNextMessageBox(fw::IDNO); // the new project is not saved first
    command(startCommand());
    if (c.running != Running::Jog) {
        started = firstRequestSent(before);
        if (started)
            goOffLine();
        ended = runningEnded({});
    }
    ASSERT_TRUE(started);
    EXPECT_TRUE(ended) << "what ran ends with the session";
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, kDriveTimeout));

    QStringList shown = fw::interaction().shownTexts().mid(shownBefore);
    const bool asked = c.way == OffLineWay::ResetDrive || c.running == Running::Transfer;
    if (asked && !shown.isEmpty())
        shown.removeFirst(); // the question the command asked before it began
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().startsWith(QLatin1String(c.reason))) << shown.front().toStdString();
    expectIdleSession();
    if (c.way == OffLineWay::ResetDrive) {
        control("delay 0");
        ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }, kDriveTimeout))
            << "on-line again once the drive is back";
        EXPECT_TRUE(pollsResume(requestCount()));
        EXPECT_EQ(fw::interaction().shownTexts().size(), shownBefore + 2);
    } else {
        EXPECT_FALSE(frame->Session().PollTimer().isActive()) << "no polling off-line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SessionOffLine,
    ::testing::Values(OffLineCase{"MenuWhileAlarmsAreRead", Running::Alarms, OffLineWay::Menu,
                                  "The connection to the drive was closed."},
                      OffLineCase{"ResetDriveWhileAlarmsAreRead", Running::Alarms, OffLineWay::ResetDrive,
                                  "The drive is being reset."},
                      OffLineCase{"LostDeviceWhileAlarmsAreRead", Running::Alarms, OffLineWay::LostDevice,
                                  "The connection to the drive was lost."},
                      OffLineCase{"LostDeviceDuringJog", Running::Jog, OffLineWay::LostDevice,
                                  "The connection to the drive was lost."},
                      OffLineCase{"LostDeviceDuringUploadProject", Running::Transfer, OffLineWay::LostDevice,
                                  "The connection to the drive was lost."}),
    [](const ::testing::TestParamInfo<OffLineCase>& info) { return std::string(info.param.name); });

// The drive's process ends while Reset Drive waits for the drive to restart: the reconnect finds no line,
// the session stays off-line without a wait cursor or a queued request, and On - Line works with the
// next drive.
TEST_F(SessionDrive, TheDriveEndingWhileResetDriveWaitsLeavesTheSessionOffLineAndTheNextDriveWorks)
{
    startOnLine();
    ASSERT_TRUE(lineIdle());
    fw::interaction().answerNextMessageBox(fw::IDYES); // Reset Drive's question
    command(res::ID_MAINT_RESET_DRIVE);
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bResetInProgress; }, kDriveTimeout));
    const qsizetype shownBefore = fw::interaction().shownTexts().size();
    drive->process().kill();
    // The line goes with the drive: its terminal's number may be given to another test's drive at once.
    QFile::remove(drive->linkPath());
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bResetInProgress; }, kDriveTimeout));
    // The reconnect gives up: the line cannot be opened.
    EXPECT_TRUE(waitFor([this] { return !frame->Session().PollTimer().isActive(); }));
    QApplication::processEvents();
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().State().m_bConnecting);
    EXPECT_FALSE(frame->Session().PollTimer().isActive()) << "no polling off-line";
    EXPECT_TRUE(frame->Session().Engine().Queue().empty());
    EXPECT_FALSE(QApplication::overrideCursor()) << "no wait cursor";
    expectIdleSession();
    const QStringList shown = fw::interaction().shownTexts().mid(shownBefore);
    EXPECT_EQ(shown.size(), 1) << shown.join('|').toStdString();

    drive = std::make_unique<DriveProcess>(
        QStringList{"--node", "0", "--database", folder->filePath("Quintaver_300.mdb")});
    drive->closePort();
    mapCom1To(drive->linkPath());
    fw::interaction().reset();
    ASSERT_TRUE(goOnLine());
    EXPECT_TRUE(pollsResume(0));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// The connection is lost while Upload Project asks whether to save the open project: no upload begins
// against the closed connection, so no progress window waits for replies that cannot come, the main
// window stays usable and the open project stays open.
TEST_F(SessionDrive, AConnectionLostWhileUploadProjectAsksToSaveStartsNoUpload)
{
    startOnLine();
    fillProgram(2);
    bool asked = false;
    bool lost = false;
    fw::interaction().setObserver([&](const fw::ShownMessage&) {
        if (std::exchange(asked, true))
            return; // the messages after the question
        drive->process().kill();
        lost = waitFor([this] { return !frame->Session().State().m_bOnLine; }, kDriveTimeout);
    });
    fw::interaction().answerNextMessageBox(fw::IDNO); // the open project is not saved first
    command(res::ID_FILE_UPLOAD_PROJECT);
    fw::interaction().setObserver({});
    ASSERT_TRUE(lost);
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.back().startsWith("The connection to the drive was lost."))
        << shown.back().toStdString();
    EXPECT_FALSE(frame->Session().State().m_bUploadProject);
    EXPECT_EQ(program()->m_lines.size(), 2) << "the open project stays";
    EXPECT_TRUE(frame->IsModified()) << "with its changes, as they were not saved";
    expectIdleSession();
}

// The connection is lost while the alarms window asks whether to reset the multi-turn alarm: the
// question closes with the window that the connection ends, and the reset neither reaches into the ended
// window nor sends or says anything more.
TEST_F(SessionDrive, AConnectionLostWhileTheAlarmResetAsksEndsTheAlarmsWindowCleanly)
{
    startOnLine();
    control("alarm 204");
    command(res::ID_MAINT_ALARMS);
    const QPointer<CAlarmsDlg> alarms = frame->m_pAlarmsDlg.data();
    ASSERT_FALSE(alarms.isNull());
    QWidget* reset = alarms->GetDlgItem(res::IDC_ALARMS_RESET);
    ASSERT_TRUE(waitFor([&] { return reset->isEnabled(); }, kDriveTimeout));

    // Real message boxes, each with its own event loop. The drive goes while the question is open; the
    // user answers the message that says so; a question still open long after would be given up.
    QStringList shown;
    bool questionGivenUp = false;
    QElapsedTimer sinceQuestion;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!box->windowTitle().startsWith("WARNING")) {
            shown << box->text();
            userinput::click(box->buttons().constFirst());
        } else if (!sinceQuestion.isValid()) {
            shown << box->text();
            sinceQuestion.start();
            drive->process().kill();
        } else if (sinceQuestion.elapsed() > kDriveTimeout.count()) {
            questionGivenUp = true;
            box->reject();
        }
    });
    user.start(10);
    fw::interaction().setScripted(false);
    userinput::click(reset);
    fw::interaction().setScripted(true);
    user.stop();

    EXPECT_FALSE(questionGivenUp) << "the question ends with the window";
    EXPECT_TRUE(alarms.isNull()) << "the window ends with the connection";
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.front().contains("Multiple-Trun limit")) << shown.front().toStdString();
    EXPECT_TRUE(shown.back().startsWith("The connection to the drive was lost."))
        << shown.back().toStdString();
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    expectIdleSession();
}

// The connection is lost while a maintenance command asks before it resets the drive, and the user then
// answers Yes: nothing is queued for the closed line and nothing is left waiting, so the new connection
// neither resets the drive nor sets its encoder up, and says nothing more than that the line was lost.
struct QuestionCase
{
    const char* name;
    int command;
    int questions;  // the questions the command asks, each answered Yes
    int lostAtShow; // the message box (counted from 0) during which the drive goes
};

class SessionDriveQuestion : public SessionDrive, public ::testing::WithParamInterface<QuestionCase>
{};

TEST_P(SessionDriveQuestion, AYesAfterTheLineWasLostSendsNothingNowOrOnTheNextConnection)
{
    startOnLine();
    int shows = 0;
    bool lost = false;
    fw::interaction().setObserver([&](const fw::ShownMessage&) {
        if (shows++ != GetParam().lostAtShow)
            return;
        drive->process().kill();
        lost = waitFor([this] { return !frame->Session().State().m_bOnLine; }, kDriveTimeout);
    });
    command(GetParam().command); // every question answered Yes
    fw::interaction().setObserver({});
    ASSERT_TRUE(lost);
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), GetParam().questions + 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.at(GetParam().lostAtShow + 1).startsWith("The connection to the drive was lost."))
        << shown.join('|').toStdString();
    EXPECT_TRUE(frame->Session().Engine().Queue().empty()) << "nothing waits for the closed line";
    expectIdleSession();

    drive = std::make_unique<DriveProcess>(QStringList{"--node", "0"});
    drive->closePort();
    mapCom1To(drive->linkPath());
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(pollsResume(0));
    const QStringList requests = requestsFrom(0);
    // Neither the set-up's read of its setting nor a write of a drive function.
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const QString& r) {
        return r.startsWith("W000002") || r.startsWith("W012000");
    })) << requests.join(' ').toStdString();
    EXPECT_EQ(dumped("drive.restarts"), "0");
    EXPECT_EQ(dumped("encoder.setups"), "0");
    expectIdleSession();
}

INSTANTIATE_TEST_SUITE_P(
    Questions, SessionDriveQuestion,
    ::testing::Values(QuestionCase{"ResetDrive", res::ID_MAINT_RESET_DRIVE, 1, 0},
                      QuestionCase{"EncoderWarning", res::ID_MAINT_ABSOLUTE_ENCODER, 2, 0},
                      QuestionCase{"EncoderCaution", res::ID_MAINT_ABSOLUTE_ENCODER, 2, 1}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

TEST_F(SessionDrive, OnLineWithAWrongAxisAddressSaysThatTheDriveDoesNotAnswer)
{
    setIni("AxisAddress", "3");
    startWith({});
    command(res::ID_COMM_ONLINE);
    ASSERT_TRUE(messageShown("The drive does not answer."))
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_FALSE(frame->Session().State().m_bOnLine);
    EXPECT_FALSE(frame->Session().State().m_bConnecting) << "the wait cursor ends";
    const QStringList requests = requestsFrom(0);
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(
        std::all_of(requests.begin(), requests.end(), [](const QString& r) { return r.at(1) == u'3'; }));
}

// ---- Cancel and store states

TEST_F(SessionDrive, CancelDropsWhatTheCamDownloadQueuedBeforeTheMainWindowTakesCommands)
{
    startOnLine();
    addProfile(1, {{120, 5, 240}}); // 24 point steps each: six requests of four
    addProfile(2, {{120, 5, 120}});
    control("delay 150");
    command(res::ID_FILE_DOWNLOAD_CAM);
    const comm::TerminalEngine& engine = frame->Session().Engine();
    ASSERT_TRUE(
        waitFor([&] { return receivedCommands("7E").size() >= 1 && !engine.LineIdle(); }, kDriveTimeout));
    const QList<CTransferProgressDlg*> windows = progressWindows();
    ASSERT_EQ(windows.size(), 1);
    const QString onTheLine = engine.RequestInFlight().chopped(3); // its checksum and CR
    userinput::click(windows.front()->GetDlgItem(fw::IDCANCEL));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(engine.IsWaiting([](const TerminalRequest& r) { return r.tag == comm::kCamTag; }))
        << "nothing of the cancelled download waits when the main window is enabled again";

    // Started again at once, while the cancelled download's last request is still on the line: after it
    // the drive sees the new download whole and nothing more of the old one.
    command(res::ID_FILE_DOWNLOAD_CAM);
    control("delay 0");
    ASSERT_TRUE(waitForTransferEnd());
    ASSERT_TRUE(waitForStored());
    const QStringList requests = requestsFrom(0);
    const QRegularExpression camStart(QStringLiteral("N\\w{4}7B"));
    const qsizetype restart = requests.lastIndexOf(camStart);
    const qsizetype cancelled = requests.lastIndexOf(onTheLine, restart);
    ASSERT_GT(restart, cancelled);
    ASSERT_GE(cancelled, 0);
    EXPECT_EQ(restart, cancelled + 1) << "between the old download's last request and the new one: "
                                      << requests.mid(cancelled, restart - cancelled).join(' ').toStdString();
    EXPECT_EQ(requests.mid(restart).filter(camStart).size(), 1);
    EXPECT_EQ(dumped("cam.profiles"), "1,2");
    expectIdleSession();
    EXPECT_TRUE(pollsResume(requestCount()));
}

TEST_F(SessionDrive, AStoreStateB4DuringATransferLeavesItsWindowAndTheUploadFollowsIt)
{
    startOnLine();
    ASSERT_NE(frame->m_pParametersFrame, nullptr);
    const comm::TerminalEngine& engine = frame->Session().Engine();
    ASSERT_TRUE(lineIdle());
    control("store B4");  // the next status poll's answer
    control("delay 400"); // which comes once the download has begun
    const qsizetype before = requestCount();
    ASSERT_TRUE(waitFor([&] {
        const QStringList sent = requestsFrom(before);
        return std::any_of(sent.begin(), sent.end(), isPoll) && !engine.LineIdle();
    }));
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(waitFor([this] { return storeStatesSent().contains("B4"); }, kDriveTimeout));
    EXPECT_EQ(progressWindows().size(), 1) << "the download keeps its window";
    EXPECT_EQ(frame->Session().State().m_nRequestTag, comm::kUnlockTag) << "and its tag";
    control("delay 0");
    // The download ends with the lock write; then the parameters are read back.
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList sent = requestsFrom(before);
            const qsizetype lock = sent.indexOf("W0120049999");
            return lock >= 0 &&
                   std::any_of(sent.begin() + lock, sent.end(),
                               [](const QString& r) { return r.startsWith("W00"); }) &&
                   progressWindows().isEmpty() && frame->isEnabled() && engine.Queue().empty();
        },
        60000ms));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    expectIdleSession();
    EXPECT_TRUE(pollsResume(requestCount()));
}

// ---- the line

TEST_F(SessionDrive, ABurstOfNoiseBeforeAReplyIsTakenInStride)
{
    startOnLine();
    const qsizetype before = requestCount();
    control("noise 60000"); // reply letters among digits, up to the most the line keeps without a CR
    // The poll behind the noise is answered, and polling goes on within the drive's own pace.
    EXPECT_TRUE(pollsResume(before, 5));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

} // namespace
