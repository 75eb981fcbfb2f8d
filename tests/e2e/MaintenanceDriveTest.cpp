// The maintenance windows against the simulated drive: alarms with their reset, the reset to default
// parameters with its window, jogging while a button is held, the system information and the password;
// each shows its texts whole.
#include "OnlineDriveFixture.h"

#include "comm/AbsoluteEncoderSetup.h"
#include "comm/AlarmsDlg.h"
#include "comm/InfoDlg.h"
#include "comm/JogDlg.h"
#include "comm/PasswordDlg.h"
#include "comm/SystemInfoDlg.h"
#include "comm/TerminalDlg.h"
#include "controls/VSFlexGrid.h"
#include "support/TextFits.h"
#include "support/UserInput.h"
#include "support/WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

using namespace Qt::StringLiterals;

constexpr int kServoOnBit = 1 << 2; // of the drive's status word

class MaintenanceDrive : public OnlineDrive
{
protected:
    void startOnLine(QStringList driveArguments = {})
    {
        startWith(std::move(driveArguments));
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        fw::interaction().reset();
    }
    int requestCount() const { return int(ReceivedRequests(drive->transcript()).size()); }
    // Maintenance > Alarms, once the window shows the drive's current alarm as one that Reset takes; null
    // (and a failure) otherwise.
    QPointer<CAlarmsDlg> openAlarmsWithAResettableAlarm()
    {
        command(res::ID_MAINT_ALARMS);
        const QPointer<CAlarmsDlg> alarms = frame->m_pAlarmsDlg.data();
        const auto resettable = [&] {
            return !alarms.isNull() && alarms->GetDlgItem(res::IDC_ALARMS_RESET)->isEnabled();
        };
        if (!waitFor(resettable)) {
            ADD_FAILURE() << "the alarms window did not show a resettable alarm";
            return nullptr;
        }
        return alarms;
    }

    // The requests received after the first n, with the times they came.
    struct Received
    {
        QString request;
        QTime time;
    };
    QList<Received> receivedAfter(int n) const
    {
        const QStringList transcript = drive->transcript();
        const QStringList requests = ReceivedRequests(transcript);
        const QList<QTime> times = ReceivedTimes(transcript);
        QList<Received> received;
        for (int i = n; i < requests.size(); ++i)
            received.push_back({requests[i], times[i]});
        return received;
    }
    static int indexOf(const QList<Received>& received, const QString& request, int from = 0)
    {
        for (int i = from; i < received.size(); ++i)
            if (received[i].request == request)
                return i;
        return -1;
    }
    // As a loaded machine may have it: from the moment the program has sent the write until the drive's
    // echo has come and the program's poll tick is due, nothing of the program's event loop runs, so that
    // it takes the echo and the tick in one turn. False when the write or its echo did not come.
    bool busyFromWriteUntilEchoAndPollTick(const QString& write)
    {
        const comm::TerminalEngine& engine = frame->Session().Engine();
        if (!waitFor([&] { return !engine.LineIdle() && engine.RequestInFlight().startsWith(write); }))
            return false;
        const QTimer& poll = frame->Session().PollTimer();
        QElapsedTimer busy;
        busy.start();
        while (!(echoSent(write) && poll.remainingTime() == 0)) {
            if (busy.elapsed() > kGiveUpDeadline.count())
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }
    bool echoSent(const QString& write) const
    {
        const QStringList transcript = drive->transcript();
        return std::any_of(transcript.begin(), transcript.end(), [&](const QString& line) {
            const QStringList parts = line.split(u' ');
            return parts.size() >= 3 && parts[1] == u"TX" && parts[2].startsWith(write);
        });
    }
    // An "N" request of the request-outstanding mode as the drive receives it.
    static QString outstandingRequest(int command)
    {
        comm::CommandRequest request;
        request.workMode = 6;
        request.command = command;
        request.data = QStringLiteral("00000000");
        return comm::BuildCommandRequest(0, request).chopped(3);
    }
    static void mouse(QWidget* button, QEvent::Type type)
    {
        QMouseEvent event(type, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    // Once the jog window knows the speed: the servo on through its button, then the button pressed.
    // Returns the number of requests the drive had received before the press.
    int pressWithServoOn(CJogDlg& jog, QWidget* button)
    {
        servoOnOnceSpeedKnown(jog);
        const int before = requestCount();
        mouse(button, QEvent::MouseButtonPress);
        return before;
    }
    // Once the jog window knows the speed: the servo on through its button, and the line idle (a move
    // goes out at its press).
    void servoOnOnceSpeedKnown(CJogDlg& jog)
    {
        waitFor([&] { return jog.SpeedKnown(); });
        jog.GetDlgItemAs<QPushButton>(res::IDC_JOG_SERVO_ON)->click();
        waitFor([&] { return drive->dumped("status").toInt(nullptr, 16) & kServoOnBit; });
        lineIdle();
    }
    // The times at which the drive received the move after the first n requests.
    QList<QTime> movesAfter(int n, const QString& move) const
    {
        QList<QTime> moves;
        for (const Received& request : receivedAfter(n))
            if (request.request == move)
                moves << request.time;
        return moves;
    }
};

// While a jog button is held the program renews the move every repeat, before the drive's watchdog
// stops it; for the press and a few renewals that is this long, with room for a loaded machine.
constexpr std::chrono::milliseconds kRenewalsDeadline{3 * 3 * CJogDlg::kRepeatMs};

TEST_F(MaintenanceDrive, AnOptionBoardAlarmIsResetAndTheWindowReadsAgainTwoSecondsLater)
{
    startOnLine();
    control("alarm 231");
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bAlarm; }));
    command(res::ID_MAINT_ALARMS);
    CAlarmsDlg* alarms = frame->m_pAlarmsDlg;
    ASSERT_NE(alarms, nullptr);
    command(res::ID_MAINT_ALARMS);
    EXPECT_EQ(frame->m_pAlarmsDlg, alarms) << "a second choice leaves the open window";
    auto* reset = alarms->GetDlgItemAs<QPushButton>(res::IDC_ALARMS_RESET);
    ASSERT_TRUE(waitFor([&] { return reset->isEnabled(); }));
    EXPECT_EQ(alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT), "A.E7 Option board not detected");

    const int before = requestCount();
    userinput::click(reset);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << "nothing is said before the drive took the reset";
    // A poll tick that comes with an echo does not get in before the next step.
    ASSERT_TRUE(busyFromWriteUntilEchoAndPollTick("W0120001014"));
    ASSERT_TRUE(busyFromWriteUntilEchoAndPollTick("W0120010001"));
    ASSERT_TRUE(waitFor([] { return !fw::interaction().shownTexts().isEmpty(); }));
    EXPECT_EQ(
        fw::interaction().shownTexts(),
        QStringList{"The alarm reset becomes active only after drive has been turned OFF and then ON."});
    ASSERT_TRUE(waitFor([&] { return alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT) == "Normal"; }));
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(alarms->Grid().GetCellText(1, 1), "A.E7 Option board not detected") << "into the traceback";

    const QList<Received> received = receivedAfter(before);
    QString seen; // what the drive received, for a failure's message
    for (const Received& request : received)
        seen += request.time.toString("HH:mm:ss.zzz") + " " + request.request + "\n";
    const int function = indexOf(received, "W0120001014");
    const int execute = indexOf(received, "W0120010001", function);
    ASSERT_GE(function, 0) << seen.toStdString();
    ASSERT_EQ(execute, function + 1) << "the function, then its execute\n" << seen.toStdString();
    ASSERT_LT(execute + 1, received.size()) << seen.toStdString();
    // The drive carries the function out: nothing reaches it for two seconds. Then the window reads the
    // alarms again, in order; a poll may come between the reads, which the window does not mind.
    EXPECT_GE(received[execute].time.msecsTo(received[execute + 1].time), 2000) << seen.toStdString();
    QStringList reads;
    for (const Received& request : received.mid(execute + 1))
        if (request.request.startsWith("W0085"))
            reads << request.request;
    QStringList expectedReads;
    for (int reg = 0x8500; reg <= 0x850A; ++reg)
        expectedReads << readRequest(QString::number(reg, 16).toUpper());
    EXPECT_EQ(reads, expectedReads) << seen.toStdString();

    alarms->OnOK();
    EXPECT_EQ(frame->m_pAlarmsDlg, nullptr);
}

