/*
 * Builds the drive's request lines and takes its reply lines apart, without any input or output of
 * its own. The request builders lay the fields out at fixed positions and append the checksum
 * last, over the text so far. The parsers rely on the same positions: they test the shape first,
 * then the checksum, then whether the reply answers the given request, and return at the first
 * failure. A result starts as Malformed and becomes None only at the end, so an early return needs
 * no extra assignment.
 */
#include "drive/LineCodec.h"

namespace uxquilo::drive {

namespace {

constexpr int kStoreStateFirst = 0xB0;
constexpr int kStoreStateLast = 0xBF;

// The -1 for a character that is no digit lets hexValue reject the text, while lineChecksum counts
// such a character as 0.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Strict conversion: no sign, blank or prefix passes, and empty text is refused. Eight digits is
// the most that fits the 32 bits of the value, so the loop cannot overflow.
std::optional<unsigned> hexValue(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        const int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return value;
}

// Compared as text, and hexWord writes upper case, so the two characters must be upper case to
// match.
bool checksumMatches(std::string_view covered, std::string_view written)
{
    return hexWord(static_cast<unsigned>(lineChecksum(covered)), 2) == written;
}

// The reply's own checksum: the two characters before the end.
bool trailingChecksumOk(std::string_view reply, bool checksums)
{
    // The last two characters are split off without a length check here; the parsers have already
    // made sure of at least 9 characters. With checksums off the two characters are still expected
    // in the line but their value is ignored.
    return !checksums || checksumMatches(reply.substr(0, reply.size() - 2), reply.substr(reply.size() - 2));
}

} // namespace

// For "N1100" the pairs are 11 and 00, the sum is 0x11 and the result 0x100 - 0x11 = 0xEF, so the
// status request to node '1' reads "N1100EF". A digit left over at the end counts as a group of
// its own.
int lineChecksum(std::string_view text)
{
    unsigned sum = 0;
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        unsigned group = high < 0 ? 0u : static_cast<unsigned>(high);
        if (i + 1 < text.size()) {
            const int low = digitValue(text[i + 1]);
            group = group * 16 + (low < 0 ? 0u : static_cast<unsigned>(low));
        }
        sum += group;
    }
    // The outer mask matters when the low byte of the sum is 0: 0x100 - 0 would otherwise give
    // 0x100, which does not fit two digits.
    return static_cast<int>((0x100 - (sum & 0xFF)) & 0xFF);
}

// Filled from the right, four bits at a time. Higher digits that find no room are dropped: 0x1234
// with two digits gives "34".
std::string hexWord(unsigned value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// Positions: letter 0, node 1, access 2, address 3 to 6, data 7 to 10, checksum 11 and 12. Writing
// 0x0001 to 0x2001 on node '1' gives "W1120010001" with the sum 0x33, so "CD" is appended.
std::string registerRequest(char node, char access, uint16_t address, uint16_t data)
{
    std::string text{'W', node, access};
    text += hexWord(address, 4);
    // A read carries "0000" whatever data the caller passes.
    text += hexWord(access == '0' ? 0 : data, 4);
    return text + hexWord(static_cast<unsigned>(lineChecksum(text)), 2);
}

// The work mode must be 0 to 9 to stay one digit. The tail goes in before the checksum is taken
// and is covered by it: node '1', mode 0, command 0x45 and tail "01" give "N10004501" and the
// checksum "AA".
std::string commandRequest(char node, int workMode, int command, std::string_view tail)
{
    std::string text{'N', node, static_cast<char>('0' + workMode)};
    text += "00";
    text += hexWord(static_cast<unsigned>(command), 2);
    text += tail;
    return text + hexWord(static_cast<unsigned>(lineChecksum(text)), 2);
}

// Seven characters with the checksum, two fewer than the shortest command request;
// parseCommandReply tells the two apart by this length.
std::string statusRequest(char node)
{
    std::string text{'N', node, '1', '0', '0'};
    return text + hexWord(static_cast<unsigned>(lineChecksum(text)), 2);
}

std::optional<std::string> textFromHexPairs(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const auto code = hexValue(hex.substr(i, 2));
        if (!code)
            return std::nullopt;
        // Pairs after a 00 are not looked at, so padding behind the text need not be valid digits.
        if (*code == 0)
            break;
        text += static_cast<char>(*code);
    }
    return text;
}

