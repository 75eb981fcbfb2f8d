// The gateway-PLC layer's commands: drive requests out through the library, its answers back to the
// Terminal engine's dispatcher.
#include "comm/GatewayServer.h"

#include "comm/DriveState.h"
#include "comm/GatewayFrame.h"
#include "comm/GatewayHost.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kMessageHeaderSize = 4; // GwlMessage
constexpr std::size_t kBlockHeadSize = 4;     // block type and payload size
constexpr std::uint32_t kLongestRawResult = 100000;
// FINS main code of a remote node error: the node behind the gateway did not answer or is not there.
constexpr unsigned kFinsRemoteNode = 0x02;
// Its sub codes 01 to 03: no node or unit at the address the command named (the unit address).
constexpr unsigned kFinsFirstNoUnit = 0x01;
constexpr unsigned kFinsLastNoUnit = 0x03;
constexpr unsigned kFinsRelayFlag = 0x80; // in the main code
constexpr unsigned kFinsPlcFlags = 0xC0;  // in the sub code

template <std::size_t N>
void copyText(char (&target)[N], const QByteArray& text)
{
    const std::size_t length = std::min<std::size_t>(std::size_t(text.size()), N - 1);
    std::memcpy(target, text.constData(), length);
    target[length] = '\0';
}

std::uint16_t wordValue(const QString& decimal, std::uint16_t largest)
{
    return std::uint16_t(std::clamp(decimal.trimmed().toInt(), 0, int(largest)));
}

// The raw result of a command's reply message, or nothing when the message is not a complete reply.
std::optional<QByteArray> rawResultOf(std::uint16_t commandCode, const GwlMessage* message)
{
    if (commandCode != GWL_COMMAND_RAW || !message || message->blockCount < 1)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(message);
    std::uint16_t type = 0;
    std::uint16_t size = 0;
    std::memcpy(&type, bytes + kMessageHeaderSize, sizeof type);
    std::memcpy(&size, bytes + kMessageHeaderSize + sizeof type, sizeof size);
    if (type != GWL_BLOCK_COMMAND_REPLY || size < sizeof(GwlReplyRecord))
        return std::nullopt;
    const char* payload = bytes + kMessageHeaderSize + kBlockHeadSize;
    GwlReplyRecord record;
    std::memcpy(&record, payload, sizeof record);
    if (record.isComplete == 0 || record.rawResultLength == 0 ||
        record.rawResultLength >= kLongestRawResult || record.rawResultLength > size - sizeof record)
        return std::nullopt;
    return QByteArray(payload + sizeof record, qsizetype(record.rawResultLength));
}

// The FINS end code of a response that came with a FINS error: command code, then main and sub code.
std::optional<quint16> finsEndCodeOf(std::uint16_t commandCode, const GwlMessage* message)
{
    const std::optional<QByteArray> raw = rawResultOf(commandCode, message);
    if (!raw || raw->size() < 4)
        return std::nullopt;
    const unsigned main = quint8(raw->at(2)) & quint8(~kFinsRelayFlag);
    const unsigned sub = quint8(raw->at(3)) & quint8(~kFinsPlcFlags);
    return quint16(main << 8 | sub);
}

bool namesNoUnit(quint16 finsEndCode)
{
    const unsigned sub = finsEndCode & 0xFFu;
    return finsEndCode >> 8 == kFinsRemoteNode && sub >= kFinsFirstNoUnit && sub <= kFinsLastNoUnit;
}

} // namespace

QString CGatewayServer::BuildDriveCommand(const QString& request)
{
    return comm::gateway::BuildDriveCommand(request);
}

void CGatewayServer::SendRequest(const QString& request)
{
    SendRawCommand(BuildDriveCommand(request));
}

