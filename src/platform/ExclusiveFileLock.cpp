/*
 * Keeps a flock lock for as long as the object owns an open descriptor; m_fd is -1 when nothing is
 * held. Moving hands the descriptor over and leaves -1 behind, so one object releases it.
 */
#include "platform/ExclusiveFileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace platform {

ExclusiveFileLock::ExclusiveFileLock(const QString& path)
{
    lock(path);
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    unlock();
}

ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
{}

ExclusiveFileLock& ExclusiveFileLock::operator=(ExclusiveFileLock&& other) noexcept
{
    if (this != &other) {
        unlock();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool ExclusiveFileLock::lock(const QString& path)
{
    unlock();
    // Stored before the attempt, so relock() can try the same path again even after a failure.
    m_path = path;
    // O_NONBLOCK keeps the open from waiting when the path is a pipe.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool ExclusiveFileLock::relock()
{
    const QString path = m_path;
    return lock(path);
}

void ExclusiveFileLock::unlock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform
