/*
 * Simulates the reset to defaults as a check before a register write and an effect after it.
 * refuseRegister can turn the execute write down; if the write goes through, registerWritten
 * resets the state and opens a busy window, which refuseRegister then enforces.
 */
#include "DefaultsService.h"

#include "ControlWords.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionDefaults = 0x9439;

} // namespace

std::optional<char> DefaultsService::refuseRegister(const Request& request, DriveContext& drive)
{
    // Tested first, so reads are refused too. A reset at 5000 ms with the 2000 ms setting refuses
    // up to 6999 and answers again at 7000.
    if (drive.nowMs() < m_busyUntilMs)
        return kRegisterBusy;
    const DriveState& state = drive.state();
    const bool execute =
        request.access == '1' && request.address == kExecuteRegister && request.data == 0x0001;
    if (execute && state.function() == kFunctionDefaults && (state.statusWord() & kStatusServoOn))
        return kRefusedWhileServoOn;
    return std::nullopt;
}

void DefaultsService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (address != kExecuteRegister || value != 0x0001 || state.function() != kFunctionDefaults)
        return;
    state.resetToDefaults();
    state.setFlag(kStatusNeedReset, true);
    state.functionDone();
    m_busyUntilMs = drive.nowMs() + m_busyMs;
    ++m_resets;
}

void DefaultsService::tick(DriveContext& drive)
{
    // Kept because dump gets no context to ask for the time.
    m_nowMs = drive.nowMs();
}

void DefaultsService::restarted(DriveContext& /*drive*/)
{
    // A restart ends the busy window early; the count of resets goes on.
    m_busyUntilMs = 0;
}

std::optional<std::vector<std::string>> DefaultsService::control(const std::vector<std::string>& words,
                                                                 DriveContext& /*drive*/)
{
    return millisecondsCommand(words, {"defaultstime"}, m_busyMs);
}

void DefaultsService::dump(std::vector<std::string>& lines) const
{
    lines.push_back("defaults.resets=" + std::to_string(m_resets));
    lines.push_back(std::string("defaults.busy=") + (m_nowMs < m_busyUntilMs ? "1" : "0"));
}

} // namespace drivesim
