#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace drivesim {

// Faults that the control channel arms; each one-shot fault is used up by the request or reply it hits.
struct FaultPlan
{
    // The request that makes the drive fall silent: a register request (a write of value only, when set)
    // or a command.
    struct SilenceTrigger
    {
        bool command = false;
        int code = 0; // the command code
        uint16_t address = 0;
        std::optional<uint16_t> value;
    };

    static constexpr int kDropForever = 1000000; // the most `drop N` takes

    int dropRequests = 0;                   // leave the next n requests unanswered
    std::optional<SilenceTrigger> dropFrom; // from the next matching request on, answer nothing
    int replyDelayMs = 0;                   // extra time before every reply
    bool corruptNextChecksum = false;
    std::optional<int> splitNextAt; // send the next reply in two writes, the first of this many bytes
    int splitPauseMs = 50;
    bool joinNextTwo = false;                  // hold the next reply and send it together with the one after
    std::optional<int> commandError;           // answer the next "N" request with this error code
    std::optional<std::string> commandErrorId; // ... and this ID instead of the request's
    std::optional<int> commandErrorFor;        // ... only the next one with this command code
    int noiseBeforeNext = 0; // the next reply comes after this many characters of noise (no CR)
    // A share of the replies (percent) comes late by a time from min to max ms, in a fixed sequence.
    int slowPercent = 0;
    int slowMinMs = 0;
    int slowMaxMs = 0;
    uint32_t slowSequence = 1;
    std::optional<char> registerErrorMode; // answer the next "W" request with this mode digit
};

} // namespace drivesim
