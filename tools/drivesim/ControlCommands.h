#pragma once

#include "DriveServices.h"
#include "DriveState.h"
#include "FaultPlan.h"

#include <string>
#include <vector>

namespace drivesim {

// The control channel's line commands. Every command is answered by its data lines and then "OK", or by
// one line "ERROR <reason>":
//   status HHHH | status ready|servo|alarm|emergency|running|needreset on|off
//   alarm CODE (decimal, or 0x... hexadecimal) | alarm clear
//   drop N | delay MS | corrupt | split [BYTES [PAUSE_MS]] | join
//   error n CODE [ID] (hexadecimal) | error w MODE (3-9)
//   store CODE (B0-BF, reported on the next status request) | store fail (the next store fails)
//   dump: lines "ADDR=VALUE" of the registers, then status=HHHH, lock=locked|unlocked,
//         transfer=none|program|cam, alarm.current=CODE, alarm.traceback=CODE ... (newest first),
//         var.NAME=VALUE (decimal), then the services' "key=value" lines
//   quit
// A verb that is none of these goes to the services (DriveServices::control).
class ControlCommands
{
public:
    ControlCommands(DriveState& state, FaultPlan& faults, DriveServices* services = nullptr);

    std::vector<std::string> execute(const std::string& line);
    bool quitRequested() const { return m_quit; }

private:
    void dumpSharedState(std::vector<std::string>& out) const;

    DriveState& m_state;
    FaultPlan& m_faults;
    DriveServices* m_services;
    bool m_quit = false;
};

} // namespace drivesim
