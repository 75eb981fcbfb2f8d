#pragma once

#include "DriveService.h"

namespace drivesim {

// The drive reset (function 0737h executed): the servo goes off, a running program stops and changed
// parameters are in effect.
class DriveResetService : public DriveService
{
public:
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
};

} // namespace drivesim
