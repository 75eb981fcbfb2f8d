// The jog window: jog mode on opening and off at every end, the speed read and written, moves while a
// button is held (renewed by the timer, never doubled in the queue), and the stop ahead of everything
// waiting whenever the hold ends: release, focus lost, window deactivated, closed, or an alarm.
#include "SequenceFixture.h"

#include "comm/JogDlg.h"
#include "res/ResourceIds.h"
#include "support/EventLoopWait.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// A queued request is compared as its text, a slash and its tag. W1120010000/11 reads as W1, mode
// 1 for a write, register 2001, data 0000 and tag 11; the moves differ from the stop in the data
// alone, while leaving jog mode writes 0000 to register 2000.
const QString kStop = QStringLiteral("W1120010000/11");
const QString kForward = QStringLiteral("W1120010002/11");
const QString kReverse = QStringLiteral("W1120010003/11");
const QString kLeave = QStringLiteral("W1120000000/11");

class JogWindow : public SequenceFixture
{
public:
    // Public, like key and open, because the lambdas in the StopCase table are not members of the
    // fixture and call the event helpers through a reference to it. The event is delivered
    // synchronously, so its effect can be checked on the next line.
    void mouse(QWidget* button, QEvent::Type type)
    {
        // The last button argument is the state after the event: the left button is down after a
        // press and no button is down after a release.
        QMouseEvent event(type, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
    void key(QWidget* target, QEvent::Type type, int code, bool autoRepeat = false)
    {
        // The text matters because the spin box's editor inserts the event's text, not its key
        // code. QKeySequence gives "7" for Key_7 but the word "Space" for the space bar, so that
        // one is spelled out.
        const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : QKeySequence(code).toString();
        QKeyEvent event(type, code, Qt::NoModifier, text, autoRepeat);
        QCoreApplication::sendEvent(target, &event);
        // A release no press follows: it takes effect, with the stop, once a key repeat's press would
        // have come (later on a busy machine).
        if (type == QEvent::KeyRelease && !autoRepeat) {
            QElapsedTimer settle;
            settle.start();
            // Both conditions are needed: the stop must be queued, and the settling time must have
            // passed twice over, so that a late effect of the release would show in the checks
            // that follow.
            waitFor([&] {
                return settle.elapsed() > 2 * CJogDlg::kKeyRepeatSettleMs && queued().contains(kStop);
            });
        }
    }

protected:
    void SetUp() override
    {
        SequenceFixture::SetUp();
        engine->CommCtrl().SetRThreshold(1);
        ASSERT_TRUE(engine->CommCtrl().SetPortOpen(true));
    }
    void open()
    {
        // The callback stands where the program would switch the servo off; here it counts the
        // calls.
        dialog = std::make_unique<CJogDlg>(*engine, [this] { ++servoOffs; });
        dialog->OnInitDialog();
        dialog->show();
    }
    void openAndForget()
    {
        open();
        // Drops the requests that opening the window queued, so the later comparisons see just
        // what the test itself caused.
        engine->StopEngine();
    }
    // The request at the front goes on the line.
    void sendFront()
    {
        // Pending events are handled before the tick. A request that has gone out stays at the
        // front of the queue until it is answered, so queued() still lists it.
        QCoreApplication::sendPostedEvents();
        engine->OnTimer(comm::TerminalEngine::kTimerId);
    }

    std::unique_ptr<CJogDlg> dialog;
    int servoOffs = 0;
};

struct OpeningCase
{
    const char* name;
    int linear;
    // When set, the servo is not switched off on opening, yet the write that enters jog mode is
    // queued all the same.
    bool modeLocked;
    const char* read;
    const char* label;
    const char* unit;
};

class JogOpening : public JogWindow, public ::testing::WithParamInterface<OpeningCase>
{};

TEST_P(JogOpening, EntersJogModeAndReadsTheSpeedOfTheMotorKind)
{
    const OpeningCase& c = GetParam();
    state().m_bLinearMotor = c.linear;
    state().m_bModeLocked = c.modeLocked;
    open();
    EXPECT_EQ(servoOffs, c.modeLocked ? 0 : 1);
    // The write of 1002 to register 2000 comes before the speed read, which goes to register 0304
    // for a rotary motor and 0383 for a linear one.
    EXPECT_EQ(queued(), (QStringList{"W1120001002/11", QLatin1String(c.read)}));
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_JOG_SPEED_LABEL), c.label);
    EXPECT_EQ(dialog->GetDlgItemText(res::IDC_JOG_SPEED_UNIT), c.unit);
}