// Reset or Clear when the drive refuses one of its writes: nothing more is written (an execute would
// carry out whatever function the drive still holds), the drive's error is shown and no success, the
// window reads the alarms again and shows what the drive holds, and polling goes on.
struct RefusedFunctionCase
{
    const char* name;
    int button;
    int current;                 // the current alarm; the other one of 204 and 231 is in the traceback
    const char* refusedRegister; // the register whose next write the drive refuses
    QStringList writes;          // what the drive receives, the refused write last
};

class MaintenanceDriveRefusedFunction : public MaintenanceDrive,
                                        public ::testing::WithParamInterface<RefusedFunctionCase>
{};

TEST_P(MaintenanceDriveRefusedFunction, StopsAtTheRefusedWriteShowsTheErrorAndReadsTheAlarmsAgain)
{
    const RefusedFunctionCase& c = GetParam();
    const int other = c.current == 204 ? 231 : 204;
    startOnLine();
    control(QStringLiteral("alarm %1").arg(other));
    control(QStringLiteral("alarm %1").arg(c.current));
    const QPointer<CAlarmsDlg> alarms = openAlarmsWithAResettableAlarm();
    ASSERT_FALSE(alarms.isNull());
    auto* reset = alarms->GetDlgItemAs<QPushButton>(res::IDC_ALARMS_RESET);
    const QString currentText = alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT);
    const QString tracebackText = alarms->Grid().GetCellText(1, 1);
    ASSERT_FALSE(currentText.isEmpty());

    control(QStringLiteral("alarm refuse %1 6").arg(QLatin1String(c.refusedRegister)));
    if (c.current == 204 && c.button == res::IDC_ALARMS_RESET)
        fw::interaction().answerNextMessageBox(fw::IDYES);
    const int before = requestCount();
    userinput::click(alarms->GetDlgItem(c.button));
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    const QString lastRead = readRequest("850A");
    ASSERT_TRUE(waitFor([&] { return indexOf(receivedAfter(before), lastRead) >= 0; }));
    ASSERT_TRUE(pollsGoBy(requestCount(), 3)) << "polling goes on";

    const QList<Received> received = receivedAfter(before);
    QStringList writes;
    for (const Received& request : received)
        if (request.request.startsWith("W01"))
            writes << request.request;
    EXPECT_EQ(writes, c.writes) << "nothing is written after the refused write";
    const int refused = indexOf(received, c.writes.last());
    const int firstRead = indexOf(received, readRequest("8500"));
    EXPECT_GT(firstRead, refused) << "the alarms are read again after the refusal";
    EXPECT_EQ(indexOf(received, lastRead, firstRead), firstRead + 10);

    EXPECT_TRUE(frame->m_infoMessages.Windows().front()->Text().contains("Error 278"))
        << frame->m_infoMessages.Windows().front()->Text().toStdString();
    const QStringList shown = fw::interaction().shownTexts();
    EXPECT_FALSE(
        shown.contains("The alarm reset becomes active only after drive has been turned OFF and then ON."));
    EXPECT_EQ(shown.size(), c.current == 204 && c.button == res::IDC_ALARMS_RESET ? 1 : 0)
        << shown.join('|').toStdString();

    EXPECT_EQ(drive->dumped("alarm.current"), QString::number(c.current));
    EXPECT_EQ(drive->dumped("alarm.traceback").section(' ', 0, 0), QString::number(other));
    ASSERT_FALSE(alarms.isNull());
    EXPECT_EQ(alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT), currentText);
    EXPECT_EQ(alarms->Grid().GetCellText(1, 1), tracebackText);
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_TRUE(alarms->GetDlgItem(res::IDC_ALARMS_CLEAR)->isEnabled());
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_FALSE(QApplication::overrideCursor()) << "no wait cursor stays";
}

INSTANTIATE_TEST_SUITE_P(
    Functions, MaintenanceDriveRefusedFunction,
    ::testing::Values(
        RefusedFunctionCase{"ResetOptionBoardFunction", res::IDC_ALARMS_RESET, 231, "2000", {"W0120001014"}},
        RefusedFunctionCase{
            "ResetOptionBoardExecute", res::IDC_ALARMS_RESET, 231, "2001", {"W0120001014", "W0120010001"}},
        RefusedFunctionCase{"ResetMultiTurnFunction", res::IDC_ALARMS_RESET, 204, "2000", {"W0120001013"}},
        RefusedFunctionCase{
            "ResetMultiTurnArm", res::IDC_ALARMS_RESET, 204, "2001", {"W0120001013", "W0120010002"}},
        RefusedFunctionCase{"ClearFunction", res::IDC_ALARMS_CLEAR, 231, "2000", {"W0120001006"}},
        RefusedFunctionCase{
            "ClearExecute", res::IDC_ALARMS_CLEAR, 231, "2001", {"W0120001006", "W0120010001"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaintenanceDrive, ARefusedReadOfTheCurrentAlarmLeavesTheWindowShowingTheAlarm)
{
    startOnLine();
    control("alarm 231");
    const QPointer<CAlarmsDlg> alarms = openAlarmsWithAResettableAlarm();
    ASSERT_FALSE(alarms.isNull());
    QWidget* reset = alarms->GetDlgItem(res::IDC_ALARMS_RESET);
    const QString shownAlarm = alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT);

    control("alarm refuse 850A 3");
    userinput::click(alarms->GetDlgItem(res::IDC_ALARMS_REFRESH));
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT), shownAlarm);
    EXPECT_TRUE(reset->isEnabled());
}

