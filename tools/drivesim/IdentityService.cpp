/*
 * Answers four identification commands from the drive's identity and returns nothing for other
 * requests. It keeps no state of its own, so each reply reflects the identity at that moment.
 */
#include "IdentityService.h"

#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

namespace {

// Two upper-case digits for each byte, so "AB" becomes "4142"; an empty text gives an empty
// string.
std::string textAsHexPairs(const std::string& text)
{
    std::string hex;
    for (unsigned char c : text)
        hex += hexDigits(c, 2);
    return hex;
}

} // namespace

std::optional<std::string> IdentityService::command(const Request& request, DriveContext& drive)
{
    const DriveIdentity& identity = drive.identity();
    switch (request.command) {
    case kCommandModel:
        return drive.dataReply(request, textAsHexPairs(identity.model));
    case kCommandVersion:
        return drive.dataReply(request, identity.version);
    case kCommandBuild:
        return drive.dataReply(request, identity.build);
    case kCommandCapabilities:
        // The sub-command must match exactly and is repeated in front of the eight digits.
        if (request.tail == "3B")
            return drive.dataReply(request, "3B" + hexDigits(identity.capabilities, 8));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace drivesim