INSTANTIATE_TEST_SUITE_P(
    Motors, JogOpening,
    ::testing::Values(OpeningCase{"Rotary", 0, false, "W1003040000/11", "Pn304 : Jog Speed", "[ RPM ]"},
                      OpeningCase{"Linear", 1, false, "W1003830000/11", "Pn383 : Jog Speed", "[mm/sec]"},
                      OpeningCase{"RotaryLocked", 0, true, "W1003040000/11", "Pn304 : Jog Speed", "[ RPM ]"}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST_F(JogWindow, TheDrivesSpeedIsShownWithoutAWriteAndEachKeystrokeAfterwardsIsWritten)
{
    openAndForget();
    QSpinBox* speed = dialog->SpeedBox();
    key(speed, QEvent::KeyPress, Qt::Key_7);
    EXPECT_TRUE(engine->Queue().empty()) << "nothing is written before the drive's speed is known";
    // The drive's value is hexadecimal: 01F4 is 500. Setting the box from it must not count as
    // typing, or the value just read would be written straight back.
    dialog->ShowJogSpeed(QStringLiteral("01F4"));
    EXPECT_EQ(speed->value(), 500);
    EXPECT_TRUE(engine->Queue().empty());
    // With the 500 selected, the first digit replaces it. The box then holds 1, 15 and 150 in
    // turn, which are written as 0001, 000F and 0096.
    speed->selectAll();
    for (int code : {Qt::Key_1, Qt::Key_5, Qt::Key_0})
        key(speed, QEvent::KeyPress, code);
    EXPECT_EQ(queued(), (QStringList{"W1103040001/11", "W110304000F/11", "W1103040096/11"}));
}

TEST_F(JogWindow, HoldingMovesAndTheRenewalsNeverPileUp)
{
    openAndForget();
    mouse(dialog->ForwardButton(), QEvent::MouseButtonPress);
    EXPECT_EQ(queued(), QStringList{kForward});
    // Two sources could double the move here, the renewal timer and a key's automatic repeat; both
    // find the first move still waiting and add nothing.
    dialog->OnTimer();
    key(dialog->ForwardButton(), QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_EQ(queued(), QStringList{kForward}) << "a move still waiting is not doubled";
    // Once the move is on the line it no longer counts as waiting, so the next renewal may queue
    // one more behind it.
    sendFront();
    dialog->OnTimer();
    EXPECT_EQ(queued(), (QStringList{kForward, kForward})) << "the renewal behind the one on the line";
}

TEST_F(JogWindow, TheSpaceBarMovesOnceAndItsRepeatsQueueNothing)
{
    openAndForget();
    key(dialog->ReverseButton(), QEvent::KeyPress, Qt::Key_Space);
    // On some platforms a held key arrives as pairs of release and press, both marked as repeats.
    // Were such a release taken for a real one, the motion would stop and start again during the
    // hold.
    for (int i = 0; i < 5; ++i) {
        key(dialog->ReverseButton(), QEvent::KeyRelease, Qt::Key_Space, true);
        key(dialog->ReverseButton(), QEvent::KeyPress, Qt::Key_Space, true);
    }
    EXPECT_EQ(queued(), QStringList{kReverse});
    key(dialog->ReverseButton(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(queued(), QStringList{kStop}) << "the waiting move is taken out";
}

struct StopCase
{
    const char* name;
    // Ends the hold in one particular way; it gets the fixture for the event helpers and the
    // dialog to act on.
    std::function<void(JogWindow&, CJogDlg&)> end;
    QStringList after; // what follows the stop
    bool open;
};

class JogStop : public JogWindow, public ::testing::WithParamInterface<StopCase>
{};

TEST_P(JogStop, EveryEndOfTheHoldStopsAheadOfTheWaitingRequests)
{
    const StopCase& c = GetParam();
    openAndForget();
    // Polls are sent under tag 0, and the move queued in between may leave another value here, so
    // the tag is set again before the second poll.
    state().m_nRequestTag = 0;
    engine->SendCommandRequest(0, {}); // a poll on the line
    sendFront();
    // The poll's text is taken from the queue, so the test does not depend on what is polled.
    const QString poll = queued().constFirst();
    mouse(dialog->ForwardButton(), QEvent::MouseButtonPress);
    state().m_nRequestTag = 0;
    engine->SendCommandRequest(0, {}); // and one waiting behind the move
    // The order matters: one request on the line, which can no longer be taken back, then the
    // move, then a waiting request that the stop has to overtake.
    ASSERT_EQ(queued(), (QStringList{poll, kForward, poll}));
    // The KeyReleased case lets go of Key_A although the hold began with the mouse, so the key
    // that is released need not be the one that started the move.
    c.end(*this, *dialog);
    // The waiting move is gone and the stop stands in its place, directly behind the request on
    // the line. The ends that close the window also queue the leaving of jog mode, last of all.
    EXPECT_EQ(queued(), QStringList({poll, kStop, poll}) + c.after);
    EXPECT_EQ(dialog->isVisible(), c.open);
    EXPECT_EQ(dialog->Control().Moving(), comm::JogControl::Motion::Stop);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, JogStop,
    ::testing::Values(
        StopCase{"ButtonReleased",
                 [](JogWindow& t, CJogDlg& d) { t.mouse(d.ForwardButton(), QEvent::MouseButtonRelease); },
                 {},
                 true},
        StopCase{"KeyReleased",
                 [](JogWindow& t, CJogDlg& d) { t.key(d.ForwardButton(), QEvent::KeyRelease, Qt::Key_A); },
                 {},
                 true},
        StopCase{"FocusLost",
                 [](JogWindow&, CJogDlg& d) {
                     // Sent straight to the button, so the case does not depend on the test's
                     // window really having the focus.
                     QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
                     QCoreApplication::sendEvent(d.ForwardButton(), &event);
                 },
                 {},
                 true},
        StopCase{"WindowDeactivated",
                 [](JogWindow&, CJogDlg& d) {
                     QEvent event(QEvent::WindowDeactivate);
                     QCoreApplication::sendEvent(&d, &event);
                 },
                 {},
                 true},
        StopCase{"Cancelled", [](JogWindow&, CJogDlg& d) { d.reject(); }, {kLeave}, false},
        StopCase{"EndedByAnAlarm", [](JogWindow&, CJogDlg& d) { d.EndByAlarm(); }, {kLeave}, false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Unlike closing the window, a key release queues the stop without asking whether a move was
// started.
TEST_F(JogWindow, AKeyReleasedOnAJogButtonStopsEvenWithoutAMove)
{
    openAndForget();
    key(dialog->ReverseButton(), QEvent::KeyRelease, Qt::Key_Tab);
    EXPECT_EQ(queued(), QStringList{kStop});
}

TEST_F(JogWindow, ClosingWithoutAMoveOnlyLeavesJogModeAndOnlyOnce)
{
    openAndForget();
    dialog->reject();
    // The second end finds the window already closed and must not queue the leaving again. With no
    // move begun there is no stop either.
    dialog->EndByAlarm();
    EXPECT_EQ(queued(), QStringList{kLeave});
}

TEST_F(JogWindow, ServoOnWritesItsValueOnEveryClick)
{
    openAndForget();
    auto* servo = dialog->GetDlgItemAs<QPushButton>(res::IDC_JOG_SERVO_ON);
    servo->click();
    // The writes are not merged the way waiting moves are: two clicks give two equal requests.
    servo->click();
    EXPECT_EQ(queued(), (QStringList{"W1120010004/11", "W1120010004/11"}));
}

} // namespace
