/*
 * Ties projects, connections and command completions together by handle. A project handle leads to
 * a Project over its store; a connection handle leads to an opened link plus a copy of the
 * settings and names it came from. command() has submit() check the message and pass it to the
 * link, whose done callback returns to deliver(), which posts the user's callback to the Deliverer
 * instead of calling it on the spot. Closing goes in a fixed order: connections before their
 * project, and the Deliverer last, since cancelled commands still post to it.
 */
#include "gwlink/Session.h"

#include "gwlink/CompowaySerialLink.h"
#include "gwlink/FinsUdpLink.h"
#include "gwlink/Message.h"
#include "gwlink/TextRules.h"

#include "platform/PortTable.h"

#include <QFileInfo>

namespace gwlink {

namespace {

GwlResult callError(unsigned code)
{
    return gwlError(GWL_CLASS_CALL, code);
}

} // namespace

Session::Session()
    : m_thread(QThread::currentThread())
    , m_deliverer(std::make_unique<Deliverer>())
{}

Session::~Session()
{
    while (!m_connections.empty())
        closeConnection(m_connections.begin()->first);
    m_projects.clear();
    Deliverer::retire(std::move(m_deliverer));
}

GwlResult Session::openProject(QObject* owner, const QString& path, unsigned openMode, std::uint16_t* handle)
{
    if (path.isEmpty() || (openMode != GWL_OPEN_EXISTING && openMode != GWL_OPEN_ALWAYS))
        return callError(GWL_CALL_BAD_ARGUMENT);
    // Completions check owner through a QPointer on the session's thread, which is only reliable
    // when the object is also destroyed on that thread.
    if (owner && owner->thread() != m_thread)
        return callError(GWL_CALL_WRONG_THREAD);
    std::unique_ptr<ProjectStore> store;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (const GwlResult result = ProjectStore::open(absolute, openMode == GWL_OPEN_ALWAYS, &store);
        gwlFailed(result))
        return result;
    const std::uint16_t opened = newHandle(m_projects);
    // The project asks by path and name, not by handle, so a connection opened through another
    // handle on the same path counts too. The callback captures this, which works because the
    // destructor clears the projects first.
    m_projects[opened] = std::make_unique<Project>(
        std::move(store), owner,
        [this](const QString& projectPath, QByteArrayView name) { return isConnected(projectPath, name); });
    *handle = opened;
    return GWL_OK;
}

GwlResult Session::closeProject(std::uint16_t handle)
{
    if (!m_projects.count(handle))
        return callError(GWL_CALL_BAD_PROJECT);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        // closeConnection() erases the element at it, so the next iterator is taken first; erasing
        // from a std::map leaves the others valid.
        const auto next = std::next(it);
        if (it->second.project == handle)
            closeConnection(it->first);
        it = next;
    }
    m_projects.erase(handle);
    return GWL_OK;
}

Project* Session::project(std::uint16_t handle)
{
    const auto it = m_projects.find(handle);
    return it == m_projects.end() ? nullptr : it->second.get();
}

GwlResult Session::openConnection(std::uint16_t projectHandle, QByteArrayView name, unsigned openMode,
                                  std::uint16_t* handle)
{
    if (openMode != GWL_CONNECT_COMMANDS)
        return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_BAD_MODE);
    Project* opened = project(projectHandle);
    if (!opened)
        return callError(GWL_CALL_BAD_PROJECT);
    PlcEntry entry;
    if (const GwlResult result = opened->readByName(name, &entry); gwlFailed(result))
        return result;
    // Kept local until the link is open, so a failure on the way uses up no handle and leaves
    // nothing in m_connections.
    Connection connection;
    if (const GwlResult result = LinkSettings::fromConfig(entry.config, &connection.settings);
        gwlFailed(result))
        return result;
    if (const GwlResult result = makeLink(connection.settings, &connection.link); gwlFailed(result))
        return result;
    connection.project = projectHandle;
    connection.projectPath = opened->path();
    connection.entryName = entry.name;
    const std::uint16_t connected = newHandle(m_connections);
    m_connections[connected] = std::move(connection);
    *handle = connected;
    return GWL_OK;
}

GwlResult Session::makeLink(const LinkSettings& settings, std::unique_ptr<Link>* link) const
{
    if (settings.kind == LinkSettings::Kind::FinsUdp) {
        auto udp = std::make_unique<FinsUdpLink>();
        if (const GwlResult result = udp->open(settings.udp); gwlFailed(result))
            return result;
        *link = std::move(udp);
        return GWL_OK;
    }
    const QString device = platform::PortTable::load().deviceFor(settings.serial.portNumber);
    if (device.isEmpty())
        return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNKNOWN_PORT);
    auto serial = std::make_unique<CompowaySerialLink>();
    if (const GwlResult result = serial->open(device, settings.serial.line); gwlFailed(result))
        return result;
    *link = std::move(serial);
    return GWL_OK;
}