// The connection ends while the drive carries out the reset: the wait ends with it, and so does the window.
TEST_F(MaintenanceDrive, TheConnectionEndingWhileTheResetIsCarriedOutLeavesNoWaitCursorAndNoWindow)
{
    startOnLine();
    control("alarm 231");
    const QPointer<CAlarmsDlg> alarms = openAlarmsWithAResettableAlarm();
    ASSERT_FALSE(alarms.isNull());
    QWidget* reset = alarms->GetDlgItem(res::IDC_ALARMS_RESET);
    const int before = requestCount();
    userinput::click(reset);
    ASSERT_TRUE(waitFor([this] { return frame->Session().Engine().IsHolding(); }));
    EXPECT_TRUE(QApplication::overrideCursor()) << "the wait cursor stands while the drive works";
    const QList<Received> received = receivedAfter(before);
    drive->process().kill();
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
    EXPECT_TRUE(waitFor([&] { return alarms.isNull(); })) << "the window ends with the connection";
    EXPECT_FALSE(QApplication::overrideCursor());
    const int function = indexOf(received, "W0120001014");
    ASSERT_GE(function, 0);
    EXPECT_EQ(indexOf(received, "W0120010001"), function + 1) << "the execute went";
    const QStringList shown = fw::interaction().shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_EQ(shown.front(),
              "The alarm reset becomes active only after drive has been turned OFF and then ON.");
    EXPECT_TRUE(shown.back().startsWith("The connection to the drive was lost."))
        << shown.back().toStdString();
}

TEST_F(MaintenanceDrive, ResetToDefaultsIsRefusedWithTheServoOnAndOtherwiseWaitsTenSecondsForTheDrive)
{
    startOnLine();
    control("status servo on");
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bServoOn; }));
    int before = requestCount();
    command(res::ID_MAINT_RESET_DEFAULTS);
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(fw::interaction().shownTexts().constFirst().startsWith("The servo is currently ON."));
    ASSERT_TRUE(pollsGoBy(before, 3));
    for (const Received& request : receivedAfter(before))
        EXPECT_FALSE(request.request.startsWith("W01")) << request.request.toStdString();

    control("status servo off");
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bServoOn; }));
    bool windowShown = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        windowShown = dialog.windowTitle() == "Reset to default parameters";
        waitFor([&] { return !dialog.isVisible(); }, 15000ms);
    });
    before = requestCount();
    command(res::ID_MAINT_RESET_DEFAULTS);
    ASSERT_TRUE(waitFor([&] { return windowShown && frame->m_pResetToDefaultDlg == nullptr; }, 20000ms));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    const QString statusRequest = outstandingRequest(86);
    ASSERT_TRUE(waitFor([&] { return indexOf(receivedAfter(before), statusRequest) >= 0; }));

    const QList<Received> received = receivedAfter(before);
    const int function = indexOf(received, "W0120009439");
    const int execute = indexOf(received, "W0120010001", function);
    const int status = indexOf(received, statusRequest, execute);
    ASSERT_GE(function, 0);
    ASSERT_EQ(execute, function + 1);
    ASSERT_EQ(status, execute + 1) << "nothing is sent while the drive resets";
    EXPECT_GE(received[execute].time.msecsTo(received[status].time), 10000);
    EXPECT_EQ(drive->dumped("defaults.resets"), "1");
}

// Reset to default parameters refused at its function write or at its execute: nothing more is written,
// no window waits for a reset that does not come, the drive's error is shown, polling goes on, and the
// command given again resets the drive.
struct RefusedDefaultsCase
{
    const char* name;
    const char* refusal;
    QStringList writes; // what the drive receives, the refused write last
    const char* told;
};

class MaintenanceDriveRefusedDefaults : public MaintenanceDrive,
                                        public ::testing::WithParamInterface<RefusedDefaultsCase>
{};

TEST_P(MaintenanceDriveRefusedDefaults, EndsTheResetAndTheNextOneRuns)
{
    const RefusedDefaultsCase& c = GetParam();
    startOnLine();
    control(QString::fromLatin1(c.refusal));
    bool windowShown = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        windowShown = true;
        waitFor([&] { return !dialog.isVisible(); }, 15000ms);
    });
    const int before = requestCount();
    command(res::ID_MAINT_RESET_DEFAULTS);
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    ASSERT_TRUE(pollsGoBy(requestCount(), 3)) << "polling goes on";
    EXPECT_EQ(frame->m_infoMessages.Windows().front()->Text(), QLatin1String(c.told));
    QStringList writes;
    for (const Received& request : receivedAfter(before))
        if (request.request.startsWith("W01"))
            writes << request.request;
    EXPECT_EQ(writes, c.writes) << "nothing is written after the refused write";
    EXPECT_FALSE(windowShown) << "no window waits for the drive";
    EXPECT_EQ(drive->dumped("defaults.resets"), "0");
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();

    command(res::ID_MAINT_RESET_DEFAULTS);
    ASSERT_TRUE(waitFor([&] { return windowShown && frame->m_pResetToDefaultDlg == nullptr; }, 20000ms));
    EXPECT_EQ(drive->dumped("defaults.resets"), "1");
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "no error the second time";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, MaintenanceDriveRefusedDefaults,
    ::testing::Values(RefusedDefaultsCase{"Function",
                                          "alarm refuse 2000 6",
                                          {"W0120009439"},
                                          "Error 278 - Write failed: drive busy storing parameters"},
                      RefusedDefaultsCase{"Execute",
                                          "alarm refuse 2001 8",
                                          {"W0120009439", "W0120010001"},
                                          "Error 280 - Write refused while the servo is on"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the absolute-encoder set-up ended partway

// The drive refuses a step of the set-up, or falls silent from it: nothing more of the chain is written
// (an execute would carry out whatever function the drive still holds), and the user is told what the
// drive has done: Pn002 written, the drive reset, the encoder set up, and what it may have done of the
// step it left unanswered. A refusal leaves the session on-line and polling; silence ends the connection
// with one message.
struct EncoderStepCase
{
    const char* name;
    int waitsBefore;    // the set-up's waits after an execute that have begun when the drive's fault is set
    const char* fault;  // the drive's fault for the step
    bool refused;       // the drive refuses the step; otherwise it answers nothing from it on
    QStringList writes; // the chain's writes the drive receives (register and data), the faulty one last
    QStringList told;   // what the message says of the drive after "not completed"
    const char* restarts;
    const char* setups;
};

using Setup = comm::AbsoluteEncoderSetup;

class MaintenanceDriveEncoder : public MaintenanceDrive
{
protected:
    // On-line with a drive whose register 0002 holds 1234h: the chain writes 1034h back.
    void startOnLineWithSetting()
    {
        startWith({}, "0002=1234\n");
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return requestCount() >= 7; }));
        fw::interaction().reset();
    }
    // The chain's writes received after the first n requests, a re-sent one once.
    QStringList chainWritesAfter(int n) const
    {
        QStringList writes;
        for (const Received& request : receivedAfter(n)) {
            const QString write = request.request.mid(3);
            if (request.request.startsWith("W01") && (writes.isEmpty() || writes.last() != write))
                writes << write;
        }
        return writes;
    }
    static bool toldNotCompleted(const QString& text) { return text.contains(Setup::kNotCompletedText); }
};

