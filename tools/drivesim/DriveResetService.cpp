#include "DriveResetService.h"

#include "DriveContext.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionDriveReset = 0x0737;

} // namespace

void DriveResetService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (address != kExecuteRegister || value != 0x0001 || state.function() != kFunctionDriveReset)
        return;
    state.setFlag(kStatusNeedReset | kStatusServoOn | kStatusRunning, false);
    state.functionDone();
}

} // namespace drivesim
