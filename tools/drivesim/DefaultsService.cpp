#include "DefaultsService.h"

#include "DriveContext.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionDefaults = 0x9439;

} // namespace

void DefaultsService::registerWritten(uint16_t address, uint16_t value, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (address != kExecuteRegister || value != 0x0001 || state.function() != kFunctionDefaults)
        return;
    state.resetToDefaults();
    state.setFlag(kStatusNeedReset, true);
    state.functionDone();
}

} // namespace drivesim
