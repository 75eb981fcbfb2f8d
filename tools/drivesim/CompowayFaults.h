#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace drivesim {

// Faults of the CompoWay/F frames and of the FINS gateway that the control channel arms; each one-shot
// fault is used up by the answer it hits. The counters are the dump's.
struct CompowayFaults
{
    std::optional<std::string> endCode;      // the next answer has this end code and is not carried out
    std::string responseCode = "0000";       // ... with this response code after the command code
    std::optional<std::string> endCodeFor;   // ... the next pass-through of an "N" request with this code
    std::optional<std::string> responseText; // the next answer has end code 00 and this text
    bool corruptBcc = false;                 // the next response frame has a wrong BCC

    std::optional<uint16_t> finsEndCode; // the next FINS response has this end code (main, sub)
    bool wrongSid = false;               // the next FINS response has another SID
    int finsDrops = 0;                   // the gateway leaves the next n commands unanswered

    uint64_t frames = 0;       // CompoWay/F commands answered on the line
    uint64_t finsCommands = 0; // FINS commands received by the gateway
    int gatewayPort = 0;       // the gateway's UDP port, 0 without one
};

} // namespace drivesim