class MaintenanceDriveEncoderStep : public MaintenanceDriveEncoder,
                                    public ::testing::WithParamInterface<EncoderStepCase>
{};

TEST_P(MaintenanceDriveEncoderStep, TheUserIsToldWhatTheDriveHasDone)
{
    const EncoderStepCase& c = GetParam();
    startOnLineWithSetting();
    comm::TerminalEngine& engine = frame->Session().Engine();
    int waits = 0;
    QObject counting;
    QObject::connect(&engine, &comm::TerminalEngine::holdChanged, &counting,
                     [&waits](bool holding) { waits += holding; });
    if (c.waitsBefore == 0)
        control(QLatin1String(c.fault));
    const int before = requestCount();
    fw::interaction().answerNextMessageBox(fw::IDYES); // WARNING
    fw::interaction().answerNextMessageBox(fw::IDYES); // CAUTION
    command(res::ID_MAINT_ABSOLUTE_ENCODER);
    const auto chainDeadline = kGiveUpDeadline + 2 * std::chrono::milliseconds(Setup::kExecuteWaitMs);
    if (c.waitsBefore > 0) {
        ASSERT_TRUE(waitFor([&] { return waits == c.waitsBefore && engine.IsHolding(); }, chainDeadline));
        control(QLatin1String(c.fault));
    }
    const auto told = [] {
        const QStringList shown = fw::interaction().shownTexts();
        return std::any_of(shown.begin(), shown.end(), toldNotCompleted);
    };
    ASSERT_TRUE(waitFor(told, chainDeadline)) << fw::interaction().shownTexts().join('|').toStdString();
    const QString message = fw::interaction().shownTexts().last();
    const QString expected = Setup::kNotCompletedText + "\n" + c.told.join('\n');
    if (c.refused) {
        EXPECT_EQ(message, expected);
        EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";
        ASSERT_TRUE(pollsGoBy(requestCount(), 3)) << "polling goes on";
        EXPECT_TRUE(frame->Session().State().m_bOnLine);
    } else {
        ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }));
        EXPECT_TRUE(message.startsWith("The drive does not answer. The connection was closed.\n"))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith("\n" + expected)) << message.toStdString();
        EXPECT_FALSE(frame->Session().PollTimer().isActive());
        control("drop 0");
    }
    EXPECT_EQ(fw::interaction().shownTexts().size(), 3) << "the two questions and one message";
    EXPECT_EQ(chainWritesAfter(before), c.writes) << "nothing is written after the faulty step";
    EXPECT_EQ(drive->dumped("drive.restarts"), QLatin1String(c.restarts));
    EXPECT_EQ(drive->dumped("encoder.setups"), QLatin1String(c.setups));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    const auto& queue = engine.Queue();
    EXPECT_TRUE(std::none_of(queue.begin(), queue.end(), [](const TerminalRequest& request) {
        return request.text.startsWith("W01");
    })) << "nothing of the chain waits";
    EXPECT_FALSE(engine.IsHolding());
    EXPECT_FALSE(QApplication::overrideCursor()) << "no wait cursor stays";
}

const QStringList kChain = {"00021034", "20000737", "20010001", "20009670",
                            "20010002", "20010001", "20000737", "20010001"};

