/*
 * Simulates jogging by integrating a speed over the time between ticks. Register writes choose the
 * mode and the motion, and tick then moves the position or ends the motion when its conditions no
 * longer hold. Both share the motion, the speed and two time stamps: one for the last integration,
 * one for the last accepted move write.
 */
#include "JogService.h"

#include "CommandArguments.h"
#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

#include <cmath>

namespace drivesim {

namespace {

constexpr uint16_t kFunctionJog = 0x1002;
constexpr uint16_t kJogStop = 0x0000;
constexpr uint16_t kJogForward = 0x0002;
constexpr uint16_t kJogReverse = 0x0003;
constexpr uint16_t kJogServoOn = 0x0004;
constexpr uint16_t kRotarySpeed = 0x0304; // Pn304, rpm
constexpr uint16_t kLinearSpeed = 0x0383; // Pn383, mm/s

// Checked when a move is written and again on each tick, so a lost condition ends the motion at
// the next tick.
bool canMove(const DriveState& state)
{
    const uint16_t word = state.statusWord();
    return (word & kStatusServoOn) && !(word & kStatusAlarm) && !(word & kStatusRunning);
}

} // namespace

std::optional<std::string> JogService::command(const Request& request, DriveContext& /*drive*/)
{
    // A stop command ends a jog move as well; the run commands answer it.
    if (request.command == kCommandStop && carriedOutAtOnce(request))
        m_motion = Motion::Stop;
    return std::nullopt;
}

void JogService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    if (address == kFunctionRegister) {
        // Writing the jog function again while moving leaves the motion running.
        m_jogMode = value == kFunctionJog;
        if (!m_jogMode)
            m_motion = Motion::Stop;
        return;
    }
    if (address != kExecuteRegister || !m_jogMode)
        return;
    DriveState& state = drive.state();
    switch (value) {
    case kJogStop:
        m_motion = Motion::Stop;
        break;
    case kJogForward:
        move(Motion::Forward, drive);
        break;
    case kJogReverse:
        move(Motion::Reverse, drive);
        break;
    case kJogServoOn: {
        const uint16_t word = state.statusWord();
        if ((word & kStatusReady) && !(word & kStatusAlarm))
            state.setFlag(kStatusServoOn, true);
        break;
    }
    default:
        break;
    }
}

void JogService::move(Motion motion, DriveContext& drive)
{
    // A refused move changes nothing, so it does not extend the watchdog time either.
    if (!canMove(drive.state()))
        return;
    // With the last tick at 1000 ms and a move written at 1040, a tick at 1050 counts 10 ms, not
    // 50. A repeated write keeps the old stamp, so no travel is lost.
    if (m_motion == Motion::Stop)
        m_lastTickMs = drive.nowMs(); // the move counts from now
    m_motion = motion;
    // The speed is read only here, so a changed parameter takes effect with the next accepted move
    // write.
    m_speed = speed(drive);
    m_lastMoveMs = drive.nowMs();
}

uint16_t JogService::speed(const DriveContext& drive) const
{
    const bool linear = drive.identity().capabilities & 1;
    return drive.state().read(linear ? kLinearSpeed : kRotarySpeed).value_or(0);
}

void JogService::tick(DriveContext& drive)
{
    const int64_t now = drive.nowMs();
    const int64_t elapsed = now - m_lastTickMs;
    // Advanced before the early returns, so time spent standing still is not added to a later
    // move.
    m_lastTickMs = now;
    if (m_motion == Motion::Stop)
        return;
    if (!canMove(drive.state())) {
        m_motion = Motion::Stop;
        return;
    }
    // The limit itself still passes: at 2000 ms the move goes on, at 2001 it ends. The tick that
    // ends it adds no distance.
    if (m_watchdogMs > 0 && now - m_lastMoveMs > m_watchdogMs) {
        m_motion = Motion::Stop;
        ++m_lapses;
        return;
    }
    // rpm: thousandths of a revolution per ms are rpm / 60; mm/s: micrometres per ms are mm/s.
    const bool linear = drive.identity().capabilities & 1;
    // At 300 rpm this is 5 per ms, so 100 ms add 500, half a revolution.
    const double perMs = linear ? m_speed : m_speed / 60.0;
    m_position += (m_motion == Motion::Forward ? perMs : -perMs) * static_cast<double>(elapsed);
}

void JogService::restarted(DriveContext& /*drive*/)
{
    // The position, the lapse count and the watchdog setting survive a restart.
    m_jogMode = false;
    m_motion = Motion::Stop;
}

std::optional<std::vector<std::string>> JogService::control(const std::vector<std::string>& words,
                                                            DriveContext& /*drive*/)
{
    return millisecondsCommand(words, {"jog", "watchdog"}, m_watchdogMs);
}

void JogService::dump(std::vector<std::string>& lines) const
{
    // Indexed by the value of Motion, so the order must follow the enum.
    static const char* const motions[] = {"stop", "forward", "reverse"};
    lines.push_back(std::string("jog.mode=") + (m_jogMode ? "1" : "0"));
    lines.push_back(std::string("jog.motion=") + motions[static_cast<int>(m_motion)]);
    lines.push_back("jog.speed=" + std::to_string(m_speed));
    lines.push_back("jog.position=" + std::to_string(std::llround(m_position)));
    lines.push_back("jog.lapses=" + std::to_string(m_lapses));
}

} // namespace drivesim
