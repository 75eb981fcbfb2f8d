/*
 * Follows the writes to the function and execute registers and carries out the set-up when arm and
 * execute come in that order. The function number lives in the shared DriveState, the armed mark
 * here. A refused step is stopped before it becomes a write, so the mark stays as it was.
 */
#include "EncoderService.h"

#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionEncoderSetup = 0x9670;

bool isEncoderAlarm(uint16_t code)
{
    return (code >= 0x81 && code <= 0x86) || code == 0xC8;
}

} // namespace

std::optional<char> EncoderService::refuseRegister(const Request& request, DriveContext& drive)
{
    const DriveState& state = drive.state();
    const bool step = request.access == '1' && request.address == kExecuteRegister &&
                      (request.data == kExecute || request.data == kArm);
    if (step && state.function() == kFunctionEncoderSetup && (state.statusWord() & kStatusServoOn))
        return kRefusedWhileServoOn;
    return std::nullopt;
}

void EncoderService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    // Writing the function register disarms, even with the same number, so the arm write has to
    // follow it.
    if (address == kFunctionRegister)
        m_armed = false;
    if (address != kExecuteRegister || state.function() != kFunctionEncoderSetup)
        return;
    if (value == kArm) {
        m_armed = true;
    } else if (value == kExecute && m_armed) {
        // Cleared by hand, since functionDone() changes the register without a registerWritten()
        // call. Another set-up needs the function and the arm write again.
        m_armed = false;
        m_multiTurn = 0;
        ++m_setups;
        if (isEncoderAlarm(state.currentAlarm()))
            state.clearAlarm();
        state.functionDone();
    }
}

void EncoderService::restarted(DriveContext& /*drive*/)
{
    // The multi-turn count and the number of set-ups outlast the restart.
    m_armed = false;
}

std::optional<std::vector<std::string>> EncoderService::control(const std::vector<std::string>& words,
                                                                DriveContext& /*drive*/)
{
    if (words[0] != "multiturn")
        return std::nullopt;
    // A missing or surplus word ends in the same error as a number out of range.
    const auto turns = words.size() == 2 ? controlNumberIn(words[1], 10, -32768, 32767) : std::nullopt;
    if (!turns)
        return controlError("multiturn wants a count from -32768 to 32767");
    m_multiTurn = static_cast<int>(*turns);
    return controlOk();
}

void EncoderService::dump(std::vector<std::string>& lines) const
{
    lines.push_back("encoder.multiturn=" + std::to_string(m_multiTurn));
    lines.push_back("encoder.setups=" + std::to_string(m_setups));
}

} // namespace drivesim