INSTANTIATE_TEST_SUITE_P(
    Steps, MaintenanceDriveEncoderStep,
    ::testing::Values(
        EncoderStepCase{
            "SettingRead", 0, "alarm refuse 0002 6", true, {}, {Setup::kNothingChangedText}, "0", "0"},
        EncoderStepCase{"SettingWrite",
                        0,
                        "alarm refuse 0002 6 1034",
                        true,
                        kChain.mid(0, 1),
                        {Setup::kNothingChangedText},
                        "0",
                        "0"},
        EncoderStepCase{"ResetFunction",
                        0,
                        "alarm refuse 2000 6 0737",
                        true,
                        kChain.mid(0, 2),
                        {Setup::kSettingWrittenText},
                        "0",
                        "0"},
        EncoderStepCase{"ResetExecute",
                        0,
                        "alarm refuse 2001 6 0001",
                        true,
                        kChain.mid(0, 3),
                        {Setup::kSettingWrittenText},
                        "0",
                        "0"},
        EncoderStepCase{"EncoderFunction",
                        1,
                        "alarm refuse 2000 6 9670",
                        true,
                        kChain.mid(0, 4),
                        {Setup::kDriveResetText},
                        "1",
                        "0"},
        EncoderStepCase{"EncoderArm",
                        1,
                        "alarm refuse 2001 6 0002",
                        true,
                        kChain.mid(0, 5),
                        {Setup::kDriveResetText},
                        "1",
                        "0"},
        EncoderStepCase{"EncoderExecute",
                        1,
                        "alarm refuse 2001 8 0001",
                        true,
                        kChain.mid(0, 6),
                        {Setup::kDriveResetText},
                        "1",
                        "0"},
        EncoderStepCase{"FinalResetFunction",
                        2,
                        "alarm refuse 2000 6 0737",
                        true,
                        kChain.mid(0, 7),
                        {Setup::kEncoderSetText},
                        "1",
                        "1"},
        EncoderStepCase{"FinalResetExecute",
                        2,
                        "alarm refuse 2001 6 0001",
                        true,
                        kChain,
                        {Setup::kEncoderSetText},
                        "1",
                        "1"},
        EncoderStepCase{"SilentAtResetExecute",
                        0,
                        "drop from W 2001 0001",
                        false,
                        kChain.mid(0, 3),
                        {Setup::kSettingWrittenText, Setup::kResetUnknownText},
                        "0",
                        "0"},
        EncoderStepCase{"SilentAtEncoderExecute",
                        1,
                        "drop from W 2001 0001",
                        false,
                        kChain.mid(0, 6),
                        {Setup::kDriveResetText, Setup::kEncoderUnknownText},
                        "1",
                        "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// While a set-up runs (here in the drive's time after its first execute) Maintenance > Absolute Encoder
// Setting is disabled and reached by no other way: no question, one chain reaches the drive. Once the
// drive is back from its reset, the command is offered again.
TEST_F(MaintenanceDriveEncoder, ASecondSetupIsNotStartedWhileOneRuns)
{
    startOnLineWithSetting();
    frame->Session().m_nResetReconnectMs = 300;
    comm::TerminalEngine& engine = frame->Session().Engine();
    int waits = 0;
    QObject counting;
    QObject::connect(&engine, &comm::TerminalEngine::holdChanged, &counting,
                     [&waits](bool holding) { waits += holding; });
    const int before = requestCount();
    fw::interaction().answerNextMessageBox(fw::IDYES); // WARNING
    fw::interaction().answerNextMessageBox(fw::IDYES); // CAUTION
    command(res::ID_MAINT_ABSOLUTE_ENCODER);
    const auto chainDeadline = kGiveUpDeadline + 2 * std::chrono::milliseconds(Setup::kExecuteWaitMs);
    ASSERT_TRUE(waitFor([&] { return waits == 1 && engine.IsHolding(); }, chainDeadline));

    fw::CommandRouter& router = frame->commandRouter();
    router.UpdateAllCommands();
    EXPECT_FALSE(router.action(res::ID_MAINT_ABSOLUTE_ENCODER)->isEnabled());
    EXPECT_FALSE(router.Execute(res::ID_MAINT_ABSOLUTE_ENCODER));
    EXPECT_EQ(fw::interaction().shownTexts().size(), 2) << "the first set-up's two questions only";

    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, chainDeadline))
        << "the drive's reset at the end";
    ASSERT_TRUE(waitFor([this] { return frame->Session().State().m_bOnLine; }));
    EXPECT_EQ(chainWritesAfter(before), kChain);
    const QStringList requests = ReceivedRequests(drive->transcript()).mid(before);
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const QString& request) { return request.startsWith("W000002"); }),
              1)
        << "one read of the setting";
    EXPECT_EQ(drive->dumped("encoder.setups"), "1");
    router.UpdateAllCommands();
    EXPECT_TRUE(router.action(res::ID_MAINT_ABSOLUTE_ENCODER)->isEnabled());
}

TEST_F(MaintenanceDrive, HoldingForwardRenewsTheMoveEveryRepeatAndTheReleaseStopsIt)
{
    startOnLine();
    int pressed = 0;
    QString motionWhileHeld;
    bool renewed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& jog = dynamic_cast<CJogDlg&>(dialog);
        pressed = pressWithServoOn(jog, jog.ForwardButton());
        // Held until the drive has had the move and two renewals.
        renewed = waitFor([&] { return movesAfter(pressed, "W0120010002").size() >= 3; }, kRenewalsDeadline);
        motionWhileHeld = drive->dumped("jog.motion");
        mouse(jog.ForwardButton(), QEvent::MouseButtonRelease);
        jog.reject();
    });
    command(res::ID_RUN_JOG);
    EXPECT_EQ(frame->m_pJogDlg, nullptr);
    ASSERT_TRUE(renewed);
    EXPECT_EQ(motionWhileHeld, "forward");
    EXPECT_EQ(drive->dumped("jog.lapses"), "0")
        << "each renewal came before the drive's watchdog stopped the move";
    // The close leaves jog mode after the stop.
    ASSERT_TRUE(waitFor([&] { return indexOf(receivedAfter(pressed), "W0120000000") >= 0; }));

    const QList<Received> received = receivedAfter(pressed);
    const QList<QTime> moves = movesAfter(pressed, "W0120010002");
    ASSERT_GE(moves.size(), 3);
    // The renewals follow the repeat, not every poll: two of them take at least one repeat.
    EXPECT_GE(moves.first().msecsTo(moves.last()), CJogDlg::kRepeatMs);
    const int stop = indexOf(received, "W0120010000");
    ASSERT_GE(stop, 0);
    EXPECT_EQ(indexOf(received, "W0120010002", stop), -1) << "no renewal after the stop";
    EXPECT_GT(indexOf(received, "W0120000000", stop), stop) << "closing leaves jog mode";
    EXPECT_EQ(drive->dumped("jog.motion"), "stop");
    EXPECT_EQ(drive->dumped("jog.mode"), "0");
}

TEST_F(MaintenanceDrive, DeactivatingTheWindowDuringAHoldStopsTheMotor)
{
    startOnLine();
    QString motionBefore;
    QString motionAfter;
    int pressed = 0;
    int deactivated = 0;
    bool quiet = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& jog = dynamic_cast<CJogDlg&>(dialog);
        pressed = pressWithServoOn(jog, jog.ReverseButton());
        waitFor([&] { return drive->dumped("jog.motion") == "reverse"; });
        motionBefore = drive->dumped("jog.motion");
        deactivated = requestCount();
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&jog, &deactivate);
        // Polls for more than a repeat: a renewal would have come by then.
        quiet = pollsGoBy(deactivated, 2 * CJogDlg::kRepeatMs / pollingIntervalMs);
        motionAfter = drive->dumped("jog.motion");
    });
    command(res::ID_RUN_JOG);
    EXPECT_EQ(motionBefore, "reverse");
    ASSERT_TRUE(quiet);
    EXPECT_EQ(motionAfter, "stop");
    const QList<Received> received = receivedAfter(pressed);
    const int stop = indexOf(received, "W0120010000");
    ASSERT_GE(stop, 0);
    EXPECT_EQ(indexOf(received, "W0120010003", stop), -1) << "no renewal after the stop";
}

