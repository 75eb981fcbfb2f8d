#include "DriveProtocol.h"

namespace drivesim {

namespace {

bool isStatusRequest(const Request& r)
{
    return r.command == kCommandStatus || (r.command == 0 && (r.mode == 1 || r.mode == 9));
}

bool isProgramMode(const Request& r)
{
    return r.mode == 4 || r.mode == 0xC;
}

bool isLineRead(const Request& r)
{
    return r.kind == Request::Kind::Command && r.command == 0 && (r.mode == 5 || r.mode == 0xD);
}

std::string textAsHexPairs(const std::string& text)
{
    std::string hex;
    for (unsigned char c : text)
        hex += hexDigits(c, 2);
    return hex;
}

unsigned tailValue(const std::string& tail)
{
    unsigned value = 0;
    for (char c : tail.substr(0, 8)) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit)
            break;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10);
    }
    return value;
}

} // namespace

DriveProtocol::DriveProtocol(DriveState& state, FaultPlan& faults, DriveIdentity identity, char node)
    : m_state(state)
    , m_faults(faults)
    , m_identity(std::move(identity))
    , m_node(node)
{}

std::optional<std::string> DriveProtocol::respond(const std::string& line)
{
    const Request r = parseRequest(line);
    if (r.kind == Request::Kind::Invalid || r.node != m_node)
        return std::nullopt;
    if (m_faults.dropRequests > 0) {
        --m_faults.dropRequests;
        return std::nullopt;
    }
    if (!isLineRead(r))
        m_lineCursor = 0;
    std::string reply = r.kind == Request::Kind::Register ? respondRegister(r) : respondCommand(r);
    if (m_faults.corruptNextChecksum) {
        m_faults.corruptNextChecksum = false;
        reply = corruptChecksum(std::move(reply));
    }
    return reply;
}

std::string DriveProtocol::finish(std::string body) const
{
    return finishReply(std::move(body), m_state.checksumsOn());
}

std::string DriveProtocol::registerError(const Request& r, char mode)
{
    return finish(registerReplyBody(m_node, mode, r.address, 0));
}

std::string DriveProtocol::respondRegister(const Request& r)
{
    if (m_faults.registerErrorMode) {
        const char mode = *m_faults.registerErrorMode;
        m_faults.registerErrorMode.reset();
        return registerError(r, mode);
    }
    if (!r.checksumOk)
        return registerError(r, kRegisterBadFormat);
    if (!r.problem.empty())
        return registerError(r, kRegisterBadFormat);
    switch (r.access) {
    case '0': {
        const auto value = m_state.read(r.address);
        return value ? finish(registerReplyBody(m_node, '0', r.address, *value))
                     : registerError(r, kRegisterUnknown);
    }
    case '1':
        switch (m_state.write(r.address, r.data)) {
        case WriteResult::Done:
            return finish(registerReplyBody(m_node, '1', r.address, r.data));
        case WriteResult::Unknown:
            return registerError(r, kRegisterUnknown);
        case WriteResult::ReadOnly:
            return registerError(r, kRegisterReadOnly);
        case WriteResult::Locked:
            return registerError(r, kRegisterLocked);
        case WriteResult::OutOfRange:
            return registerError(r, kRegisterOutOfRange);
        }
        break;
    default:
        return blockRead(r);
    }
    return registerError(r, kRegisterBadFormat);
}

std::string DriveProtocol::blockRead(const Request& r)
{
    if (r.data > kMaxBlockWords)
        return registerError(r, kRegisterOutOfRange);
    std::string words;
    for (unsigned i = 0; i < r.data; ++i)
        words += hexDigits(m_state.read(static_cast<uint16_t>(r.address + i)).value_or(0), 4);
    return finishBlockReply(registerReplyBody(m_node, '2', r.address, r.data), words, m_state.checksumsOn());
}

std::string DriveProtocol::commandError(int code, const std::string& id)
{
    return finish(commandReplyBody(m_node, '1', id, hexDigits(static_cast<unsigned>(code), 2),
                                   hexDigits(m_state.statusWord(), 4)));
}

std::string DriveProtocol::statusReply(const Request& r, char mode)
{
    return finish(commandReplyBody(m_node, mode, r.id, hexDigits(static_cast<unsigned>(r.command), 2),
                                   hexDigits(m_state.statusWord(), 4)));
}

std::string DriveProtocol::dataReply(const Request& r, const std::string& data)
{
    return finish(commandReplyBody(m_node, '2', r.id, hexDigits(static_cast<unsigned>(r.command), 2), data));
}

std::string DriveProtocol::respondCommand(const Request& r)
{
    if (m_faults.commandError) {
        const int code = *m_faults.commandError;
        const std::string id = m_faults.commandErrorId.value_or(r.id);
        m_faults.commandError.reset();
        m_faults.commandErrorId.reset();
        return commandError(code, id);
    }
    if (!r.checksumOk)
        return commandError(kCommandBadChecksum, r.id);
    if (!r.problem.empty())
        return commandError(kCommandBadFormat, r.id);
    if (isLineRead(r))
        return programLine();
    if (isProgramMode(r)) {
        m_state.addProgramLine(r.line.substr(0, r.line.size() - 2));
        return statusReply(r);
    }
    switch (r.command) {
    case kCommandModel:
        return dataReply(r, textAsHexPairs(m_identity.model));
    case kCommandVersion:
        return dataReply(r, m_identity.version);
    case kCommandBuild:
        return dataReply(r, m_identity.build);
    case kCommandCapabilities:
        if (r.tail == "3B")
            return dataReply(r, "3B" + hexDigits(m_identity.capabilities, 8));
        break;
    default:
        break;
    }
    if (isStatusRequest(r)) {
        if (const auto store = m_state.takeStoreState())
            return commandError(*store, r.id);
        return statusReply(r);
    }
    applyCommand(r);
    return statusReply(r);
}

void DriveProtocol::applyCommand(const Request& r)
{
    switch (r.command) {
    case kCommandProgramStart:
        if (r.tail == "01")
            m_state.beginProgram();
        break;
    case kCommandCamStart:
        m_state.beginCam();
        break;
    case kCommandStore:
        m_state.storeTransfer();
        break;
    case kCommandServo: {
        const uint16_t word = m_state.statusWord();
        const bool possible = (word & kStatusReady) && !(word & kStatusAlarm);
        m_state.setFlag(kStatusServoOn, possible && tailValue(r.tail) != 0);
        break;
    }
    case kCommandStop:
        m_state.setFlag(kStatusRunning, false);
        break;
    case kCommandRunProgram:
        m_state.setFlag(kStatusRunning, !m_state.program().empty());
        break;
    default:
        break;
    }
}

std::string DriveProtocol::programLine()
{
    const auto& program = m_state.program();
    ++m_lineCursor;
    const std::string number = hexDigits(static_cast<unsigned>(m_lineCursor), 2);
    if (static_cast<size_t>(m_lineCursor) > program.size())
        return finish(commandReplyBody(m_node, '5', number, "00", ""));
    // The stored line with its line number in place of the ID it was sent with.
    std::string stored = program[static_cast<size_t>(m_lineCursor) - 1];
    stored[1] = m_node;
    stored.replace(3, 2, number);
    return finish(stored);
}

} // namespace drivesim
