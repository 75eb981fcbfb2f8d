/*
 * Builds finished reply lines for the protocol and the services. Each builder has a body assembled
 * and passes it through finish; the status word and the checksum setting are read at that moment,
 * so a change made before the call already shows in the reply.
 */
#include "DriveContext.h"

namespace drivesim {

namespace {

std::string codeDigits(int code)
{
    return hexDigits(static_cast<unsigned>(code), 2);
}

} // namespace

DriveContext::DriveContext(DriveState& state, const DriveIdentity& identity, char node)
    : m_state(state)
    , m_identity(identity)
    , m_node(node)
{}

std::string DriveContext::finish(std::string body) const
{
    return finishReply(std::move(body), m_state.checksumsOn());
}

std::string DriveContext::statusReply(const Request& request, char mode, std::string_view data) const
{
    std::string words = hexDigits(m_state.statusWord(), 4);
    words += data;
    return finish(commandReplyBody(m_node, mode, request.id, codeDigits(request.command), words));
}

std::string DriveContext::dataReply(const Request& request, std::string_view data) const
{
    return finish(commandReplyBody(m_node, '2', request.id, codeDigits(request.command), data));
}

std::string DriveContext::commandError(const Request& request, int code) const
{
    // Only the ID is taken from the request; the overload below accepts one separately, since an
    // injected error may carry a different ID.
    return commandError(request.id, code);
}

std::string DriveContext::commandError(std::string_view id, int code) const
{
    return finish(commandReplyBody(m_node, '1', id, codeDigits(code), hexDigits(m_state.statusWord(), 4)));
}

std::string DriveContext::registerReply(char mode, uint16_t address, uint16_t value) const
{
    return finish(registerReplyBody(m_node, mode, address, value));
}

} // namespace drivesim
