/*
 * Turns jog actions into requests for the engine, all under kJogTag so that IsMoveWrite can pick
 * the waiting moves out of other traffic. Ordinary writes go through Write and wait their turn,
 * while Stop goes to the front. m_motion holds the motion last asked for, not a state confirmed by
 * the drive, and Leave uses it to decide whether a stop is needed first.
 */
#include "comm/JogControl.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "platform/TextHelpers.h"

namespace comm {

JogControl::JogControl(TerminalEngine& engine)
    : m_engine(engine)
{}

void JogControl::Enter(bool linearMotor)
{
    m_bLinear = linearMotor;
    m_bJogMode = true;
    Write(kFunctionRegister, kJogFunction);
    m_engine.SendDriveRequest(kJogTag, SpeedRegister(), {}, DRIVE_READ);
}

void JogControl::Leave()
{
    if (!m_bJogMode)
        return;
    if (m_motion != Motion::Stop)
        Stop();
    m_bJogMode = false;
    Write(kFunctionRegister, kNoFunction);
}

void JogControl::Abandon()
{
    m_motion = Motion::Stop;
    m_bJogMode = false;
}

bool JogControl::WriteSpeed(int speed)
{
    if (speed < 0 || speed > kMaxSpeed)
        return false;
    // The speed travels as four hexadecimal digits: 300 becomes 012C, and the limit 32767 is 7FFF.
    Write(SpeedRegister(), DecimalTextToHex4(QString::number(speed)));
    return true;
}

void JogControl::Move(Motion motion)
{
    if (motion == Motion::Stop) {
        Stop();
        return;
    }
    // A move that changes direction replaces the one still waiting.
    if (motion != m_motion)
        m_engine.DiscardQueued(&JogControl::IsMoveWrite);
    m_motion = motion;
    // A renewal adds nothing while an earlier write of the same direction still waits, so a slow
    // line does not pile up moves.
    if (m_engine.IsWaiting(&JogControl::IsMoveWrite))
        return;
    Write(kExecuteRegister, motion == Motion::Forward ? kForward : kReverse);
}

void JogControl::Stop()
{
    m_motion = Motion::Stop;
    m_engine.DiscardQueued(&JogControl::IsMoveWrite);
    m_engine.SendDriveRequestFirst(kJogTag, kExecuteRegister, kStop, DRIVE_WRITE);
}

void JogControl::ServoOn()
{
    Write(kExecuteRegister, kServoOn);
}

bool JogControl::IsMoveWrite(const TerminalRequest& request)
{
    // "W", node, mode 1, register, data: a write of forward or reverse to the execute register.
    if (request.tag != kJogTag || !request.text.startsWith(u'W') ||
        request.text.mid(2, 5) != QStringLiteral("1") + kExecuteRegister)
        return false;
    // After W, the node, the mode and four register digits, the data starts at index 7. A stop
    // (0000) or servo (0004) write does not match and stays queued.
    const QString data = request.text.mid(7, 4);
    return data == kForward || data == kReverse;
}

QString JogControl::SpeedRegister() const
{
    return m_bLinear ? kLinearSpeedRegister : kRotarySpeedRegister;
}

void JogControl::Write(const QString& address, const QString& data)
{
    m_engine.SendDriveRequest(kJogTag, address, data, DRIVE_WRITE);
}

} // namespace comm
