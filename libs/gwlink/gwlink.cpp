/*
 * Implements the library's functions as thin wrappers that check their arguments and forward to
 * the Session inside GwlSession, to one of its projects, or to the configuration and message
 * helpers. Calls that take a session pass checkSession() before touching it, directly or through
 * withProject(), which also turns the project handle into a Project. Texts written to caller
 * buffers go through copyOut(), which sets the size rules. The configuration, message, version and
 * folder calls need no session.
 */
#include "gwlink/gwlink.h"

#include "gwlink/ConfigString.h"
#include "gwlink/Message.h"
#include "gwlink/Session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstring>

struct GwlSession
{
    gwlink::Session impl;
};

namespace {

using gwlink::Project;

GwlResult callError(unsigned code)
{
    return gwlError(GWL_CLASS_CALL, code);
}

// A non-null pointer is dereferenced to read its thread, so it must come from gwlStartSession()
// and not have been ended yet.
GwlResult checkSession(const GwlSession* session)
{
    if (!session)
        return callError(GWL_CALL_BAD_SESSION);
    return session->impl.isOwningThread() ? GWL_OK : callError(GWL_CALL_WRONG_THREAD);
}

// Runs call with the open project of the handle.
template <typename Call>
GwlResult withProject(GwlSession* session, std::uint16_t handle, Call call)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    Project* project = session->impl.project(handle);
    return project ? call(*project) : callError(GWL_CALL_BAD_PROJECT);
}

// Copies text and its NUL into the buffer (nothing to do for a null buffer); a buffer too small
// gets an empty text.
GwlResult copyOut(QByteArrayView text, char* buffer, std::size_t size)
{
    if (!buffer)
        return GWL_OK;
    // The NUL counts: a 33-character name needs 34 bytes, and with 33 the caller gets an empty
    // text and the error, not a cut-off name. With size 0 not even the NUL is written.
    if (std::size_t(text.size()) + 1 > size) {
        if (size > 0)
            buffer[0] = '\0';
        return callError(GWL_CALL_BUFFER_TOO_SMALL);
    }
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.isEmpty())
        std::memcpy(buffer, text.data(), std::size_t(text.size()));
    buffer[text.size()] = '\0';
    return GWL_OK;
}

// The text of an optional argument; null stays null.
const QByteArray* optionalText(const char* text, QByteArray* storage)
{
    // Null and an empty text differ: null means keep the old value, while an empty text is passed
    // on as given. The result points at storage, which must outlive its use.
    if (!text)
        return nullptr;
    *storage = QByteArray(text);
    return storage;
}

} // namespace

GwlResult gwlStartSession(GwlSession** session)
{
    if (!session)
        return callError(GWL_CALL_BAD_ARGUMENT);
    *session = nullptr;
    // Completions are delivered from the event loop, so no session is started without an
    // application object; *session is already null by then.
    if (!QCoreApplication::instance())
        return callError(GWL_CALL_NO_EVENT_LOOP);
    *session = std::make_unique<GwlSession>().release();
    return GWL_OK;
}

GwlResult gwlGetVersion(std::uint32_t* version)
{
    if (!version)
        return callError(GWL_CALL_BAD_ARGUMENT);
    *version = GWL_VERSION;
    return GWL_OK;
}

GwlResult gwlEndSession(GwlSession* session)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    // Takes back the pointer that gwlStartSession() released; leaving the scope destroys the
    // session and cancels its pending commands. When the check above fails, the session is not
    // freed.
    std::unique_ptr<GwlSession> ended(session);
    return GWL_OK;
}

GwlResult gwlSetPlcSeries(GwlSession* session, const char* series)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    if (!series)
        return callError(GWL_CALL_BAD_ARGUMENT);
    session->impl.setSeries(series);
    return GWL_OK;
}

GwlResult gwlSetNetworks(GwlSession* session, const char* networkNames)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    if (!networkNames)
        return callError(GWL_CALL_BAD_ARGUMENT);
    session->impl.setNetworks(networkNames);
    return GWL_OK;
}

