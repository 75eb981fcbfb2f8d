#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace uxquilo::drive {

// Where request lines go and reply lines come from.
class LineTransport
{
public:
    virtual ~LineTransport() = default;
    // Sends the text and a CR; what arrived unasked before is dropped.
    virtual bool sendLine(const std::string& text) = 0;
    // The next line without its CR, or nothing when none is complete in time.
    virtual std::optional<std::string> readLine(std::chrono::milliseconds timeout) = 0;
    // Time for the given number of characters on the wire; zero when the line has no pace.
    virtual std::chrono::microseconds wireTime(size_t characters) const = 0;
};

} // namespace uxquilo::drive
