#include "CamService.h"

#include "DriveContext.h"
#include "ProtocolCodes.h"

namespace drivesim {

std::optional<std::string> CamService::command(const Request& request, DriveContext& drive)
{
    DriveState& state = drive.state();
    if (request.command == kCommandCamStart) {
        state.setTransfer(Transfer::Cam);
        return drive.statusReply(request);
    }
    if (request.command == kCommandStore && state.transfer() == Transfer::Cam) {
        state.setTransfer(Transfer::None);
        state.pushStoreState(kStoreInProgress);
        state.pushStoreState(kStoreEnded);
        return drive.statusReply(request);
    }
    return std::nullopt;
}

} // namespace drivesim
