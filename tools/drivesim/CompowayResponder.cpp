/*
 * Answers CompoWay/F commands by rewriting them as the drive's own request lines and turning its
 * replies back into response texts. Line frames and pass-through data meet in answer, which uses
 * up an armed fault first and only then picks a handler by the four-character command code. The
 * handlers reach the drive through ask. An empty result means silence, and both entry points pass
 * it on.
 */
#include "CompowayResponder.h"

#include "DriveProtocol.h"
#include "LineProtocol.h"

namespace drivesim {

namespace {

constexpr std::string_view kPassThrough = "3005";
constexpr std::string_view kRead = "3403";
constexpr std::string_view kWrite = "3404";
constexpr std::string_view kNormalResponse = "0000";
constexpr std::string_view kUnknownCommand = "0401";
constexpr std::string_view kPassThroughHead = "000";
constexpr std::string_view kReplyHead = "00";
constexpr std::string_view kAddressBlock = "00000001";
constexpr std::string_view kWordCount = "0002";
constexpr std::size_t kCodeSize = 4;
constexpr std::size_t kReadSize = 16;  // address block, register, word count
constexpr std::size_t kWriteSize = 20; // and the value
constexpr std::size_t kFixedBodySize = 23;

// The response code of a register request the drive refused, by the mode digit of its error reply.
std::string responseCodeFor(char mode)
{
    switch (mode) {
    case '3':
        return "1101"; // no such register
    case '4':
        return "3003"; // read only
    case '5':
        return "1100"; // out of range
    case '9':
        return "1002"; // bad format
    default:
        return "2203"; // busy, locked, not while the servo is on
    }
}

// Always two digits, so node 7 is "07", because isForThisDrive compares it as text with the node
// of the command.
std::string nodeText(int node)
{
    return {static_cast<char>('0' + node / 10 % 10), static_cast<char>('0' + node % 10)};
}

// The variables request and the cam points come as fixed blocks: the drive reads what the count says.
std::string_view trimFixedBody(std::string_view body)
{
    if (body.size() != kFixedBodySize)
        return body;
    const bool variables = body[0] == '6' && body.substr(3, 2) == "62";
    const bool camPoints = body[0] == '2' && body.substr(3, 2) == "7E";
    if (!variables && !camPoints)
        return body;
    const auto count = hexValue(body.substr(5, 2));
    if (!count)
        return body;
    // Seven characters come before the values (mode digit, ID, code and count) and each value
    // takes four. A count of 2 keeps 7 + 8 = 15 characters, 4 keeps all 23, and a larger count is
    // held to 23.
    return body.substr(0, std::min(kFixedBodySize, std::size_t(7 + 4 * *count)));
}

// Whether a command text passes on an "N" request with the command code (after the mode digit and ID).
bool carriesCommand(std::string_view text, std::string_view code)
{
    // The code stands at 4 + 3 + 3 = 10: after the command code, the pass-through head, and the
    // mode digit and ID. The size is tested before the second substr, which would throw if it
    // started past the end.
    const std::size_t at = kCodeSize + kPassThroughHead.size() + 3;
    return text.substr(0, kCodeSize) == kPassThrough && text.size() >= at + code.size() &&
           text.substr(at, code.size()) == code;
}

} // namespace

// driveNode is the node character put into the drive's request lines; it is separate from m_node,
// the number that incoming frames are matched against.
CompowayResponder::CompowayResponder(DriveProtocol& protocol, CompowayFaults& faults, char driveNode)
    : m_protocol(protocol)
    , m_faults(faults)
    , m_driveNode(driveNode)
{}

bool CompowayResponder::isForThisDrive(const compoway::CommandFrame& command) const
{
    return command.node == nodeText(m_node);
}

std::optional<std::string> CompowayResponder::respondToFrame(std::string_view frame)
{
    const auto command = compoway::decodeCommand(frame);
    if (!command || !isForThisDrive(*command))
        return std::nullopt;
    // Commands with a wrong BCC are counted too, but frames for other nodes are not.
    ++m_faults.frames;
    // This reply stands when the BCC is wrong. answer is then not called, so the drive does
    // nothing and an armed end code or text waits for a later command.
    Answer reply{std::string(compoway::kEndBccError), {}};
    if (command->bccOk) {
        auto answered = answer(command->text);
        if (!answered)
            return std::nullopt;
        reply = *answered;
    }
    std::string response =
        compoway::encodeResponse(command->node, command->subAddress, reply.endCode, reply.text);
    // Reached only when there is a response to spoil, so a command left unanswered does not use up
    // this fault.
    if (m_faults.corruptBcc) {
        m_faults.corruptBcc = false;
        // Flipping one bit makes sure that the byte differs from the right BCC.
        response.back() = static_cast<char>(response.back() ^ 0x40);
    }
    return response;
}

std::optional<std::string> CompowayResponder::respondToPassThrough(const compoway::CommandFrame& command)
{
    const auto reply = answer(command.text);
    if (!reply)
        return std::nullopt;
    return command.node + command.subAddress + reply->endCode + reply->text;
}

std::optional<CompowayResponder::Answer> CompowayResponder::answer(std::string_view text)
{
    // With endCodeFor set, other commands pass by and the fault stays armed. When it hits, the
    // command code is sent back with the armed response code and the drive is never asked.
    if (m_faults.endCode && (!m_faults.endCodeFor || carriesCommand(text, *m_faults.endCodeFor))) {
        Answer refused{*m_faults.endCode, std::string(text.substr(0, kCodeSize)) + m_faults.responseCode};
        m_faults.endCode.reset();
        m_faults.endCodeFor.reset();
        m_faults.responseCode = kNormalResponse;
        return refused;
    }
    // If an end code is armed as well, it goes first and this text waits for the next answer that
    // the end code does not take.
    if (m_faults.responseText) {
        Answer given{std::string(compoway::kEndNormal), *m_faults.responseText};
        m_faults.responseText.reset();
        return given;
    }
    if (text.size() < kCodeSize)
        return Answer{std::string(compoway::kEndFormatError), {}};
    const std::string_view command = text.substr(0, kCodeSize);
    const std::string_view rest = text.substr(kCodeSize);
    if (command == kPassThrough)
        return passThrough(rest);
    if (command == kRead)
        return readRegister(rest);
    if (command == kWrite)
        return writeRegister(rest);
    return Answer{std::string(compoway::kEndCommandError),
                  std::string(command) + std::string(kUnknownCommand)};
}

std::optional<std::string> CompowayResponder::ask(const std::string& lineWithoutChecksum)
{
    // The checksum is taken over the whole line, from its letter on, so the line must be complete
    // when it gets here.
    return m_protocol.respond(lineWithoutChecksum +
                              hexDigits(unsigned(lineChecksum(lineWithoutChecksum)), 2));
}

std::optional<CompowayResponder::Answer> CompowayResponder::passThrough(std::string_view rest)
{
    // The three characters beyond the head are the mode digit and the ID, the least that is passed
    // on to the drive.
    if (rest.size() < kPassThroughHead.size() + 3 ||
        rest.substr(0, kPassThroughHead.size()) != kPassThroughHead)
        return Answer{std::string(compoway::kEndFormatError), {}};
    const std::string_view body = trimFixedBody(rest.substr(kPassThroughHead.size()));
    const auto reply = ask(std::string("N") + m_driveNode + std::string(body));
    // The reply without its letter, checksum and CR.
    if (!reply || reply->size() < 4)
        return std::nullopt;
    // One character goes in front and three behind, so a reply of 10 gives 6. The size check above
    // keeps this length from wrapping below zero.
    return Answer{std::string(compoway::kEndNormal),
                  std::string(kPassThrough) + std::string(kNormalResponse) + std::string(kReplyHead) +
                      reply->substr(1, reply->size() - 4)};
}

std::optional<CompowayResponder::Answer> CompowayResponder::readRegister(std::string_view rest)
{
    // The register is at characters 8 to 11, between the address block and the word count; only a
    // count of one register's value, "0002", is taken.
    if (rest.size() != kReadSize || rest.substr(0, 8) != kAddressBlock || rest.substr(12, 4) != kWordCount)
        return Answer{std::string(compoway::kEndFormatError), {}};
    const auto reply = ask(std::string("W") + m_driveNode + '0' + std::string(rest.substr(8, 4)) + "0000");
    if (!reply || reply->size() < 11)
        return std::nullopt;
    // A reply that does not repeat the mode digit of the read is a refusal, and its digit selects
    // the response code.
    if ((*reply)[2] != '0')
        return Answer{std::string(compoway::kEndCommandError),
                      std::string(kRead) + responseCodeFor((*reply)[2])};
    // rest already holds the address block, register and word count, so it is echoed whole. The
    // value is characters 7 to 10 of the reply, which is why 11 were required.
    return Answer{std::string(compoway::kEndNormal), std::string(kRead) + std::string(kNormalResponse) +
                                                         std::string(rest) + reply->substr(7, 4)};
}

std::optional<CompowayResponder::Answer> CompowayResponder::writeRegister(std::string_view rest)
{
    if (rest.size() != kWriteSize || rest.substr(0, 8) != kAddressBlock || rest.substr(12, 4) != kWordCount)
        return Answer{std::string(compoway::kEndFormatError), {}};
    const auto reply = ask(std::string("W") + m_driveNode + '1' + std::string(rest.substr(8, 4)) +
                           std::string(rest.substr(16, 4)));
    // Three characters are enough here, as only the mode digit at index 2 is looked at.
    if (!reply || reply->size() < 3)
        return std::nullopt;
    if ((*reply)[2] != '1')
        return Answer{std::string(compoway::kEndCommandError),
                      std::string(kWrite) + responseCodeFor((*reply)[2])};
    return Answer{std::string(compoway::kEndNormal), std::string(kWrite) + std::string(kNormalResponse)};
}

} // namespace drivesim
