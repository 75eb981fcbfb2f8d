#pragma once

#include "DriveService.h"

namespace drivesim {

// The alarm functions started through 2000h/2001h: clear the traceback (1006h), reset the multi-turn
// limit disagreement 204 (1013h) and the option board alarm 231 (1014h).
class AlarmService : public DriveService
{
public:
    void registerWritten(uint16_t address, uint16_t value, DriveContext& drive) override;
};

} // namespace drivesim
