#pragma once

#include "DriveService.h"
#include "ProgramService.h"

namespace drivesim {

// The run commands: servo on and off (45h), stop (54h) and run program (4Eh), which set and clear the
// status word's servo and running bits. A program runs only when one is stored.
class RunCommandsService : public DriveService
{
public:
    explicit RunCommandsService(const ProgramService& program);

    std::optional<std::string> command(const Request& request, DriveContext& drive) override;

private:
    const ProgramService& m_program;
};

} // namespace drivesim