// The space bar held on Reverse: the window system repeats the key as a release and a press each time,
// not always marked as a repeat. The motor moves until the key is let go, and stops then.
TEST_F(MaintenanceDrive, HoldingTheSpaceBarMovesUntilTheKeyIsLetGo)
{
    startOnLine();
    int pressed = 0;
    QString motionWhileHeld;
    bool renewed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& jog = dynamic_cast<CJogDlg&>(dialog);
        servoOnOnceSpeedKnown(jog);
        jog.ReverseButton()->setFocus();
        pressed = requestCount();
        windowinput::keyEvent(&jog, QEvent::KeyPress, Qt::Key_Space, u" "_s);
        // The key's repeats, one every 40 ms, until the drive has had the move and two renewals.
        renewed = waitFor(
            [&] {
                QElapsedTimer repeat;
                repeat.start();
                waitFor([&] { return repeat.elapsed() >= 40; });
                windowinput::keyEvent(&jog, QEvent::KeyRelease, Qt::Key_Space, u" "_s);
                windowinput::keyEvent(&jog, QEvent::KeyPress, Qt::Key_Space, u" "_s);
                return movesAfter(pressed, "W0120010003").size() >= 3;
            },
            kRenewalsDeadline);
        motionWhileHeld = drive->dumped("jog.motion");
        windowinput::keyEvent(&jog, QEvent::KeyRelease, Qt::Key_Space, u" "_s);
        waitFor([&] { return indexOf(receivedAfter(pressed), "W0120010000") >= 0; });
        jog.reject();
    });
    command(res::ID_RUN_JOG);
    EXPECT_EQ(frame->m_pJogDlg, nullptr);
    ASSERT_TRUE(renewed);
    EXPECT_EQ(motionWhileHeld, "reverse");
    ASSERT_TRUE(waitFor([&] { return indexOf(receivedAfter(pressed), "W0120000000") >= 0; }));
    const QList<Received> received = receivedAfter(pressed);
    const int stop = indexOf(received, "W0120010000");
    ASSERT_GE(stop, 0) << "letting the key go stops";
    EXPECT_GE(indexOf(received, "W0120010003"), 0);
    EXPECT_EQ(indexOf(received, "W0120010003", stop), -1) << "no move after the stop";
    EXPECT_GT(indexOf(received, "W0120000000", stop), stop) << "closing leaves jog mode";
    EXPECT_EQ(drive->dumped("jog.motion"), "stop");
    EXPECT_EQ(drive->dumped("jog.mode"), "0");
    EXPECT_EQ(drive->dumped("jog.lapses"), "0");
    EXPECT_TRUE(morePolls()) << "polling goes on";
}

TEST_F(MaintenanceDrive, AnAlarmEndsTheJogWindowAndLeavesJogMode)
{
    startOnLine();
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        waitFor([&] { return dynamic_cast<CJogDlg&>(dialog).SpeedKnown(); });
        control("alarm 16");
        waitFor([&] { return !dialog.isVisible(); });
    });
    command(res::ID_RUN_JOG);
    ASSERT_TRUE(waitFor([this] { return drive->dumped("jog.mode") == "0"; }));
}

// The jog window's opening requests refused: the entry into jog mode (nothing the window sent would move
// the motor: the window ends) or the read of the jog speed (the window shows no speed it did not read and
// sends none). The drive's error is shown, polling goes on, and the window opened again works.
struct RefusedJogCase
{
    const char* name;
    const char* refusal;
    bool windowEnds;
    const char* told;
};

class MaintenanceDriveRefusedJog : public MaintenanceDrive,
                                   public ::testing::WithParamInterface<RefusedJogCase>
{};

TEST_P(MaintenanceDriveRefusedJog, TheUserIsToldAndTheWindowOpenedAgainWorks)
{
    const RefusedJogCase& c = GetParam();
    startOnLine();
    control(QString::fromLatin1(c.refusal));
    bool told = false;
    bool endedByItself = false;
    bool speedKnown = true;
    QString jogMode;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& jog = dynamic_cast<CJogDlg&>(dialog);
        told = waitFor([this] { return frame->m_infoMessages.Count() == 1; });
        morePolls();
        endedByItself = !jog.isVisible();
        speedKnown = jog.SpeedKnown();
        jogMode = drive->dumped("jog.mode");
        if (jog.isVisible())
            jog.OnCancel();
    });
    command(res::ID_RUN_JOG);
    ASSERT_TRUE(told);
    EXPECT_EQ(endedByItself, c.windowEnds);
    if (!c.windowEnds) {
        EXPECT_FALSE(speedKnown) << "no speed was read";
    }
    EXPECT_EQ(jogMode, c.windowEnds ? "0" : "1");
    EXPECT_EQ(frame->m_infoMessages.Windows().front()->Text(), QLatin1String(c.told));
    ASSERT_TRUE(morePolls()) << "polling goes on";
    EXPECT_EQ(drive->dumped("jog.mode"), "0");
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));

    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& jog = dynamic_cast<CJogDlg&>(dialog);
        speedKnown = waitFor([&] { return jog.SpeedKnown(); });
        jogMode = drive->dumped("jog.mode");
        jog.OnCancel();
    });
    command(res::ID_RUN_JOG);
    EXPECT_TRUE(speedKnown);
    EXPECT_EQ(jogMode, "1");
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "no error the second time";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MaintenanceDriveRefusedJog,
    ::testing::Values(RefusedJogCase{"JogMode", "alarm refuse 2000 6 1002", true,
                                     "Error 278 - Write failed: drive busy storing parameters"},
                      RefusedJogCase{"SpeedRead", "alarm refuse 0304 6", false,
                                     "Error 262 - Read failed: drive busy storing parameters"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drive error while the jog window is open: the servo-on write refused while the drive stores.
class MaintenanceDriveJogError : public MaintenanceDrive
{
protected:
    CInfoMessageDlg* provokeStoringError(CJogDlg& jog)
    {
        waitFor([&] { return jog.SpeedKnown(); });
        control("error w 6");
        QPushButton* servoOn = jog.GetDlgItemAs<QPushButton>(res::IDC_JOG_SERVO_ON);
        windowinput::click(servoOn);
        if (!waitFor([this] { return frame->m_infoMessages.Count() == 1; }))
            return nullptr;
        return frame->m_infoMessages.Windows().front();
    }
    // The OK as the window system delivers it: a click, or Enter, both refused by a blocked window.
    static void answer(CInfoMessageDlg* window, bool byKey)
    {
        if (byKey)
            windowinput::key(window, Qt::Key_Return, QStringLiteral("\r"));
        else
            windowinput::click(window->GetDlgItem(fw::IDOK));
    }
};

TEST_F(MaintenanceDriveJogError, TheErrorWindowOverTheJogWindowClosesWithItsOkByClickAndByEnter)
{
    startOnLine();
    for (const bool byKey : {false, true}) {
        QString shown;
        bool closed = false;
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& jog = dynamic_cast<CJogDlg&>(dialog);
            CInfoMessageDlg* window = provokeStoringError(jog);
            if (!window)
                return;
            shown = window->Text();
            answer(window, byKey);
            closed = waitFor([this] { return frame->m_infoMessages.Count() == 0; });
            EXPECT_TRUE(jog.isVisible()) << "the jog window stays";
        });
        command(res::ID_RUN_JOG);
        EXPECT_TRUE(shown.contains("Error 278 - Write failed: drive busy storing parameters"))
            << shown.toStdString();
        EXPECT_TRUE(closed) << (byKey ? "Enter" : "click");
    }
}

