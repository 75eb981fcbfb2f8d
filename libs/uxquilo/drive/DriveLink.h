#pragma once

#include "drive/LineCodec.h"
#include "drive/LineTransport.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace uxquilo::drive {

// Register and command exchanges with one drive: one request at a time, its reply checked against
// the request, re-sent when no usable reply comes. After a failure error() gives a UX_ERROR_* code.
class DriveLink
{
public:
    DriveLink(LineTransport& line, char node);

    void setChecksums(bool on) { m_checksums = on; }
    void setReplyTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    std::optional<uint16_t> readRegister(uint16_t address);
    bool writeRegister(uint16_t address, uint16_t value);
    std::optional<std::vector<uint16_t>> readBlock(uint16_t address, uint16_t count);
    // A command in Immediate mode; the reply's mode and data.
    std::optional<CommandReply> command(int code, std::string_view tail = {});
    std::optional<uint16_t> statusWord();

    int error() const { return m_error; }
    int driveErrorCode() const { return m_driveError; }

    static constexpr int kResends = 2;

private:
    // Sends the request until a reply parses without a problem, the drive refuses it or the re-sends
    // are used up; the last parse, with the error set when it has a problem.
    template <typename Reply, typename Parse>
    Reply exchange(const std::string& request, size_t replyLength, Parse parse);
    std::chrono::milliseconds timeoutFor(size_t requestLength, size_t replyLength) const;

    LineTransport& m_line;
    char m_node;
    bool m_checksums = true;
    std::chrono::milliseconds m_timeout{300};
    int m_error = 0;
    int m_driveError = 0;
};

} // namespace uxquilo::drive
