#include "AlarmService.h"
#include "CamService.h"
#include "DefaultsService.h"
#include "DriveResetService.h"
#include "DriveServices.h"
#include "IdentityService.h"
#include "ProgramService.h"
#include "RunCommandsService.h"

namespace drivesim {

void addStandardServices(DriveServices& services)
{
    services.add(std::make_unique<IdentityService>());
    const ProgramService& program = services.add(std::make_unique<ProgramService>());
    services.add(std::make_unique<CamService>());
    services.add(std::make_unique<RunCommandsService>(program));
    services.add(std::make_unique<AlarmService>());
    services.add(std::make_unique<DefaultsService>());
    services.add(std::make_unique<DriveResetService>());
}

} // namespace drivesim