// The order of the tests decides which problem is reported: a damaged line counts as Checksum
// before its fields are compared, and a refusal is accepted only when node and address show that
// it belongs to this request.
RegisterReply parseRegisterReply(std::string_view reply, std::string_view request, bool checksums)
{
    RegisterReply result;
    if (reply.size() != 13 || reply[0] != 'W' || request.size() < 11)
        return result;
    // Address and checksum digits are tested along with the value, so a line with other characters
    // there is Malformed even when checksums are off.
    const auto value = hexValue(reply.substr(7, 4));
    if (!value || !hexValue(reply.substr(3, 4)) || !hexValue(reply.substr(11, 2)))
        return result;
    if (!trailingChecksumOk(reply, checksums)) {
        result.problem = ReplyProblem::Checksum;
        return result;
    }
    if (reply[1] != request[1] || reply.substr(3, 4) != request.substr(3, 4)) {
        result.problem = ReplyProblem::Mismatch;
        return result;
    }
    const char mode = reply[2];
    if (mode >= '3' && mode <= '9') {
        result.problem = ReplyProblem::DriveError;
        // A write (access '1') refused with mode '4' gives 0x100 + 0x10 + 4 = 0x114.
        result.errorCode = 0x100 + 0x10 * digitValue(request[2]) + digitValue(mode);
        return result;
    }
    if (mode != request[2]) {
        result.problem = ReplyProblem::Mismatch;
        return result;
    }
    // A write is echoed with the value written.
    if (mode == '1' && reply.substr(7, 4) != request.substr(7, 4)) {
        result.problem = ReplyProblem::Mismatch;
        return result;
    }
    result.problem = ReplyProblem::None;
    result.value = static_cast<uint16_t>(*value);
    return result;
}

// The words of a successful reply follow the 13 characters of the header and its checksum. A
// refusal has the shape of a register reply instead, so it is passed to parseRegisterReply with
// the same request.
BlockReply parseBlockReply(std::string_view reply, std::string_view request, bool checksums)
{
    BlockReply result;
    if (reply.size() == 13 && reply[0] == 'W' && reply[2] >= '3' && reply[2] <= '9') {
        const RegisterReply error = parseRegisterReply(reply, request, checksums);
        result.problem = error.problem;
        result.errorCode = error.errorCode;
        return result;
    }
    if (reply.size() < 13 || reply[0] != 'W' || reply[2] != '2' || request.size() < 11)
        return result;
    const auto count = hexValue(reply.substr(7, 4));
    // The length must agree with the count in the header, such as 13 + 8 = 21 characters for two
    // words. This also guarantees that the loop below cuts out whole groups of four.
    if (!count || !hexValue(reply.substr(3, 4)) || reply.size() != 13 + 4 * static_cast<size_t>(*count))
        return result;
    result.words.reserve(*count);
    for (size_t i = 13; i < reply.size(); i += 4) {
        const auto word = hexValue(reply.substr(i, 4));
        if (!word) {
            // Words already converted are dropped, so a result with a problem carries none.
            result.words.clear();
            return result;
        }
        result.words.push_back(static_cast<uint16_t>(*word));
    }
    // The checksum stands in the middle of the line and covers only the 11 characters before it,
    // not the words after it.
    if (checksums && !checksumMatches(reply.substr(0, 11), reply.substr(11, 2))) {
        result.problem = ReplyProblem::Checksum;
        result.words.clear();
        return result;
    }
    // Letter and node, then address and count together, must equal those of the request.
    if (reply.substr(0, 2) != request.substr(0, 2) || reply.substr(3, 8) != request.substr(3, 8)) {
        result.problem = ReplyProblem::Mismatch;
        result.words.clear();
        return result;
    }
    result.problem = ReplyProblem::None;
    return result;
}

// Positions: letter 0, node 1, mode 2, ID 3 and 4, code 5 and 6, then data of any length, and the
// checksum in the last two. Nine characters is therefore a reply with empty data.
CommandReply parseCommandReply(std::string_view reply, std::string_view request, bool checksums)
{
    CommandReply result;
    if (reply.size() < 9 || reply[0] != 'N' || request.size() < 7)
        return result;
    if (!hexValue(reply.substr(3, 4)) || !hexValue(reply.substr(reply.size() - 2)))
        return result;
    if (!trailingChecksumOk(reply, checksums)) {
        result.problem = ReplyProblem::Checksum;
        return result;
    }
    if (reply[1] != request[1]) {
        result.problem = ReplyProblem::Mismatch;
        return result;
    }
    result.mode = reply[2];
    result.data = std::string(reply.substr(7, reply.size() - 9));
    // In mode '1' the code field is a report of the drive and not an echo, so it is judged here
    // and not compared with the command sent. Code B3 passes; code 10 becomes a DriveError with
    // errorCode 0x10. The dereference relies on the digit test above.
    if (result.mode == '1') {
        const int code = static_cast<int>(*hexValue(reply.substr(5, 2)));
        // Codes B0 to BF report the drive's storing state; the reply still carries the status word.
        if (code < kStoreStateFirst || code > kStoreStateLast) {
            result.problem = ReplyProblem::DriveError;
            result.errorCode = code;
            return result;
        }
        result.problem = ReplyProblem::None;
        return result;
    }
    // The status request has no command field; the drive echoes "00" for it.
    const std::string_view sentCode = request.size() >= 9 ? request.substr(5, 2) : std::string_view("00");
    if (reply.substr(5, 2) != sentCode) {
        result.problem = ReplyProblem::Mismatch;
        return result;
    }
    result.problem = ReplyProblem::None;
    return result;
}

// Reads the first four characters of the data; shorter data or other characters give nothing
// instead of a partial number.
std::optional<uint16_t> CommandReply::statusWord() const
{
    if (data.size() < 4)
        return std::nullopt;
    const auto word = hexValue(std::string_view(data).substr(0, 4));
    return word ? std::optional<uint16_t>(static_cast<uint16_t>(*word)) : std::nullopt;
}

} // namespace uxquilo::drive
