#include "AlarmService.h"

#include "DriveContext.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionClearTraceback = 0x1006;
constexpr uint16_t kFunctionResetMultiTurn = 0x1013;
constexpr uint16_t kFunctionResetOptionBoard = 0x1014;
constexpr uint16_t kAlarmMultiTurn = 204;

} // namespace

void AlarmService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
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

} // namespace drivesim
