/*
 * Moves the motor while a button is held by turning raw input events into JogControl calls. The
 * event filter on Forward and Reverse sends presses to Press and releases to a stop; m_repeat runs
 * while the window is open and renews the current motion, and m_keyRelease holds back the stop of
 * a released key for 30 ms. The speed box writes to the drive only after ShowJogSpeed has filled
 * it. Cancel, an alarm and a refusal end through Finish, which still sends to the drive, whereas
 * EndOffLine drops the jog state without sending.
 */
#include "comm/JogDlg.h"

#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/TextHelpers.h"
#include "res/ResourceIds.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

using Motion = comm::JogControl::Motion;

CJogDlg::CJogDlg(comm::TerminalEngine& engine, std::function<void()> servoOff, QWidget* parent)
    : fw::Dialog(parent)
    , m_control(engine)
    , m_fnServoOff(std::move(servoOff))
{
    setWindowTitle(QStringLiteral("JOG"));
    fw::FormBuilder form(*this);
    form.BeginGroup(QStringLiteral("Jog Speed Setting"));
    form.AddLabel(res::IDC_JOG_SPEED_LABEL, QStringLiteral("Pn304 : Jog Speed"));
    m_pSpeed = form.AddSpinBox(res::IDC_JOG_SPEED, {}, 0, comm::JogControl::kMaxSpeed);
    m_pSpeed->setGroupSeparatorShown(false);
    // The box stays empty until the drive's speed arrives, so the minimum 0 is not mistaken for
    // the drive's setting.
    m_pSpeed->clear();
    form.AddLabel(res::IDC_JOG_SPEED_UNIT, QStringLiteral("[ RPM ]"));
    form.EndGroup();
    m_pServoOn = form.AddPushButton(res::IDC_JOG_SERVO_ON, QStringLiteral("Servo ON"));
    m_pServoOn->setCheckable(true);
    m_pForward = form.AddPushButton(res::IDC_JOG_FORWARD, QStringLiteral("Forward"));
    m_pReverse = form.AddPushButton(res::IDC_JOG_REVERSE, QStringLiteral("Reverse"));
    m_pForward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_pReverse->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    for (QPushButton* button : {m_pForward, m_pReverse}) {
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }
    m_pServoOn->setAutoDefault(false);
    form.AddButtonRow({{fw::IDCANCEL, QStringLiteral("Cancel")}});

    connect(m_pSpeed, &QSpinBox::valueChanged, this, &CJogDlg::OnChangeJogSpeed);
    connect(m_pServoOn, &QPushButton::clicked, this, &CJogDlg::OnServoOn);
    m_repeat.setInterval(kRepeatMs);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, &CJogDlg::OnTimer);
    m_keyRelease.setSingleShot(true);
    m_keyRelease.setInterval(kKeyRepeatSettleMs);
    connect(&m_keyRelease, &QTimer::timeout, this, [this] { m_control.Stop(); });
}

bool CJogDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    const comm::DriveState& state = m_control.Engine().State();
    const bool linear = state.m_bLinearMotor != 0;
    if (linear) {
        SetDlgItemText(res::IDC_JOG_SPEED_LABEL, fw::TranslateText(QStringLiteral("Pn383 : Jog Speed")));
        SetDlgItemText(res::IDC_JOG_SPEED_UNIT, fw::TranslateText(QStringLiteral("[mm/sec]")));
    }
    // Closes the gate in OnChangeJogSpeed until the read sent by Enter below is answered.
    m_bSpeedKnown = false;
    if (!state.m_bModeLocked && m_fnServoOff)
        m_fnServoOff();
    m_control.Enter(linear);
    m_repeat.start();
    fw::TranslateWindow(this);
    return true;
}

void CJogDlg::ShowJogSpeed(const QString& value)
{
    {
        // Without the blocker, a speed read while m_bSpeedKnown is already true would go straight
        // back to the drive as a write. The text is hexadecimal: 012C shows as 300.
        const QSignalBlocker quiet(m_pSpeed);
        m_pSpeed->setValue(HexTextToInt(value));
    }
    m_bSpeedKnown = true;
}