GwlResult gwlGetLibraryFolder(char* folder, std::size_t folderSize)
{
    // copyOut() would accept a null buffer as nothing to do; here the text is the only result, so
    // null is refused.
    if (!folder)
        return callError(GWL_CALL_BAD_ARGUMENT);
    // applicationDirPath() needs an application object. Without one the process's own link is
    // resolved and its last part dropped: /opt/app/bin/tool becomes /opt/app/bin, and the slash
    // added below makes it /opt/app/bin/.
    const QString executableFolder =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return copyOut(QFile::encodeName(executableFolder + u'/'), folder, folderSize);
}

GwlResult gwlOpenProject(GwlSession* session, QObject* owner, const char* path, unsigned openMode,
                         std::uint16_t* project)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    if (!path || !project)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return session->impl.openProject(owner, QFile::decodeName(path), openMode, project);
}

GwlResult gwlCloseProject(GwlSession* session, std::uint16_t project)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    return session->impl.closeProject(project);
}

GwlResult gwlGetPlcCount(GwlSession* session, std::uint16_t project, std::uint32_t* count)
{
    if (!count)
        return callError(GWL_CALL_BAD_ARGUMENT);
    *count = 0;
    // The count was zeroed first, so a bad session or handle leaves 0 and not an old value.
    return withProject(session, project, [&](Project& opened) { return opened.count(count); });
}

GwlResult gwlFindPlc(GwlSession* session, std::uint16_t project, char* id, const char* name,
                     std::size_t idSize)
{
    if (!id || !name)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return withProject(session, project, [&](Project& opened) {
        QByteArray found;
        const GwlResult result = opened.find(name, &found);
        if (gwlFailed(result)) {
            // The result of this copyOut() is ignored, so with idSize 0 the caller still gets the
            // lookup error and not a buffer error.
            copyOut({}, id, idSize);
            return result;
        }
        return copyOut(found, id, idSize);
    });
}

GwlResult gwlReadPlc(GwlSession* session, std::uint16_t project, const char* id, char* name,
                     std::size_t nameSize, char* configuration, std::size_t configurationSize, char* path,
                     std::size_t pathSize)
{
    if (!id)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return withProject(session, project, [&](Project& opened) {
        gwlink::PlcEntry entry;
        if (const GwlResult result = opened.read(id, &entry); gwlFailed(result))
            return result;
        // The list is built in full before the loop starts, so all three buffers are handled even
        // if the first is too small: a short name buffer ends up empty, configuration and path are
        // still copied, and the first error in this order is returned.
        for (const GwlResult result :
             {copyOut(entry.name, name, nameSize), copyOut(entry.config, configuration, configurationSize),
              copyOut(entry.path, path, pathSize)}) {
            if (gwlFailed(result))
                return result;
        }
        return GWL_OK;
    });
}

GwlResult gwlAddPlc(GwlSession* session, std::uint16_t project, const char* name, const char* configuration,
                    const char* path, char* id, std::size_t idSize)
{
    if (!name || !configuration || !path || !id)
        return callError(GWL_CALL_BAD_ARGUMENT);
    // Checked before the entry is added; otherwise it could be stored in the project without the
    // caller learning its id. Seven bytes hold six digits and the NUL.
    if (idSize < GWL_ID_SIZE)
        return callError(GWL_CALL_BUFFER_TOO_SMALL);
    return withProject(session, project, [&](Project& opened) {
        QByteArray added;
        const GwlResult result = opened.add(name, configuration, path, &added);
        return gwlFailed(result) ? result : copyOut(added, id, idSize);
    });
}

GwlResult gwlChangePlc(GwlSession* session, std::uint16_t project, const char* id, const char* newName,
                       const char* configuration, const char* newPath)
{
    if (!id)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return withProject(session, project, [&](Project& opened) {
        QByteArray nameStorage;
        QByteArray pathStorage;
        // A null configuration becomes an empty QByteArray, which keeps the entry's configuration.
        // Both storages live in this lambda so that the optional pointers stay valid through
        // change().
        return opened.change(id, optionalText(newName, &nameStorage), QByteArray(configuration),
                             optionalText(newPath, &pathStorage));
    });
}

GwlResult gwlDeletePlc(GwlSession* session, std::uint16_t project, const char* name)
{
    if (!name)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return withProject(session, project, [&](Project& opened) { return opened.remove(name); });
}

GwlResult gwlGetPlcStatus(GwlSession* session, std::uint16_t project, const char* name, std::uint16_t* status)
{
    if (!name || !status)
        return callError(GWL_CALL_BAD_ARGUMENT);
    *status = 0;
    return withProject(session, project, [&](Project& opened) { return opened.status(name, status); });
}

