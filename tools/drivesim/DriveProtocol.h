#pragma once

#include "DriveContext.h"
#include "DriveServices.h"
#include "DriveState.h"
#include "FaultPlan.h"
#include "LineProtocol.h"
#include "ProtocolCodes.h"

#include <optional>
#include <string>

namespace drivesim {

// Answers one request line: the reply (CR included), or nothing when the line is not a request of the
// drive, the drive is restarting or the fault plan drops it. Register requests are answered from the
// state unless a service refuses them; "N" requests go to the services (addStandardServices, and any
// added later), and what no service takes gets the drive's default answer: a status request its store
// state or status word, a code the drive does not know (with a catalogue from a database) error 01h,
// anything else the status word.
class DriveProtocol
{
public:
    DriveProtocol(DriveState& state, FaultPlan& faults, DriveIdentity identity, char node);

    std::optional<std::string> respond(const std::string& line);
    // Time has passed: the services' time-based behaviour runs.
    void tick(int64_t nowMs) { m_services.tick(nowMs); }

    DriveServices& services() { return m_services; }

private:
    std::string respondRegister(const Request& r);
    std::string respondCommand(const Request& r);
    std::string defaultCommandReply(const Request& r);
    std::string registerError(const Request& r, char mode);
    std::string blockRead(const Request& r);
    std::string writeRegister(const Request& r);

    DriveState& m_state;
    FaultPlan& m_faults;
    DriveIdentity m_identity;
    DriveContext m_context;
    DriveServices m_services;
};

} // namespace drivesim