void CJogDlg::OnChangeJogSpeed(int speed)
{
    // Only once the drive's speed is shown: what is typed goes to the drive keystroke by keystroke.
    if (m_bSpeedKnown)
        m_control.WriteSpeed(speed);
}

void CJogDlg::OnServoOn()
{
    m_control.ServoOn();
}

void CJogDlg::OnTimer()
{
    // The timer also ticks while nothing is held; the check keeps those ticks from sending
    // anything.
    if (m_control.Moving() != Motion::Stop)
        m_control.Move(m_control.Moving());
}

Motion CJogDlg::MotionOf(QObject* button) const
{
    if (button == m_pForward)
        return Motion::Forward;
    if (button == m_pReverse)
        return Motion::Reverse;
    // Stop doubles as the answer for an object that is neither jog button; eventFilter relies on
    // it to pass such events on untouched.
    return Motion::Stop;
}

void CJogDlg::Press(Motion motion)
{
    // The release of another key stops before the new move.
    if (m_keyRelease.isActive()) {
        m_keyRelease.stop();
        m_control.Stop();
    }
    m_control.Move(motion);
    m_repeat.start(); // the renewals count from the press
}

void CJogDlg::StopIfMoving()
{
    // Losing the focus or the activation is common while the motor stands still, and often follows
    // a release that has already stopped it. The check avoids a needless stop request in those
    // cases.
    if (m_control.Moving() != Motion::Stop)
        m_control.Stop();
}

bool CJogDlg::eventFilter(QObject* watched, QEvent* event)
{
    const Motion motion = MotionOf(watched);
    if (motion == Motion::Stop)
        return fw::Dialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt delivers the second press of a quick double click as this event instead of a press;
    // without it, holding the button on that second click would not move the motor.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Press(motion);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_control.Stop();
        break;
    case QEvent::KeyPress:
        OnKeyPress(*static_cast<QKeyEvent*>(event), motion);
        break;
    case QEvent::KeyRelease:
        OnKeyRelease(*static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusOut:
        StopIfMoving();
        break;
    default:
        break;
    }
    // The event is passed on in every case, so the buttons still react to the mouse and keys as
    // usual.
    return fw::Dialog::eventFilter(watched, event);
}

void CJogDlg::OnKeyPress(const QKeyEvent& key, Motion motion)
{
    if (key.key() != Qt::Key_Space)
        return;
    // A held key repeats its press, not always marked as a repeat and after a release of its own: the
    // timer renews the move instead.
    if (key.isAutoRepeat() || (m_keyRelease.isActive() && m_nReleasedKey == key.key())) {
        // Cancels the stop that the repeat's own release has armed. If a held key sends a release
        // and then a press 5 ms later, the motion goes on; with no press, the stop follows after
        // 30 ms.
        m_keyRelease.stop();
        return;
    }
    Press(motion);
}

void CJogDlg::OnKeyRelease(const QKeyEvent& key)
{
    if (key.isAutoRepeat())
        return;
    // Kept so that OnKeyPress can tell a repeat from a new press: a space bar press just after the
    // release of a different key goes to Press, which stops before it moves.
    m_nReleasedKey = key.key();
    m_keyRelease.start();
}

bool CJogDlg::event(QEvent* event)
{
    // Hide also covers the closing of the window. After Finish or EndOffLine the motion is already
    // Stop, so no second stop is sent.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        StopIfMoving();
    return fw::Dialog::event(event);
}

void CJogDlg::OnCancel()
{
    Finish(fw::IDCANCEL);
}

void CJogDlg::EndByAlarm()
{
    Finish(0);
}

void CJogDlg::EndJogRefused()
{
    Finish(0);
}

void CJogDlg::EndOffLine()
{
    m_repeat.stop();
    m_keyRelease.stop();
    m_control.Abandon(); // the window's hiding sends no stop
    EndDialog(0);
}

void CJogDlg::Finish(int result)
{
    // Both timers end before jog mode is left, so neither a renewal nor a late stop can follow. A
    // key stop still pending is not lost: the motion is still set then, and Leave sends the stop
    // itself.
    m_repeat.stop();
    m_keyRelease.stop();
    m_control.Leave();
    EndDialog(result);
}
