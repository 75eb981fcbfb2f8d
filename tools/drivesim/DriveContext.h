#pragma once

#include "DriveState.h"
#include "LineProtocol.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace drivesim {

// What a service reaches of the drive: its state, who it is, its clock and the reply framing.
class DriveContext
{
public:
    DriveContext(DriveState& state, const DriveIdentity& identity, char node);

    DriveState& state() { return m_state; }
    const DriveState& state() const { return m_state; }
    const DriveIdentity& identity() const { return m_identity; }
    char node() const { return m_node; }

    // Milliseconds since the drive started, as of the last tick.
    int64_t nowMs() const { return m_nowMs; }
    void setNow(int64_t ms) { m_nowMs = ms; }
    // When the last request came in (answered or not).
    int64_t lastRequestMs() const { return m_lastRequestMs; }
    void noteRequest() { m_lastRequestMs = m_nowMs; }

    // The body with its checksum (or "00" while reply checksums are off) and CR.
    std::string finish(std::string body) const;
    // Mode "0" (or the given mode): ID and code echoed, then the status word and any data after it.
    std::string statusReply(const Request& request, char mode = '0', std::string_view data = {}) const;
    // Mode "2": ID and code echoed, then the data.
    std::string dataReply(const Request& request, std::string_view data) const;
    // Mode "1": the error code in place of the command code, then the status word.
    std::string commandError(const Request& request, int code) const;
    std::string commandError(std::string_view id, int code) const;
    std::string registerReply(char mode, uint16_t address, uint16_t value) const;

private:
    DriveState& m_state;
    const DriveIdentity& m_identity;
    char m_node;
    int64_t m_nowMs = 0;
    int64_t m_lastRequestMs = 0;
};

} // namespace drivesim
