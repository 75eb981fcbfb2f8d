#pragma once

#include "DriveService.h"

namespace drivesim {

// The program variables (DriveState::variables, from the database's Variables table). The values request
// (62h) carries a count (2 hexadecimal digits) and as many indexes (4 each); the reply has mode "3": the
// status word, the count and each value as 8 hexadecimal digits (two's complement). Set Variable (51h,
// 81) writes a variable in Immediate or Sequential mode: target index, then the value, or with the data
// byte's bit 1 the index of a variable whose value is copied. Errors: 02h a tail that does not fit the
// count, 0Dh an unknown index, 0Eh a read-only target, 03h a value outside the target's limits. The
// values are in the dump ("var.NAME=VALUE", ControlCommands); "var NAME|INDEX VALUE" sets one.
class VariablesService : public DriveService
{
public:
    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    std::optional<std::vector<std::string>> control(const std::vector<std::string>& words,
                                                    DriveContext& drive) override;

private:
    std::string values(const Request& request, DriveContext& drive) const;
    std::string setVariable(const Request& request, DriveContext& drive) const;
};

} // namespace drivesim
