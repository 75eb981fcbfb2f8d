/*
 * Wraps POSIX descriptors and flock locks for code that coordinates through files. A claim opens
 * or creates its file, locks it without waiting, and then checks that the path still leads to the
 * locked file, because another holder may unlink it between the open and the lock.
 */
#include "gwlink/FileLocks.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace gwlink {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The descriptor still names the path (nobody removed or replaced the file meanwhile).
bool namesPath(int fd, const QString& path)
{
    struct stat byFd
    {};
    struct stat byPath
    {};
    return ::fstat(fd, &byFd) == 0 && ::stat(native(path).constData(), &byPath) == 0 &&
           FileIdentity::of(byFd).sameFile(FileIdentity::of(byPath));
}

} // namespace

UniqueFd::UniqueFd(UniqueFd&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other)
        reset(std::exchange(other.m_fd, -1));
    return *this;
}

void UniqueFd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

FileIdentity FileIdentity::of(const struct stat& info)
{
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    return a.sameFile(b) && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

bool lockWithin(int fd, int operation, std::chrono::milliseconds time)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is checked after a failed try, so a time of zero still gets one attempt at the
    // lock.
    const auto deadline = Clock::now() + time;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        QThread::msleep(2);
    }
    return true;
}

bool NamedClaim::take(const QString& path)
{
    release();
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd(::open(native(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (!fd.isValid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            return false;
        // If the path no longer leads to this file, the lock is worthless: others would open a
        // different file. The descriptor then closes at the end of the pass and the next pass
        // opens the path anew.
        if (namesPath(fd.get(), path)) {
            m_fd = std::move(fd);
            m_path = path;
            return true;
        }
    }
    return false;
}

void NamedClaim::release()
{
    // The file is unlinked while the lock is still held; after the close, another taker could
    // already own the file, and the unlink would take its name away.
    if (!m_fd.isValid())
        return;
    ::unlink(native(m_path).constData());
    m_fd.reset();
}

bool NamedClaim::isHeldElsewhere(const QString& path)
{
    // Without O_CREAT, testing a claim that nobody has made leaves no file behind.
    UniqueFd fd(::open(native(path).constData(), O_RDWR | O_CLOEXEC));
    if (!fd.isValid())
        return false;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return true;
    // Left behind by a holder that died: tidy up.
    if (namesPath(fd.get(), path))
        ::unlink(native(path).constData());
    return false;
}

} // namespace gwlink
