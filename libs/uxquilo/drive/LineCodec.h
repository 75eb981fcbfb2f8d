#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Requests and replies of the drive's line protocol, as the library uses them. Texts are without the
// closing CR.
namespace uxquilo::drive {

// Two's complement of the low byte of the sum of the hexadecimal pairs after the leading letter.
int lineChecksum(std::string_view text);
std::string hexWord(unsigned value, int digits); // upper case, zero padded

// "W": access '0' read, '1' write, '2' block read (data = number of words).
std::string registerRequest(char node, char access, uint16_t address, uint16_t data);
// "N": work mode digit, ID "00", command code, tail.
std::string commandRequest(char node, int workMode, int command, std::string_view tail = {});
// The status request: "N", node, "1", ID "00", no command.
std::string statusRequest(char node);

enum class ReplyProblem {
    None,
    Malformed,  // not a reply of the expected kind, length or digits
    Checksum,   // the checksum does not match
    Mismatch,   // a well-formed reply to another request (node, register, command)
    DriveError, // the drive refused the request
};

struct RegisterReply
{
    ReplyProblem problem = ReplyProblem::Malformed;
    uint16_t value = 0;
    int errorCode = 0; // with DriveError: 0x100 + 0x10 * access digit + the reply's mode digit
};

struct BlockReply
{
    ReplyProblem problem = ReplyProblem::Malformed;
    std::vector<uint16_t> words;
    int errorCode = 0;
};

struct CommandReply
{
    ReplyProblem problem = ReplyProblem::Malformed;
    char mode = '0';
    std::string data;  // after the echoed code: the status word for modes '0' and '1', data for '2'
    int errorCode = 0; // with DriveError: the code of the "N" error reply
    std::optional<uint16_t> statusWord() const;
};

// Text sent as hexadecimal character codes ("544F52" is "TOR"); nothing when it is not such pairs. A
// code 00 ends the text.
std::optional<std::string> textFromHexPairs(std::string_view hex);

// Replies checked against the request they answer; checksums are checked when the drive sends them.
RegisterReply parseRegisterReply(std::string_view reply, std::string_view request, bool checksums);
BlockReply parseBlockReply(std::string_view reply, std::string_view request, bool checksums);
CommandReply parseCommandReply(std::string_view reply, std::string_view request, bool checksums);

} // namespace uxquilo::drive