GwlResult Session::closeConnection(std::uint16_t handle)
{
    const auto it = m_connections.find(handle);
    if (it == m_connections.end())
        return callError(GWL_CALL_BAD_CONNECTION);
    // Taken out first: the completions of the cancelled commands see the connection closed.
    const std::unique_ptr<Link> link = std::move(it->second.link);
    // The link was moved out above because erasing it with the entry would destroy it before
    // cancelAll() could complete its commands.
    m_connections.erase(it);
    link->cancelAll(gwlError(GWL_CLASS_LINK, GWL_LINK_CANCELLED));
    return GWL_OK;
}

GwlResult Session::command(std::uint16_t connectionHandle, std::uint16_t commandCode,
                           const GwlMessage* message, std::uint16_t blockCount, GwlCommandCallback callback,
                           void* user)
{
    // Filled before the handle is looked up so that a failure can be reported too. For an unknown
    // connection hasOwner stays false, and the callback comes without an owner check.
    Target target{callback, user, connectionHandle, commandCode, {}, false};
    const auto it = m_connections.find(connectionHandle);
    GwlResult result = callError(GWL_CALL_BAD_CONNECTION);
    if (it != m_connections.end()) {
        if (Project* opened = project(it->second.project)) {
            target.owner = opened->owner();
            target.hasOwner = opened->hasOwner();
        }
        result = commandCode == GWL_COMMAND_RAW ? submit(it->second, target, message, blockCount)
                                                : gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_UNKNOWN_COMMAND);
    }
    // submit() fails only before the link has taken the exchange, so done cannot fire as well and
    // the completion is posted once.
    if (gwlFailed(result))
        deliver(target, result, {});
    return result;
}

GwlResult Session::submit(Connection& connection, const Target& target, const GwlMessage* message,
                          std::uint16_t blockCount)
{
    message::CommandRequest request;
    if (const GwlResult result = message::parseCommand(message, blockCount, &request); gwlFailed(result))
        return result;
    if (const GwlResult result = connection.link->accepts(request.commandName, request.data);
        gwlFailed(result))
        return result;
    Link::Exchange exchange;
    if (!unitAddressFromInformation(request.information, &exchange.unitAddress))
        return gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_MALFORMED);
    exchange.commandName = request.commandName;
    exchange.request = request.data;
    // Zero means the entry's timeout, but zero retries is a real request for no re-send, so
    // retries use 0xFFFF for the entry's value. With an entry of 2000 ms and 3 retries, a message
    // with 0 and 0 runs with 2000 ms and no re-send.
    exchange.timeoutMs = request.timeoutMs != 0 ? request.timeoutMs : connection.settings.timeoutMs;
    exchange.retries =
        request.retries != GWL_RETRIES_OF_ENTRY ? request.retries : connection.settings.retries;
    exchange.done = [this, target](GwlResult result, const QByteArray& raw) { deliver(target, result, raw); };
    connection.link->submit(std::move(exchange));
    return GWL_OK;
}

void Session::deliver(const Target& target, GwlResult result, const QByteArray& raw)
{
    if (!target.callback)
        return;
    // The posted function captures copies and not the session, so it does not need the session
    // when it runs. The reply is built inside it and lives until the callback has returned.
    m_deliverer->post([target, result, raw] {
        // A destroyed owner and no owner at all both read as a null QPointer; hasOwner tells them
        // apart.
        if (target.hasOwner && !target.owner)
            return;
        message::MessagePtr reply;
        GwlResult delivered = result;
        // A reply that cannot be built turns success into that error. In the error branch
        // buildReply()'s own result is ignored, so the original error reaches the caller.
        if (!gwlFailed(result))
            delivered = message::buildReply(raw, &reply);
        else if (!raw.isEmpty())
            message::buildReply(raw, &reply); // the peer's answer that goes with the error
        target.callback(target.connection, target.commandCode, reply.get(), delivered, target.user);
    });
}

bool Session::isConnected(const QString& projectPath, QByteArrayView name) const
{
    for (const auto& [handle, connection] : m_connections) {
        if (connection.projectPath == projectPath && sameName(connection.entryName, name))
            return true;
    }
    return false;
}

// Counts on from the last handle given out for either map, so a handle just closed is not issued
// again at once. After 65535 the counter wraps to 0, which is skipped, and 1 is tried next.
template <typename Map>
std::uint16_t Session::newHandle(const Map& used)
{
    do {
        ++m_lastHandle;
    } while (m_lastHandle == 0 || used.count(m_lastHandle) != 0);
    return m_lastHandle;
}

} // namespace gwlink
