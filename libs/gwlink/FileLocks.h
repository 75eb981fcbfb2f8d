#pragma once

#include <QString>

#include <sys/stat.h>

#include <chrono>

namespace gwlink {

// An owned file descriptor; closing it releases the flock locks taken through it.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Which file a path or descriptor stands for, and in which state: a file replaced by rename or
// rewritten differs in inode, size or modification time.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static FileIdentity of(const struct stat& info);
    bool sameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

// Takes an flock lock, polling without blocking until the time is up; false then.
bool lockWithin(int fd, int operation, std::chrono::milliseconds time);

// An exclusive flock on a named file that exists only while someone holds it: whoever takes it
// makes sure the descriptor still names the path, and the holder removes the file before letting go.
// A process that dies lets go by itself; its file is removed by the next taker or tester.
class NamedClaim
{
public:
    NamedClaim() = default;
    ~NamedClaim() { release(); }
    NamedClaim(NamedClaim&&) noexcept = default;
    NamedClaim& operator=(NamedClaim&&) noexcept = default;

    // False when another holder has it or the file cannot be made.
    bool take(const QString& path);
    void release();
    bool isHeld() const { return m_fd.isValid(); }

    // True when any holder has the claim, a NamedClaim of this process included.
    static bool isHeldElsewhere(const QString& path);

private:
    UniqueFd m_fd;
    QString m_path;
};

} // namespace gwlink
