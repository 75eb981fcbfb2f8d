/*
 * Sends requests to one drive over a line transport and returns the parsed replies. Each public
 * operation builds a request line and hands it to exchange() with a parser that checks replies
 * against that request. exchange() handles timeouts, resends and the error state, so the
 * operations only turn a problem into an empty or false result. The cause is left in m_error, and
 * the drive's own code in m_driveError.
 */
#include "drive/DriveLink.h"

#include "uxquilo.h"

namespace uxquilo::drive {

namespace {

// These reply lengths only feed the timeout; replies of another length are not rejected by them.
constexpr size_t kRegisterReplyLength = 14;
constexpr size_t kCommandReplyLength = 64;

int errorFor(ReplyProblem problem)
{
    switch (problem) {
    case ReplyProblem::None:
        return UX_ERROR_NONE;
    case ReplyProblem::DriveError:
        return UX_ERROR_DRIVE;
    default:
        return UX_ERROR_BAD_REPLY;
    }
}

} // namespace

DriveLink::DriveLink(LineTransport& line, char node)
    : m_line(line)
    , m_node(node)
{}

// The reply length is an estimate, so a longer expected reply simply gets a later deadline.
std::chrono::milliseconds DriveLink::timeoutFor(size_t requestLength, size_t replyLength) const
{
    // Twice the wire time of both lines on top of the drive's own time to answer.
    const auto wire = m_line.wireTime(requestLength + replyLength);
    return m_timeout + std::chrono::duration_cast<std::chrono::milliseconds>(2 * wire);
}

// Sends the request up to kResends + 1 times. Silence or an unusable reply leads to a resend,
// while a port failure or an error reported by the drive ends the exchange at once. The same line
// is sent again, so a write or command can reach the drive more than once.
template <typename Reply, typename Parse>
Reply DriveLink::exchange(const std::string& request, size_t replyLength, Parse parse)
{
    Reply reply;
    bool answered = false;
    for (int attempt = 0; attempt <= kResends; ++attempt) {
        if (!m_line.sendLine(request)) {
            m_error = UX_ERROR_PORT;
            return reply;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeoutFor(request.size() + 1, replyLength);
        // Lines that answer an earlier request are passed over until the deadline.
        for (;;) {
            // The deadline is fixed per attempt, so passed-over lines use up the remaining time
            // instead of extending it. Less than a whole millisecond left counts as expired.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const auto line = left.count() > 0 ? m_line.readLine(left) : std::nullopt;
            if (!line)
                break;
            answered = true;
            reply = parse(*line);
            // A late answer to the previous attempt still matches, as the request is unchanged,
            // and is accepted.
            if (reply.problem != ReplyProblem::Mismatch)
                break;
        }
        if (reply.problem == ReplyProblem::None) {
            m_error = UX_ERROR_NONE;
            return reply;
        }
        if (reply.problem == ReplyProblem::DriveError)
            break;
    }
    // The last parsed reply outlives its attempt: a malformed reply followed by silence is
    // reported as a bad reply, not as no reply.
    m_error = answered ? errorFor(reply.problem) : UX_ERROR_NO_REPLY;
    m_driveError = reply.problem == ReplyProblem::DriveError ? reply.errorCode : 0;
    return reply;
}

std::optional<uint16_t> DriveLink::readRegister(uint16_t address)
{
    const std::string request = registerRequest(m_node, '0', address, 0);
    const auto reply = exchange<RegisterReply>(request, kRegisterReplyLength, [&](std::string_view line) {
        return parseRegisterReply(line, request, m_checksums);
    });
    return reply.problem == ReplyProblem::None ? std::optional<uint16_t>(reply.value) : std::nullopt;
}

bool DriveLink::writeRegister(uint16_t address, uint16_t value)
{
    const std::string request = registerRequest(m_node, '1', address, value);
    const auto reply = exchange<RegisterReply>(request, kRegisterReplyLength, [&](std::string_view line) {
        return parseRegisterReply(line, request, m_checksums);
    });
    return reply.problem == ReplyProblem::None;
}

std::optional<std::vector<uint16_t>> DriveLink::readBlock(uint16_t address, uint16_t count)
{
    const std::string request = registerRequest(m_node, '2', address, count);
    auto reply =
        exchange<BlockReply>(request, kRegisterReplyLength + 4 * size_t{count}, [&](std::string_view line) {
            return parseBlockReply(line, request, m_checksums);
        });
    if (reply.problem != ReplyProblem::None)
        return std::nullopt;
    return std::move(reply.words);
}

std::optional<CommandReply> DriveLink::command(int code, std::string_view tail)
{
    constexpr int kImmediateMode = 2;
    const std::string request = commandRequest(m_node, kImmediateMode, code, tail);
    auto reply = exchange<CommandReply>(request, kCommandReplyLength, [&](std::string_view line) {
        return parseCommandReply(line, request, m_checksums);
    });
    if (reply.problem != ReplyProblem::None)
        return std::nullopt;
    return reply;
}

std::optional<uint16_t> DriveLink::statusWord()
{
    const std::string request = statusRequest(m_node);
    const auto reply = exchange<CommandReply>(request, kCommandReplyLength, [&](std::string_view line) {
        return parseCommandReply(line, request, m_checksums);
    });
    if (reply.problem != ReplyProblem::None)
        return std::nullopt;
    const auto word = reply.statusWord();
    // exchange() has already set m_error to none, so a reply that parsed but holds no status word
    // must set it again to explain the empty result.
    if (!word)
        m_error = UX_ERROR_BAD_REPLY;
    return word;
}

} // namespace uxquilo::drive
