#pragma once

#include <QString>

namespace platform {

// Holds an exclusive advisory lock (flock) on a file while it lives, so that
// IsFileInUse reports the file as open, in this process and in others.
// A save that replaces the file by renaming a new one over it leaves the lock on
// the old file: call relock() after such a save.
class ExclusiveFileLock
{
public:
    ExclusiveFileLock() = default;
    // Tries to lock the file; see isLocked().
    explicit ExclusiveFileLock(const QString& path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock& operator=(ExclusiveFileLock&& other) noexcept;

    // Releases any lock held and locks the file; false when it cannot be opened or
    // someone else holds a lock on it.
    bool lock(const QString& path);
    // Locks the same path again (after the file was replaced).
    bool relock();
    void unlock();

    bool isLocked() const { return m_fd >= 0; }
    QString filePath() const { return m_path; }

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace platform
