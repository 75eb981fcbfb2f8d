#include "CommandRulesService.h"

#include "CommandArguments.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

// Whether the work mode of the mode digit allows the command; modes without a rule allow everything.
bool modeAllows(int modeDigit, const CommandSpec& spec)
{
    switch (modeDigit & 7) {
    case 2:
        return spec.immediate;
    case 3:
        return spec.sequential;
    case 4:
        return spec.program;
    default:
        return true;
    }
}

} // namespace

std::optional<std::string> CommandRulesService::command(const Request& request, DriveContext& drive)
{
    if (request.command == 0)
        return std::nullopt;
    const CommandSpec* spec = drive.state().commands().find(request.command);
    if (!spec)
        return std::nullopt;
    if (!modeAllows(request.mode, *spec))
        return drive.commandError(request, kErrorWorkMode);
    if (!decodeArguments(request, *spec))
        return drive.commandError(request, kErrorBadArgument);
    return std::nullopt;
}

} // namespace drivesim