void CGatewayServer::SendRawCommand(const QString& text)
{
    m_strCommandSent = text;
    const QByteArray data = m_bDirect ? comm::gateway::DirectFrame(m_DirectPLC.NodeNumber, text)
                                      : comm::gateway::RemoteCommand(m_RemotePLC.NodeNumber, text);
    const QString characters = QString::fromLatin1(data);
    const QString prefix = m_nRetry > 0 ? QStringLiteral("\r%1) ").arg(m_nRetry) : QString();
    if (m_host.IsDebugOn())
        AppendLog(prefix + characters + QStringLiteral("->"));
    if (m_host.IsLogOpen())
        m_host.WriteLog(comm::TerminalEngine::TimeStamp() + characters);
    // On the direct link the layer sends a failed request again itself (onLinkFailure): the library
    // tries each once, so that a drive that is gone is given up after the retries, not their square.
    if (m_bDirect)
        PLCCommand(QString::fromLatin1(GWL_RAW_COMMAND), {}, data, wordValue(m_DirectPLC.TMO, 0xFFFF), 0, 0,
                   QStringLiteral("[INFO]UNITADDR:"));
    else
        PLCCommand(QString::fromLatin1(GWL_RAW_FINS_COMMAND), {}, data, kRemoteTimeoutMs,
                   GWL_RETRIES_OF_ENTRY, 0,
                   QStringLiteral("[INFO]UNITADDR:") + m_RemotePLC.UnitAddress + u';');
}

void CGatewayServer::PLCCommand(const QString& commandName, const QString& secondText, const QByteArray& data,
                                int timeOut, int retries, int reserved, const QString& information)
{
    GwlMessage* message = nullptr;
    void* block = nullptr;
    GwlResult result = gwlNewMessage(GWL_BLOCK_PARAMETERS, sizeof(GwlParametersBlock), &message, &block);
    if (result == GWL_OK) {
        GwlParametersBlock parameters{};
        parameters.timeoutMs = std::uint16_t(timeOut);
        parameters.retries = std::uint16_t(retries);
        parameters.reserved = std::uint16_t(reserved);
        copyText(parameters.information, information.toLatin1());
        std::memcpy(block, &parameters, sizeof parameters);
        result = gwlAppendBlock(GWL_BLOCK_COMMAND,
                                std::uint32_t(sizeof(GwlCommandBlock) + std::size_t(data.size())), &message,
                                &block);
    }
    const quint16 connection = currentConnection();
    m_bAwaitingReply = true;
    if (result == GWL_OK) {
        GwlCommandBlock head{};
        copyText(head.name, commandName.toLatin1());
        copyText(head.secondText, secondText.toLatin1());
        head.dataLength = std::uint32_t(data.size());
        std::memcpy(block, &head, sizeof head);
        std::memcpy(static_cast<char*>(block) + sizeof head, data.constData(), std::size_t(data.size()));
        // The library answers exactly once, later, also when it refuses the command.
        gwlPlcCommand(m_pSession, connection, GWL_COMMAND_RAW, message, message->blockCount,
                      &PLCCommandHelper, this);
    } else {
        // Nothing went out: the command ends as a failed one, later, as the library's do.
        QMetaObject::invokeMethod(
            this,
            [this, connection, result] { OnPLCCommandReply(connection, GWL_COMMAND_RAW, nullptr, result); },
            Qt::QueuedConnection);
    }
    if (message)
        gwlFreeMessage(message);
}

int CGatewayServer::PLCCommandHelper(std::uint16_t handle, std::uint16_t code, const GwlMessage* reply,
                                     GwlResult result, void* user)
{
    return static_cast<CGatewayServer*>(user)->OnPLCCommandReply(handle, code, reply, result);
}

int CGatewayServer::OnPLCCommandReply(quint16 handle, quint16 code, const GwlMessage* message,
                                      GwlResult result)
{
    // Answers on a connection closed meanwhile, or when none is awaited, are late: they change nothing.
    if (handle == 0 || handle != currentConnection() || !m_bAwaitingReply)
        return 0;
    m_bAwaitingReply = false;
    if (gwlFailed(result)) {
        const std::optional<quint16> finsEndCode = finsEndCodeOf(code, message);
        if (finsEndCode && namesNoUnit(*finsEndCode))
            onNoUnitAtAddress(*finsEndCode);
        else
            onLinkFailure(result);
        return 0;
    }
    const std::optional<QByteArray> raw = rawResultOf(code, message);
    if (!raw) {
        onCommunicationError();
        return 0;
    }
    const TerminalRequest& inFlight = m_engine.InFlight();
    const comm::gateway::GatewayReply reply =
        comm::gateway::DecodeReply(*raw, !m_bDirect, inFlight.text, inFlight.answer, m_strCommandSent);
    if (m_host.IsDebugOn())
        AppendLog(reply.frame + u'\r');
    if (m_host.IsLogOpen())
        m_host.WriteLog(comm::TerminalEngine::TimeStamp() + reply.frame + QStringLiteral("\r\n"));
    if (reply.kind == comm::gateway::GatewayReply::OtherRequestsReply) {
        // A late answer to an earlier request is no answer to this one.
        onLinkFailure(gwlError(GWL_CLASS_LINK, GWL_LINK_TIMEOUT));
        return 0;
    }
    m_nRetry = 0;
    switch (reply.kind) {
    case comm::gateway::GatewayReply::DriveReply:
        m_engine.AcceptLibraryReply(reply.driveReply);
        return 1;
    case comm::gateway::GatewayReply::DataError:
        onDataError(reply.detail);
        return 1;
    case comm::gateway::GatewayReply::OtherRequestsReply:
    case comm::gateway::GatewayReply::CommunicationError:
        break;
    }
    onCommunicationError();
    return 0;
}

