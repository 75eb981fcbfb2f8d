#pragma once

#include "DriveService.h"

namespace drivesim {

// The identification requests: model text (6Ah), version (3Fh), build (78h) and the capability word
// (48h with the sub-command "3B"), each answered in mode "2" with its data.
class IdentityService : public DriveService
{
public:
    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
};

} // namespace drivesim