TEST_F(MaintenanceDriveJogError, AnErrorWindowLeftOpenOutlivesTheJogWindowAndStillCloses)
{
    startOnLine();
    fw::interaction().answerNextModal(
        [&](QDialog& dialog) { ASSERT_NE(provokeStoringError(dynamic_cast<CJogDlg&>(dialog)), nullptr); });
    command(res::ID_RUN_JOG);
    ASSERT_EQ(frame->m_pJogDlg, nullptr) << "the jog window has ended";
    ASSERT_EQ(frame->m_infoMessages.Count(), 1);
    CInfoMessageDlg* window = frame->m_infoMessages.Windows().front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), frame);
    answer(window, false);
    EXPECT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 0; }));
}

struct ModelCase
{
    const char* name;
    QString driveModel; // what the simulated drive reports, sent as its UTF-8 bytes
    QString shown;
};

class MaintenanceDriveModel : public MaintenanceDrive, public ::testing::WithParamInterface<ModelCase>
{};

TEST_P(MaintenanceDriveModel, SystemInformationShowsTheWholeModelTheDriveReports)
{
    const ModelCase& c = GetParam();
    startOnLine({"--model", c.driveModel});
    QString shownDrive;
    QStringList visible;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& information = dynamic_cast<CSystemInfoDlg&>(dialog);
        waitFor([&] { return information.GetDlgItemText(res::IDC_SYSINFO_DRIVE) != "Drive :  "; });
        shownDrive = information.GetDlgItemText(res::IDC_SYSINFO_DRIVE);
        EXPECT_TRUE(textfits::EveryTextShowsWhole(information));
        for (QWidget* control : information.findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<QLabel*>(control); label && label->isVisible())
                visible << label->text();
        }
        userinput::click(information.GetDlgItem(fw::IDOK));
    });
    ASSERT_TRUE(lineIdle()); // no poll goes out before the window's request
    const int before = requestCount();
    command(res::ID_HELP_SYSTEM_INFO);
    EXPECT_EQ(shownDrive, c.shown);
    EXPECT_EQ(visible, QStringList{c.shown}) << "the Drive line alone";
    EXPECT_EQ(frame->m_pSystemInfoDlg, nullptr);
    EXPECT_EQ(indexOf(receivedAfter(before), outstandingRequest(0x6A)), 0) << "the identification request";
}

// Each byte is one character of the drive's code page, those from 80h to 9Fh too (84h, 82h).
INSTANTIATE_TEST_SUITE_P(Models, MaintenanceDriveModel,
                         ::testing::Values(ModelCase{"Ascii", u"QA MODEL 7"_s, u"QA MODEL 7"_s},
                                           ModelCase{"HighBytes", u"TVD-\u00C4200 \u20AC"_s,
                                                     u"TVD-\u00C3\u201E200 \u00E2\u201A\u00AC"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

// Help > System Information when the drive's answer carries no model: refused, or a store state in its
// place. The window does not show the model read on going
// on-line as this answer's: its Drive line stays the label alone, and the user learns why (the drive's
// error, or that the drive did not report its model). Polling goes on, and the window opened again shows
// the model.
struct ModelNotReadCase
{
    const char* name;
    const char* fault;
    const char* driveError; // the error window's text; none for a store state
};

class MaintenanceDriveModelNotRead : public MaintenanceDrive,
                                     public ::testing::WithParamInterface<ModelNotReadCase>
{};

TEST_P(MaintenanceDriveModelNotRead, TheWindowShowsNoModelAndTheUserLearnsWhy)
{
    const ModelNotReadCase& c = GetParam();
    startWith({"--model", "QA MODEL 7"});
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(waitFor([this] { return requestCount() >= 7; }));
    fw::interaction().reset();
    ASSERT_EQ(frame->Session().State().m_strDriveModel, "QA MODEL 7");

    QStringList shownDrive; // the Drive line once the answer was taken, and again after some polls
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& information = dynamic_cast<CSystemInfoDlg&>(dialog);
        const auto answered = [&] {
            return frame->m_infoMessages.Count() > 0 || !fw::interaction().shownTexts().isEmpty();
        };
        if (waitFor(answered)) {
            shownDrive << information.GetDlgItemText(res::IDC_SYSINFO_DRIVE);
            morePolls();
            shownDrive << information.GetDlgItemText(res::IDC_SYSINFO_DRIVE);
        }
        userinput::click(information.GetDlgItem(fw::IDOK));
    });
    ASSERT_TRUE(lineIdle()); // the fault meets the window's request, not a poll
    control(QLatin1String(c.fault));
    command(res::ID_HELP_SYSTEM_INFO);
    EXPECT_EQ(shownDrive, QStringList({"Drive :  ", "Drive :  "})) << "no model shown as this drive's";
    if (c.driveError) {
        ASSERT_EQ(frame->m_infoMessages.Count(), 1);
        EXPECT_EQ(frame->m_infoMessages.Windows().front()->Text(), QLatin1String(c.driveError));
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "the drive's error says it";
    } else {
        EXPECT_EQ(frame->m_infoMessages.Count(), 0);
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{CSystemInfoDlg::kModelNotReadText});
    }
    ASSERT_TRUE(morePolls()) << "polling goes on";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);

    QString again;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& information = dynamic_cast<CSystemInfoDlg&>(dialog);
        waitFor([&] { return information.GetDlgItemText(res::IDC_SYSINFO_DRIVE) != "Drive :  "; });
        again = information.GetDlgItemText(res::IDC_SYSINFO_DRIVE);
        userinput::click(information.GetDlgItem(fw::IDOK));
    });
    command(res::ID_HELP_SYSTEM_INFO);
    EXPECT_EQ(again, "QA MODEL 7");
}

