#pragma once

#include "DriveService.h"
#include "ProgramService.h"

namespace drivesim {

// The run commands of the command language, carried out in Immediate and Sequential mode (in Program
// mode they are program lines): servo on and off (45h; on only while ready without an alarm), stop (54h;
// "On" ends a running program too), run program (4Eh; a stored program, no alarm, a start line inside the
// program) and home (82h; servo on, no alarm, no program running). They set the status word's servo and
// running bits and, for home, the variables HomeDone, ActualPosition and CommandPosition.
class RunCommandsService : public DriveService
{
public:
    explicit RunCommandsService(const ProgramService& program);

    std::optional<std::string> command(const Request& request, DriveContext& drive) override;
    void restarted(DriveContext& drive) override;
    void dump(std::vector<std::string>& lines) const override;

private:
    std::optional<int> servo(int64_t on, DriveState& state);
    std::optional<int> runProgram(int64_t startLine, DriveState& state);
    std::optional<int> home(DriveContext& drive);

    const ProgramService& m_program;
    bool m_homed = false;
};

} // namespace drivesim
