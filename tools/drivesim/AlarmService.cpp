#include "AlarmService.h"

#include "DriveContext.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionClearTraceback = 0x1006;
constexpr uint16_t kFunctionResetMultiTurn = 0x1013;
constexpr uint16_t kFunctionResetOptionBoard = 0x1014;
constexpr uint16_t kAlarmMultiTurn = 204;
constexpr uint16_t kAlarmOptionBoard = 231;

} // namespace

void AlarmService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (address != kExecuteRegister || value != 0x0001)
        return;
    switch (state.function()) {
    case kFunctionClearTraceback:
        state.clearTraceback();
        break;
    case kFunctionResetMultiTurn:
        if (state.currentAlarm() == kAlarmMultiTurn)
            state.clearAlarm();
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

} // namespace drivesim