GwlResult gwlEnumPlcs(GwlSession* session, std::uint16_t project, GwlEnumCallback callback, void* user)
{
    if (!callback)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return withProject(session, project, [&](Project& opened) {
        // The loop runs over a local copy and does not use the project again, so the callback may
        // change or close it. The pointers the callback receives are gone once this function
        // returns.
        gwlink::PlcEntries entries;
        if (const GwlResult result = opened.snapshot(&entries); gwlFailed(result))
            return result;
        for (const gwlink::PlcEntry& entry : entries) {
            // Stopping early is not an error: the result is GWL_OK, as it is for an empty project,
            // where the callback is not called.
            if (callback(entry.id.constData(), entry.name.constData(), entry.config.constData(),
                         entry.path.constData(), user) == 0)
                break;
        }
        return GWL_OK;
    });
}

GwlResult gwlGetConfigValue(const char* configuration, const char* group, const char* key, char* value,
                            std::size_t valueSize)
{
    if (!configuration || !group || !key || !value)
        return callError(GWL_CALL_BAD_ARGUMENT);
    QByteArray found;
    const GwlResult result = gwlink::config::value(configuration, group, key, &found);
    if (gwlFailed(result)) {
        copyOut({}, value, valueSize);
        return result;
    }
    return copyOut(found, value, valueSize);
}

GwlResult gwlSetConfigValue(char* configuration, std::size_t configurationSize, const char* group,
                            const char* key, const char* value)
{
    if (!configuration || !group || !key || !value)
        return callError(GWL_CALL_BAD_ARGUMENT);
    // strnlen stops at the end of the buffer, so a missing NUL shows as a length equal to the
    // size. A size of 0 is refused the same way.
    const auto length = std::size_t(::strnlen(configuration, configurationSize));
    if (length == configurationSize)
        return callError(GWL_CALL_BAD_ARGUMENT); // not terminated within its buffer
    QByteArray text(configuration, qsizetype(length));
    if (const GwlResult result = gwlink::config::setValue(text, group, key, value); gwlFailed(result))
        return result;
    // Must come before copyOut(), which would blank the buffer when the text does not fit. In a
    // 16-byte buffer a 15-character result needs 16 bytes and fits; 16 characters need 17 and are
    // refused.
    if (std::size_t(text.size()) + 1 > configurationSize)
        return callError(GWL_CALL_BUFFER_TOO_SMALL); // the caller's text stays as it was
    return copyOut(text, configuration, configurationSize);
}

GwlResult gwlOpenPlc(GwlSession* session, std::uint16_t project, const char* name, unsigned openMode,
                     std::uint16_t* connection)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    if (!name || !connection)
        return callError(GWL_CALL_BAD_ARGUMENT);
    *connection = 0;
    // newHandle() skips 0, so the 0 stored above cannot be mistaken for an open connection when
    // this fails.
    return session->impl.openConnection(project, name, openMode, connection);
}

GwlResult gwlClosePlc(GwlSession* session, std::uint16_t connection)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    return session->impl.closeConnection(connection);
}

GwlResult gwlNewMessage(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block)
{
    if (!message || !block)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return gwlink::message::create(blockType, size, message, block);
}

GwlResult gwlAppendBlock(std::uint16_t blockType, std::uint32_t size, GwlMessage** message, void** block)
{
    if (!message || !block)
        return callError(GWL_CALL_BAD_ARGUMENT);
    return gwlink::message::append(blockType, size, message, block);
}

GwlResult gwlFreeMessage(GwlMessage* message)
{
    gwlink::message::release(message);
    return GWL_OK;
}

GwlResult gwlPlcCommand(GwlSession* session, std::uint16_t connection, std::uint16_t commandCode,
                        const GwlMessage* message, std::uint16_t blockCount, GwlCommandCallback callback,
                        void* user)
{
    if (const GwlResult result = checkSession(session); gwlFailed(result))
        return result;
    // Message and callback go on unchecked: Session::command() reports a refused message through
    // the callback as well as in the result, and a null callback means no completion. A failed
    // session check above returns without a callback.
    return session->impl.command(connection, commandCode, message, blockCount, callback, user);
}
