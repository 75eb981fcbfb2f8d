/*
 * Parses request lines and builds the replies for the serial protocol, without keeping any state.
 * parseRequest splits off the last two characters as the checksum, then hands the rest to the
 * register or command parser, which fills the Request. Format errors go into its problem text and
 * the checksum result into a flag of its own, so the caller decides what to do about each. Replies
 * are built as a body first and then finished with checksum and CR.
 */
#include "LineProtocol.h"

namespace drivesim {

namespace {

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

// Mode "2" in a register reply means that data words follow the checksum, so the checksum is not
// at the end.
bool isBlockReply(std::string_view reply)
{
    return reply.size() > 2 && reply[0] == 'W' && reply[2] == '2';
}

// The 11 characters are the letter, node, access mode, four address digits and four data digits:
// "W01200003E8" writes 03E8h to 2000h.
void parseRegister(std::string_view body, Request& r)
{
    if (body.size() != 11) {
        r.problem = "a register request has 11 characters before its checksum";
        return;
    }
    r.access = body[2];
    const auto address = hexValue(body.substr(3, 4));
    const auto data = hexValue(body.substr(7, 4));
    if (!address || !data) {
        r.problem = "address and data must be hexadecimal";
        return;
    }
    r.address = static_cast<uint16_t>(*address);
    r.data = static_cast<uint16_t>(*data);
    // Checked last, so address and data are already filled in when the mode is unknown.
    if (r.access != '0' && r.access != '1' && r.access != '2')
        r.problem = "unknown access mode";
}

void parseCommand(std::string_view body, Request& r)
{
    if (body.size() < 5) {
        r.problem = "a command request has a mode and an ID";
        return;
    }
    const int mode = digitValue(body[2]);
    if (mode < 0 || !hexValue(body.substr(3, 2))) {
        r.problem = "mode and ID must be hexadecimal";
        return;
    }
    r.mode = mode;
    r.id = std::string(body.substr(3, 2));
    std::string_view rest = body.substr(5);
    if (rest.empty())
        return; // status poll or line read: no command field
    if (rest.size() < 2 || !hexValue(rest.substr(0, 2))) {
        r.problem = "the command code must be two hexadecimal digits";
        return;
    }
    r.command = static_cast<int>(*hexValue(rest.substr(0, 2)));
    rest.remove_prefix(2);
    // "N08005401" has mode 8 and ID "00", so 54 is the command and 01 its data byte. With mode 7
    // or below, "01" would stay in the tail.
    if (mode > 7) {
        const auto byte = rest.size() >= 2 ? hexValue(rest.substr(0, 2)) : std::nullopt;
        if (!byte) {
            r.problem = "the data byte must be two hexadecimal digits";
            return;
        }
        r.hasDataByte = true;
        r.dataByte = static_cast<uint8_t>(*byte);
        rest.remove_prefix(2);
    }
    r.tail = std::string(rest);
}

} // namespace

std::optional<uint32_t> hexValue(std::string_view text)
{
    // Eight digits are the most that fit into 32 bits, so the loop cannot overflow.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        const int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

int lineChecksum(std::string_view text)
{
    unsigned sum = 0;
    // Starts behind the leading letter; a last digit without a partner counts by itself.
    // "W01200003E8" sums 01 + 20 + 00 + 03 + E8 = 10Ch, whose low byte 0C gives the checksum F4.
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        unsigned group = high < 0 ? 0u : static_cast<unsigned>(high);
        if (i + 1 < text.size()) {
            const int low = digitValue(text[i + 1]);
            group = group * 16 + (low < 0 ? 0u : static_cast<unsigned>(low));
        }
        sum += group;
    }
    // The outer mask turns 100h into 0 when the low byte of the sum is zero.
    return static_cast<int>((0x100 - (sum & 0xFF)) & 0xFF);
}

std::string hexDigits(unsigned value, int width)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(width), '0');
    for (int i = width - 1; i >= 0; --i) {
        text[static_cast<size_t>(i)] = digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

Request parseRequest(std::string_view line)
{
    Request r;
    r.line = std::string(line);
    // The kind stays Invalid and the problem text empty, so callers must test the kind as well.
    if (line.empty() || (line[0] != 'W' && line[0] != 'N'))
        return r;
    r.kind = line[0] == 'W' ? Request::Kind::Register : Request::Kind::Command;
    if (line.size() < 4) {
        r.problem = "too short";
        return r;
    }
    r.node = line[1];
    const std::string_view body = line.substr(0, line.size() - 2);
    // Compared as text with upper-case digits. A mismatch does not stop the parsing.
    r.checksumOk = hexDigits(static_cast<unsigned>(lineChecksum(body)), 2) == line.substr(line.size() - 2);
    if (r.kind == Request::Kind::Register)
        parseRegister(body, r);
    else
        parseCommand(body, r);
    return r;
}

std::string finishReply(std::string body, bool checksumsOn)
{
    body += checksumsOn ? hexDigits(static_cast<unsigned>(lineChecksum(body)), 2) : std::string("00");
    body += '\r';
    return body;
}

std::string finishBlockReply(std::string header, std::string_view words, bool checksumsOn)
{
    std::string reply = finishReply(std::move(header), checksumsOn);
    // Finishing the header first makes the checksum cover the header alone, not the words.
    reply.pop_back(); // the CR goes after the words
    reply += words;
    reply += '\r';
    return reply;
}

std::string registerReplyBody(char node, char mode, uint16_t address, uint16_t value)
{
    return std::string{'W', node, mode} + hexDigits(address, 4) + hexDigits(value, 4);
}

std::string commandReplyBody(char node, char mode, std::string_view id, std::string_view code,
                             std::string_view data)
{
    std::string body{'N', node, mode};
    body += id;
    body += code;
    body += data;
    return body;
}

std::string corruptChecksum(std::string reply)
{
    size_t at = 0;
    if (isBlockReply(reply)) {
        // A block reply has its checksum right behind the 11-character header.
        at = 11;
    } else {
        const size_t end = !reply.empty() && reply.back() == '\r' ? reply.size() - 1 : reply.size();
        if (end < 2)
            return reply;
        at = end - 2;
    }
    if (at + 2 > reply.size())
        return reply;
    const auto old = hexValue(std::string_view(reply).substr(at, 2)).value_or(0);
    // Adding 5Ah modulo 256 never gives the old value back: F4 becomes 4E, and a switched-off "00"
    // becomes "5A". A reply too short to hold a checksum is returned unchanged.
    reply.replace(at, 2, hexDigits((old + 0x5A) & 0xFF, 2));
    return reply;
}

} // namespace drivesim
