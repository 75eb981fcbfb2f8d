#pragma once

#include "comm/JogControl.h"
#include "comm/JogReplyHandler.h"
#include "fw/Dialog.h"

#include <QString>
#include <QTimer>

#include <functional>

class QKeyEvent;
class QPushButton;
class QSpinBox;

// Run > Jog: a modal window that puts the drive into jog mode, shows and edits the jog speed (Pn304, or
// Pn383 for a linear motor) and moves the motor while Forward or Reverse is held down, by mouse or space
// bar. The move is renewed every 900 ms while held. Releasing the button, the button losing the focus,
// the window losing the activation and any end of the window stop the move; every end leaves jog mode.
// A held key repeats as release and press: a key release stops only when no press follows at once.
class CJogDlg : public fw::Dialog, public comm::JogReplyHandler
{
    Q_OBJECT
public:
    static constexpr int kRepeatMs = 900;
    // How long a key release waits for the press of a key repeat before it stops the move.
    static constexpr int kKeyRepeatSettleMs = 30;

    // servoOff: the frame's Servo Off, called on opening while the control mode is not locked.
    CJogDlg(comm::TerminalEngine& engine, std::function<void()> servoOff, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override {}
    // Cancel, Escape and the close box.
    void OnCancel() override;
    // The status word shows an alarm: the window ends with 0.
    void EndByAlarm();
    // The session went off-line: the window ends; nothing can be sent any more (the drive stops a move
    // that is not renewed).
    void EndOffLine();

    void ShowJogSpeed(const QString& value) override;
    // The drive refused jog mode (its error is shown): the window ends with 0.
    void EndJogRefused() override;
    void OnChangeJogSpeed(int speed);
    void OnServoOn();
    void OnTimer();

    QPushButton* ForwardButton() const { return m_pForward; }
    QPushButton* ReverseButton() const { return m_pReverse; }
    QSpinBox* SpeedBox() const { return m_pSpeed; }
    bool SpeedKnown() const { return m_bSpeedKnown; }
    const comm::JogControl& Control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    comm::JogControl::Motion MotionOf(QObject* button) const;
    void Press(comm::JogControl::Motion motion);
    void StopIfMoving();
    void OnKeyPress(const QKeyEvent& key, comm::JogControl::Motion motion);
    void OnKeyRelease(const QKeyEvent& key);
    // Every end: nothing keeps moving, jog mode ends.
    void Finish(int result);

    comm::JogControl m_control;
    std::function<void()> m_fnServoOff;
    QPushButton* m_pReverse = nullptr;
    QPushButton* m_pForward = nullptr;
    QPushButton* m_pServoOn = nullptr;
    QSpinBox* m_pSpeed = nullptr;
    QTimer m_repeat;
    QTimer m_keyRelease; // single shot: a key was released, no repeat's press has followed yet
    int m_nReleasedKey = 0;
    bool m_bSpeedKnown = false;
};
