#include "AlarmService.h"
#include "CamService.h"
#include "CommandRulesService.h"
#include "DefaultsService.h"
#include "DriveResetService.h"
#include "DriveServices.h"
#include "EncoderService.h"
#include "IdentityService.h"
#include "JogService.h"
#include "ProgramService.h"
#include "RunCommandsService.h"
#include "TraceRecorderService.h"
#include "TuningService.h"
#include "VariablesService.h"

namespace drivesim {

void addStandardServices(DriveServices& services)
{
    services.add(std::make_unique<CommandRulesService>()); // refuses what no service may carry out
    services.add(std::make_unique<IdentityService>());
    // Program mode lines are stored before any service could carry them out.
    const ProgramService& program = services.add(std::make_unique<ProgramService>());
    services.add(std::make_unique<CamService>());
    services.add(std::make_unique<VariablesService>());
    services.add(std::make_unique<JogService>()); // sees a stop command before the run commands answer it
    services.add(std::make_unique<RunCommandsService>(program));
    services.add(std::make_unique<AlarmService>());
    services.add(std::make_unique<DefaultsService>());
    services.add(std::make_unique<EncoderService>());
    services.add(std::make_unique<DriveResetService>());
    services.add(std::make_unique<TraceRecorderService>());
    services.add(std::make_unique<TuningService>());
}

} // namespace drivesim