void CGatewayServer::onLinkFailure(GwlResult result)
{
    if (m_bDirect && m_nRetry < m_DirectPLC.NumberOfRetries.trimmed().toInt()) {
        ++m_nRetry;
        m_engine.SendNextRequest();
        return;
    }
    m_nRetry = 0;
    // No answer (from the drive, from the gateway, or the gateway's report that the drive behind it gave
    // none) and a line that went away end the session as they do on the serial path.
    if (result == gwlError(GWL_CLASS_LINK, GWL_LINK_TIMEOUT) ||
        result == gwlError(GWL_CLASS_FINS, kFinsRemoteNode))
        m_host.GoOffLine(comm::OffLineCause::NoAnswer);
    else if (result == gwlError(GWL_CLASS_LINK, GWL_LINK_DEVICE_LOST))
        m_host.GoOffLine(comm::OffLineCause::DeviceLost);
    else
        m_host.GoOffLine(comm::OffLineCause::LibraryFailure,
                         fw::TranslateText(QStringLiteral("A communication error occurred.")) +
                             QStringLiteral(" (%1)").arg(ResultText(result)));
}

void CGatewayServer::onNoUnitAtAddress(quint16 finsEndCode)
{
    // The gateway answers, but not for a drive: every command would fail alike.
    m_nRetry = 0;
    m_host.GoOffLine(
        comm::OffLineCause::LibraryFailure,
        fw::TranslateText(
            QStringLiteral("The gateway PLC \"%1\" has no unit at unit address %2 (FINS end code "
                           "%3).\nCheck the master unit address and the port in the network "
                           "settings."))
            .arg(m_RemotePLC.Name, m_RemotePLC.UnitAddress,
                 QStringLiteral("%1").arg(finsEndCode, 4, 16, QLatin1Char('0')).toUpper()));
}

void CGatewayServer::onCommunicationError()
{
    m_host.GoOffLine(comm::OffLineCause::LibraryFailure,
                     fw::TranslateText(QStringLiteral("A communication error occurred.")));
}

void CGatewayServer::onDataError(const QString& detail)
{
    // The drive refused the request and the session goes on. A register request ends as a failed one,
    // so that a sequence waiting for it takes its next step (a download marks the row); a command has
    // no reply to stand in for it and ends as a data error at its owner.
    const QString request = m_engine.RequestInFlight();
    const QString message =
        fw::TranslateText(QStringLiteral("(%s) Data error. ")).replace(QStringLiteral("%s"), detail);
    if (refusesIdentification(request)) {
        // Without its version and build the drive is never identified: the connection cannot go on.
        m_host.GoOffLine(comm::OffLineCause::LibraryFailure, message);
        return;
    }
    if (request.startsWith(u'W'))
        m_engine.AcceptLibraryReply(request, true);
    else
        m_engine.FailRequestInFlight(comm::RequestOutcome::DataError);
    fw::interaction().messageBox(message, {}, fw::MB_OK);
}

bool CGatewayServer::refusesIdentification(const QString& request) const
{
    // The version (3Fh) and build (78h) requests of going on-line.
    const QString code = request.mid(5, 2);
    return !m_state.m_bOnLine && m_engine.RequestTagInFlight() == comm::kIdleTag &&
           request.startsWith(u'N') && (code == u"3F" || code == u"78");
}

void CGatewayServer::AppendLog(const QString& text)
{
    emit logAppended(text);
}

void CGatewayServer::OnEngineTick()
{
    comm::DriveState& state = m_state;
    if (!state.m_bConnectPending || m_bDirect)
        return;
    if (m_fnClock() > state.m_tConnectDeadline) {
        state.m_bConnectPending = false;
        if (state.m_bConnecting)
            m_host.EndConnecting();
    }
}