INSTANTIATE_TEST_SUITE_P(Answers, MaintenanceDriveModelNotRead,
                         ::testing::Values(ModelNotReadCase{"Refused", "error for 6A 01",
                                                            "Error 1 - Unknown command"},
                                           ModelNotReadCase{"StoreStateInstead", "error for 6A B0", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Maintenance > Send Command: a read or a write the drive refuses shows the drive's error, and the value
// field shows no value the drive did not give: nothing after a refused read (not the 0000 of the error
// reply), the value typed after a refused write. Polling goes on and the next read shows the register.
struct RefusedTerminalCase
{
    const char* name;
    int mode;          // the access mode's radio button
    const char* typed; // the value field before Send
    const char* shown; // the value field after the refusal
    const char* told;
};

class MaintenanceDriveRefusedTerminal : public MaintenanceDrive,
                                        public ::testing::WithParamInterface<RefusedTerminalCase>
{};

TEST_P(MaintenanceDriveRefusedTerminal, TheValueFieldShowsNothingTheDriveDidNotGive)
{
    const RefusedTerminalCase& c = GetParam();
    setIni("Debug", "1");
    startWith({}, "0802=1234\n");
    ASSERT_TRUE(goOnLine());
    // The start-up replies are in: the capabilities' reply (mode 2) fills the value field as well.
    ASSERT_TRUE(waitFor([this] { return requestCount() >= 7; }));
    ASSERT_TRUE(lineIdle());
    command(res::ID_MAINT_SEND_COMMAND);
    CTerminalDlg& terminal = *frame->m_pTerminalDlg;
    ASSERT_TRUE(terminal.isVisible());
    QWidget* send = terminal.GetDlgItem(res::IDC_TERMINAL_SEND);
    ASSERT_TRUE(waitFor([&] { return send->isEnabled(); }));
    userinput::retype(terminal.GetDlgItemAs<QComboBox>(res::IDC_TERMINAL_ADDRESS)->lineEdit(), "0802");
    userinput::click(terminal.GetDlgItem(c.mode));
    QWidget* value = terminal.GetDlgItem(res::IDC_TERMINAL_HEX_VALUE);
    userinput::retype(value, QLatin1String(c.typed));
    if (QLatin1String(c.typed).isEmpty())
        userinput::key(value, Qt::Key_Delete);
    control("alarm refuse 0802 6");
    userinput::click(send);
    ASSERT_TRUE(waitFor([this] { return frame->m_infoMessages.Count() == 1; }));
    EXPECT_EQ(frame->m_infoMessages.Windows().front()->Text(), QLatin1String(c.told));
    ASSERT_TRUE(morePolls()) << "polling goes on";
    EXPECT_EQ(terminal.HexValue(), QLatin1String(c.shown));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_EQ(drive->dumped("0802"), "1234") << "the refused write changed nothing";

    userinput::click(terminal.GetDlgItem(res::IDC_TERMINAL_READ));
    userinput::click(send);
    EXPECT_TRUE(waitFor([&] { return terminal.HexValue() == "1234"; })) << terminal.HexValue().toStdString();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MaintenanceDriveRefusedTerminal,
    ::testing::Values(RefusedTerminalCase{"Read", res::IDC_TERMINAL_READ, "", "",
                                          "Error 262 - Read failed: drive busy storing parameters"},
                      RefusedTerminalCase{"Write", res::IDC_TERMINAL_WRITE, "0055", "0055",
                                          "Error 278 - Write failed: drive busy storing parameters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaintenanceDrive, TheAlarmsWindowShowsEveryAlarmTextWholeAcrossItsGrid)
{
    startOnLine();
    // Three alarms: the first two go into the traceback, the last one is current.
    for (const char* code : {"116", "113", "16"})
        control(QStringLiteral("alarm ") + QLatin1String(code));
    command(res::ID_MAINT_ALARMS);
    CAlarmsDlg* alarms = frame->m_pAlarmsDlg;
    ASSERT_NE(alarms, nullptr);
    const CVSFlexGrid& grid = alarms->Grid();
    ASSERT_TRUE(waitFor([&] { return grid.GetCellText(2, 1) != "Normal"; }));
    EXPECT_EQ(grid.GetCellText(1, 1), "A.71 Overload (instantaneous maximum load)");
    EXPECT_EQ(alarms->GetDlgItemText(res::IDC_ALARMS_CURRENT), "A.10 Overcurrent or heat sink overheated");

    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        for (int column = 0; column < grid.model()->columnCount(); ++column)
            EXPECT_TRUE(textfits::CellShowsWhole(grid, grid.model()->index(row, column)));
    }
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width()) << "no empty grid beside";
    EXPECT_TRUE(textfits::EveryTextShowsWhole(*alarms));
    EXPECT_TRUE(textfits::FitsScreen(*alarms));
}

// The group titles and push buttons of a window, in the order they were made.
QStringList FrameTexts(const QWidget& window)
{
    QStringList texts;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        if (const auto* group = qobject_cast<const QGroupBox*>(control))
            texts << group->title();
        else if (const auto* button = qobject_cast<const QPushButton*>(control))
            texts << button->text();
    }
    return texts;
}

struct GermanCase
{
    const char* name;
    int command;
    QStringList texts;
    QString title;
};

class MaintenanceDriveGerman : public MaintenanceDrive, public ::testing::WithParamInterface<GermanCase>
{};

TEST_P(MaintenanceDriveGerman, TheWindowIsGermanThroughAndShowsItsTextsWhole)
{
    setIni("Language", "DEU");
    startOnLine();
    const GermanCase& c = GetParam();
    QStringList texts;
    QString title;
    const auto look = [&texts, &title](QWidget& window) {
        texts = FrameTexts(window);
        title = window.windowTitle();
        EXPECT_TRUE(textfits::EveryTextShowsWhole(window));
    };
    const bool modeless = c.command == res::ID_MAINT_ALARMS;
    if (!modeless) {
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            look(dialog);
            userinput::key(&dialog, Qt::Key_Escape);
        });
    }
    command(c.command);
    if (modeless) {
        ASSERT_NE(frame->m_pAlarmsDlg, nullptr);
        look(*frame->m_pAlarmsDlg);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(drive->dumped("lock"), "locked") << "the drive stays locked";
}

INSTANTIATE_TEST_SUITE_P(Windows, MaintenanceDriveGerman,
                         ::testing::Values(GermanCase{"Password",
                                                      res::ID_MAINT_PASSWORD,
                                                      {"Passwort", "OK", "Abbrechen"},
                                                      "Passwort"},
                                           GermanCase{"Alarms",
                                                      res::ID_MAINT_ALARMS,
                                                      {"Aktueller Alarm", "Zur\u00FCcksetzen", "Alarmverlauf",
                                                       "L\u00F6schen", "Aktualisieren", "Schlie\u00DFen"},
                                                      "Alarme"},
                                           GermanCase{"SystemInformation",
                                                      res::ID_HELP_SYSTEM_INFO,
                                                      {"Antriebsinformation", "OK"},
                                                      "Systeminformation"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
