#pragma once

#include <QString>

struct TerminalRequest;

namespace comm {

class TerminalEngine;

// The drive traffic of jogging (request tag 11): jog mode entered and left, the jog speed read and
// written, moves, the stop and the servo. A move is written again while it is held (the drive stops a
// move that is not renewed); a move write still waiting in the queue is not doubled, and the stop
// goes ahead of everything waiting and takes the waiting move writes out, so nothing queued before the
// stop can move the axis after it.
class JogControl
{
public:
    enum class Motion { Stop, Forward, Reverse };

    static constexpr int kJogTag = 11;
    static inline const QString kRotarySpeedRegister = QStringLiteral("0304"); // Pn304, rpm
    static inline const QString kLinearSpeedRegister = QStringLiteral("0383"); // Pn383, mm/s
    static inline const QString kStop = QStringLiteral("0000");
    static inline const QString kForward = QStringLiteral("0002");
    static inline const QString kReverse = QStringLiteral("0003");
    static inline const QString kServoOn = QStringLiteral("0004");
    static constexpr int kMaxSpeed = 32767;

    explicit JogControl(TerminalEngine& engine);
    TerminalEngine& Engine() const { return m_engine; }

    // Jog mode on and the speed register of the motor kind read.
    void Enter(bool linearMotor);
    // Jog mode off; a move still running is stopped first. Once only: later calls do nothing.
    void Leave();
    bool InJogMode() const { return m_bJogMode; }
    // The connection ended: nothing moves or stays in jog mode as far as the program goes, and nothing
    // is sent for it (a stop queued for the closed line would wait there for nothing).
    void Abandon();

    // Writes the jog speed; false (nothing written) outside 0 .. kMaxSpeed.
    bool WriteSpeed(int speed);

    // Starts or renews a move.
    void Move(Motion motion);
    // Stops whatever moves (or not), ahead of the waiting requests.
    void Stop();
    Motion Moving() const { return m_motion; }

    void ServoOn();

    static bool IsMoveWrite(const TerminalRequest& request);

private:
    QString SpeedRegister() const;
    void Write(const QString& address, const QString& data);

    TerminalEngine& m_engine;
    Motion m_motion = Motion::Stop;
    bool m_bLinear = false;
    bool m_bJogMode = false;
};

} // namespace comm
