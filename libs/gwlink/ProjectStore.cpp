/*
 * Keeps a cached copy of a project file's entries in step with the file on disk. Reads go through
 * refresh(), which calls reload() only when the file's identity differs. Changes go through
 * modify(), which takes the companion lock, refreshes, lets the callback edit a copy and hands
 * that to write(). reload() and write() replace m_entries, m_identity and m_held together as their
 * last step, so an error leaves the previous state in place.
 */
#include "gwlink/ProjectStore.h"

#include "gwlink/Logging.h"
#include "gwlink/ProjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gwlink {

namespace {

constexpr std::chrono::milliseconds SharedLockWait{1000};

GwlResult projectError(unsigned code)
{
    return gwlError(GWL_CLASS_PROJECT, code);
}

QByteArray encodedPath(const QString& path)
{
    return QFile::encodeName(path);
}

// Reads the whole file behind fd; false on a read error or a file over the size limit.
bool readAll(int fd, QByteArray* text)
{
    text->clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (text->size() + n > project_file::MaxFileSize + 1)
            return true; // the parser refuses it as too large
        text->append(buffer, n);
    }
}

} // namespace

ProjectStore::ProjectStore(const QString& path)
    : m_path(path)
{
    const QFileInfo info(path);
    // For /data/plant.prj this gives /data/.plant.prj.lock, so instances that name the project by
    // the same path meet on one lock.
    m_lockPath = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

ProjectStore::~ProjectStore() = default;

GwlResult ProjectStore::open(const QString& path, bool create, std::unique_ptr<ProjectStore>* store)
{
    auto opened = std::make_unique<ProjectStore>(path);
    if (create) {
        if (const GwlResult result = opened->createIfMissing(); gwlFailed(result))
            return result;
    }
    if (const GwlResult result = opened->reload(); gwlFailed(result))
        return result;
    *store = std::move(opened);
    return GWL_OK;
}

GwlResult ProjectStore::entries(const PlcEntries** entries)
{
    // The pointer is set even when refresh() fails and then leads to the entries last read. It
    // points into the store, so a later reload or write changes what it shows.
    const GwlResult result = refresh();
    *entries = &m_entries;
    return result;
}

GwlResult ProjectStore::modify(const std::function<GwlResult(PlcEntries&)>& change)
{
    UniqueFd lock;
    if (const GwlResult result = lockForChange(&lock); gwlFailed(result))
        return result;
    // Refreshed only once the lock is held: an earlier read could miss another instance's write,
    // and writing back would undo it.
    if (const GwlResult result = refresh(); gwlFailed(result))
        return result;
    // The callback works on a copy, so a change that fails halfway leaves m_entries matching the
    // file.
    PlcEntries changed = m_entries;
    if (const GwlResult result = change(changed); gwlFailed(result))
        return result;
    if (changed == m_entries)
        return GWL_OK;
    return write(changed);
}

GwlResult ProjectStore::refresh()
{
    struct stat info
    {};
    if (::stat(encodedPath(m_path).constData(), &info) != 0)
        return projectError(errno == ENOENT ? GWL_PROJECT_NOT_FOUND : GWL_PROJECT_UNREADABLE);
    if (m_held.isValid() && FileIdentity::of(info) == m_identity)
        return GWL_OK;
    return reload();
}

GwlResult ProjectStore::reload()
{
    UniqueFd fd(::open(encodedPath(m_path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.isValid())
        return projectError(errno == ENOENT ? GWL_PROJECT_NOT_FOUND : GWL_PROJECT_UNREADABLE);
    // Taken from the open descriptor and not the path, so the identity belongs to the file being
    // read even if another is renamed into place meanwhile.
    struct stat info
    {};
    QByteArray text;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !readAll(fd.get(), &text))
        return projectError(GWL_PROJECT_UNREADABLE);
    project_file::ParseResult parsed = project_file::parse(text);
    if (gwlFailed(parsed.result)) {
        qCWarning(lcGwlink).noquote()
            << QStringLiteral("%1:%2: %3").arg(m_path).arg(parsed.errorLine).arg(parsed.error);
        return parsed.result;
    }
    if (!lockWithin(fd.get(), LOCK_SH, SharedLockWait))
        qCWarning(lcGwlink).noquote() << m_path << "stays readable but could not be marked in use";
    m_entries = std::move(parsed.entries);
    m_identity = FileIdentity::of(info);
    m_held = std::move(fd);
    return GWL_OK;
}

GwlResult ProjectStore::write(const PlcEntries& entries)
{
    QSaveFile file(m_path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return projectError(GWL_PROJECT_WRITE_FAILED);
    const QByteArray text = project_file::serialize(entries);
    if (file.write(text) != text.size() || !file.flush())
        return projectError(GWL_PROJECT_WRITE_FAILED);
    // The lock goes with the new file through the rename, so it is never seen unused.
    UniqueFd held(::dup(file.handle()));
    // flock belongs to the open file description, which dup() shares, so the lock outlives the
    // descriptor that QSaveFile closes. fsync comes before the rename so that the project name
    // does not lead to contents not yet on disk.
    if (!held.isValid() || ::flock(held.get(), LOCK_SH | LOCK_NB) != 0 || ::fsync(held.get()) != 0)
        return projectError(GWL_PROJECT_WRITE_FAILED);
    if (!file.commit())
        return projectError(GWL_PROJECT_WRITE_FAILED);
    struct stat info
    {};
    if (::fstat(held.get(), &info) != 0)
        return projectError(GWL_PROJECT_WRITE_FAILED);
    m_entries = entries;
    m_identity = FileIdentity::of(info);
    m_held = std::move(held);
    return GWL_OK;
}

GwlResult ProjectStore::createIfMissing()
{
    if (QFileInfo::exists(m_path))
        return GWL_OK;
    UniqueFd lock;
    if (const GwlResult result = lockForChange(&lock); gwlFailed(result))
        return result;
    // Another instance may have created the project while this one waited for the lock; writing
    // now would replace its entries with none.
    if (QFileInfo::exists(m_path))
        return GWL_OK;
    return write({});
}

// Locks a separate file because write() replaces the project file: a lock on the old one would not
// hold off a process that opens the new one. The lock lasts as long as the caller keeps the
// descriptor.
GwlResult ProjectStore::lockForChange(UniqueFd* lock) const
{
    UniqueFd fd(::open(encodedPath(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.isValid())
        return projectError(GWL_PROJECT_WRITE_FAILED);
    if (!lockWithin(fd.get(), LOCK_EX, LockWait))
        return projectError(GWL_PROJECT_BUSY);
    *lock = std::move(fd);
    return GWL_OK;
}

} // namespace gwlink
