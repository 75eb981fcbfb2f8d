#pragma once

#include "DriveService.h"

namespace drivesim {

// The cam store: the start command (7Bh) opens a cam download and the end command (60h) stores it.
class CamService : public DriveService
{
public:
    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
};

} // namespace drivesim
