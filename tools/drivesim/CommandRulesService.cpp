#include "CommandRulesService.h"

#include "CommandArguments.h"
#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

// Whether the work mode of the mode digit allows the command; modes without a rule allow everything.
bool modeAllows(int modeDigit, const CommandShape& shape)
{
    switch (modeDigit & 7) {
    case 2:
        return shape.immediate;
    case 3:
        return shape.sequential;
    case 4:
        return shape.program;
    default:
        return true;
    }
}

} // namespace

std::optional<std::string> CommandRulesService::command(const Request& request, DriveContext& drive)
{
    if (request.command == 0)
        return std::nullopt;
    const CommandShape* shape = drive.state().commands().find(request.command);
    if (!shape)
        return std::nullopt;
    if (!modeAllows(request.mode, *shape))
        return drive.commandError(request, kErrorWorkMode);
    if (!decodeArguments(request, *shape))
        return drive.commandError(request, kErrorBadArgument);
    return std::nullopt;
}

} // namespace drivesim
