#pragma once

#include "DriveService.h"

namespace drivesim {

// The reset to default parameters (function 9439h executed): every seeded register takes its default
// again, and the drive needs a reset before they are in effect.
class DefaultsService : public DriveService
{
public:
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
};

} // namespace drivesim
