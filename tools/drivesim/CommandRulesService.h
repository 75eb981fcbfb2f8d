#pragma once

#include "DriveService.h"

namespace drivesim {

// The drive's checks of a command of its command language (first among the services): the work mode
// must allow it (mode digit 2/A Immediate, 3/B Sequential, 4/C Program; error 04h) and its tail must be
// its argument fields, as wide as the catalogue says, in hexadecimal (error 02h).
class CommandRulesService : public DriveService
{
public:
    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
};

} // namespace drivesim
