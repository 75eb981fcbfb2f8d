/*
 * Simulates the drive's alarm functions, which run when the execute register is written, and lets
 * a control command make one later request fail. registerWritten() takes the function from the
 * drive state and acts on the value written to the execute register. refuseRegister() answers from
 * the refusal that control() has stored. The two paths share no state.
 */
#include "AlarmService.h"

#include "ControlWords.h"
#include "DriveContext.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionClearTraceback = 0x1006;
constexpr uint16_t kFunctionResetMultiTurn = 0x1013;
constexpr uint16_t kFunctionResetOptionBoard = 0x1014;
constexpr uint16_t kAlarmMultiTurn = 204;

} // namespace

std::optional<char> AlarmService::refuseRegister(const Request& request, DriveContext& /*drive*/)
{
    if (!m_refusal || m_refusal->address != request.address)
        return std::nullopt;
    // A refusal with a value lets reads and writes of other values pass and stays armed for the
    // matching write.
    if (m_refusal->value && (request.access != '1' || request.data != *m_refusal->value))
        return std::nullopt;
    const char mode = m_refusal->mode;
    m_refusal.reset();
    return mode;
}

void AlarmService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    // Selecting a function cancels the arming, even if it is the same one: 1013h, execute 0002,
    // 1013h again, execute 0001 resets nothing.
    if (address == kFunctionRegister) {
        m_multiTurnArmed = false;
        return;
    }
    if (address != kExecuteRegister)
        return;
    const uint16_t function = state.function();
    if (function == kFunctionResetMultiTurn && value == kArm) {
        m_multiTurnArmed = true;
        return;
    }
    if (value != kExecute)
        return;
    switch (function) {
    case kFunctionClearTraceback:
        state.clearTraceback();
        break;
    case kFunctionResetMultiTurn:
        if (!m_multiTurnArmed)
            return; // not armed: the execute does nothing
        // With another alarm active nothing is cleared, yet the function still counts as run and
        // the arming is used up.
        if (state.currentAlarm() == kAlarmMultiTurn)
            state.clearAlarm();
        m_multiTurnArmed = false;
        break;
    case kFunctionResetOptionBoard:
        if (state.currentAlarm() == kAlarmOptionBoard)
            state.clearAlarm();
        break;
    default:
        return;
    }
    state.functionDone();
}

void AlarmService::restarted(DriveContext& /*drive*/)
{
    m_multiTurnArmed = false;
}

std::optional<std::vector<std::string>> AlarmService::control(const std::vector<std::string>& words,
                                                              DriveContext& /*drive*/)
{
    if (words.size() < 2 || words[0] != "alarm" || words[1] != "refuse")
        return std::nullopt;
    const bool sized = words.size() == 4 || words.size() == 5;
    const auto address = sized ? controlNumberIn(words[2], 16, 0, 0xFFFF) : std::nullopt;
    // The range keeps the mode to one digit, which is turned into a character below.
    const auto mode = sized ? controlNumberIn(words[3], 10, 3, 9) : std::nullopt;
    const auto value = words.size() == 5 ? controlNumberIn(words[4], 16, 0, 0xFFFF) : std::nullopt;
    if (!address || !mode || (words.size() == 5 && !value))
        return controlError("alarm refuse ADDR MODE [VALUE], ADDR and VALUE hexadecimal, MODE from 3 to 9");
    // Replaces a refusal that is still waiting; only one is held at a time.
    m_refusal = Refusal{static_cast<uint16_t>(*address), static_cast<char>('0' + *mode), {}};
    if (value)
        m_refusal->value = static_cast<uint16_t>(*value);
    return controlOk();
}

} // namespace drivesim
