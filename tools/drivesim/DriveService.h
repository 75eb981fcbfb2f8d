#pragma once

#include "LineProtocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drivesim {

class DriveContext;

// One behaviour of the drive, kept in its own class and registered with DriveServices. Every member has
// a default that does nothing, so a service overrides only what it takes part in (see README.md).
class DriveService
{
public:
    virtual ~DriveService() = default;

    // An "N" request that passed the checksum and format checks: the finished reply when the service
    // answers it, nothing to let the next service (and in the end the drive's default) answer.
    virtual std::optional<std::string> command(const Request& /*request*/, DriveContext& /*drive*/)
    {
        return std::nullopt;
    }

    // A register request (read, write or block read) that passed the checksum and format checks, before
    // the drive carries it out: the mode digit of the error reply when the service refuses it (a busy
    // drive, a function not allowed now), nothing to let it go on.
    virtual std::optional<char> refuseRegister(const Request& /*request*/, DriveContext& /*drive*/)
    {
        return std::nullopt;
    }

    // A register write that the drive accepted, the function and execute registers 2000h and 2001h
    // included; every service hears every write.
    virtual void registerWritten(uint16_t /*address*/, uint16_t /*value*/, DriveContext& /*drive*/) {}

    // Time has passed; drive.nowMs() is the drive's clock. Called before every request and periodically.
    virtual void tick(DriveContext& /*drive*/) {}

    // The drive has restarted (DriveState::restart has run): drop what does not survive a restart.
    virtual void restarted(DriveContext& /*drive*/) {}

    // A control-socket command split into words: the answer lines ending in "OK" or "ERROR ...", or
    // nothing when the verb is not the service's.
    virtual std::optional<std::vector<std::string>> control(const std::vector<std::string>& /*words*/,
                                                            DriveContext& /*drive*/)
    {
        return std::nullopt;
    }

    // Lines "key=value" for the control socket's dump, keys in lower case with the service's prefix.
    virtual void dump(std::vector<std::string>& /*lines*/) const {}
};

} // namespace drivesim
