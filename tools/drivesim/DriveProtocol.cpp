/*
 * Takes a request line through a fixed order of gates and returns the reply, or nothing when the
 * drive stays silent. respond filters by node, restart silence and dropping, then hands the
 * request to the register or the command path. In both, an injected error comes first, then the
 * format checks, the services and the drive's own answer. One-shot faults are cleared as they are
 * used. An accepted write meets the services twice, in refuseRegister before it and in
 * registerWritten after it.
 */
#include "DriveProtocol.h"

namespace drivesim {

namespace {

bool isStatusRequest(const Request& r)
{
    return r.command == kCommandStatus || (r.command == 0 && (r.mode == 1 || r.mode == 9));
}

bool triggersSilence(const FaultPlan::SilenceTrigger& trigger, const Request& r)
{
    if (trigger.command)
        return r.kind == Request::Kind::Command && r.command == trigger.code;
    if (r.kind != Request::Kind::Register || r.address != trigger.address)
        return false;
    // Without a value any access that starts at the address matches; with one, only a write of
    // exactly that value.
    return !trigger.value || (r.access == '1' && r.data == *trigger.value);
}

} // namespace

// m_context refers to the member m_identity, since the parameter has been moved from, and
// m_services refers to m_context. The members must therefore stay declared in this order.
DriveProtocol::DriveProtocol(DriveState& state, FaultPlan& faults, DriveIdentity identity, char node)
    : m_state(state)
    , m_faults(faults)
    , m_identity(std::move(identity))
    , m_context(state, m_identity, node)
    , m_services(m_context)
{
    addStandardServices(m_services);
}

std::optional<std::string> DriveProtocol::respond(const std::string& line)
{
    const Request r = parseRequest(line);
    if (r.kind == Request::Kind::Invalid || r.node != m_context.node())
        return std::nullopt;
    // Noted before the silence and drop tests, so unanswered requests also postpone a pending
    // restart in DriveResetService.
    m_context.noteRequest();
    if (m_state.silentAt(m_context.nowMs()))
        return std::nullopt; // restarting
    // Comes before the count is tested, so the request that fires the trigger is itself the first
    // one dropped.
    if (m_faults.dropFrom && triggersSilence(*m_faults.dropFrom, r)) {
        m_faults.dropFrom.reset();
        m_faults.dropRequests = FaultPlan::kDropForever;
    }
    // After "drop 2" two requests get no reply and the third does. A dropped request is not
    // carried out either, so a dropped write changes nothing.
    if (m_faults.dropRequests > 0) {
        --m_faults.dropRequests;
        return std::nullopt;
    }
    std::string reply = r.kind == Request::Kind::Register ? respondRegister(r) : respondCommand(r);
    // Reached only when a reply exists, so dropped requests do not use the fault up.
    if (m_faults.corruptNextChecksum) {
        m_faults.corruptNextChecksum = false;
        reply = corruptChecksum(std::move(reply));
    }
    return reply;
}

std::string DriveProtocol::registerError(const Request& r, char mode)
{
    return m_context.registerReply(mode, r.address, 0);
}

std::string DriveProtocol::respondRegister(const Request& r)
{
    if (m_faults.registerErrorMode) {
        const char mode = *m_faults.registerErrorMode;
        m_faults.registerErrorMode.reset();
        return registerError(r, mode);
    }
    if (!r.checksumOk || !r.problem.empty())
        return registerError(r, kRegisterBadFormat);
    // Asked before the state is touched, so a refusal covers reads, writes and block reads alike.
    if (const auto refusal = m_services.refuseRegister(r))
        return registerError(r, *refusal);
    switch (r.access) {
    case '0': {
        const auto value = m_state.read(r.address);
        return value ? m_context.registerReply('0', r.address, *value) : registerError(r, kRegisterUnknown);
    }
    case '1':
        return writeRegister(r);
    default:
        return blockRead(r);
    }
}

std::string DriveProtocol::writeRegister(const Request& r)
{
    switch (m_state.write(r.address, r.data)) {
    case WriteResult::Done: {
        // The echo reflects the request; what the write sets off happens behind it.
        std::string echo = m_context.registerReply('1', r.address, r.data);
        // Runs only after Done, so a write the state rejects sets nothing off.
        m_services.registerWritten(r.address, r.data);
        return echo;
    }
    case WriteResult::Unknown:
        return registerError(r, kRegisterUnknown);
    case WriteResult::ReadOnly:
        return registerError(r, kRegisterReadOnly);
    case WriteResult::Locked:
        return registerError(r, kRegisterLocked);
    case WriteResult::OutOfRange:
        return registerError(r, kRegisterOutOfRange);
    }
    return registerError(r, kRegisterBadFormat);
}

std::string DriveProtocol::blockRead(const Request& r)
{
    if (r.data > kMaxBlockWords)
        return registerError(r, kRegisterOutOfRange);
    std::string words;
    // r.data is the number of words. An unknown address yields 0000 instead of failing the block,
    // and the address wraps: two words from FFFF are read at FFFF and 0000.
    for (unsigned i = 0; i < r.data; ++i)
        words += hexDigits(m_state.read(static_cast<uint16_t>(r.address + i)).value_or(0), 4);
    return finishBlockReply(registerReplyBody(m_context.node(), '2', r.address, r.data), words,
                            m_state.checksumsOn());
}

std::string DriveProtocol::respondCommand(const Request& r)
{
    // An error meant for another command stays armed until that command comes.
    if (m_faults.commandError && (!m_faults.commandErrorFor || *m_faults.commandErrorFor == r.command)) {
        const int code = *m_faults.commandError;
        // Taken before the resets below, which clear the planned ID.
        const std::string id = m_faults.commandErrorId.value_or(r.id);
        m_faults.commandError.reset();
        m_faults.commandErrorId.reset();
        m_faults.commandErrorFor.reset();
        return m_context.commandError(id, code);
    }
    if (!r.checksumOk) {
        // Codes in the cam range report a bad checksum with an error of their own.
        const bool camData = r.command >= kCommandCamStart && r.command <= kCommandCamEnd;
        return m_context.commandError(r, camData ? kErrorCamChecksum : kCommandBadChecksum);
    }
    if (!r.problem.empty())
        return m_context.commandError(r, kCommandBadFormat);
    if (auto reply = m_services.command(r))
        return *reply;
    return defaultCommandReply(r);
}

std::string DriveProtocol::defaultCommandReply(const Request& r)
{
    if (isStatusRequest(r)) {
        // Taken only for status requests, so a queued store code waits through other commands;
        // after "store B3" the status request is answered with error B3.
        if (const auto store = m_state.takeStoreState())
            return m_context.commandError(r, *store);
    }
    // A drive that knows its whole catalogue refuses a code that is neither a command nor the protocol's.
    const CommandCatalogue& commands = m_state.commands();
    // Only a complete catalogue can prove a code unknown; otherwise the request gets the status
    // word.
    if (r.command != 0 && commands.complete() && !commands.find(r.command) && !isProtocolCode(r.command))
        return m_context.commandError(r, kErrorUnknownCommand);
    return m_context.statusReply(r);
}

} // namespace drivesim
