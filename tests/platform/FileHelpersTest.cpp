/*
 * Tests the file helpers on real files in a temporary folder: existence, use by others, exclusive
 * locks, copying over a target and comparing paths. Another program is played by a forked child
 * that holds a lock, since the in-use check has to see locks from outside this process. Messages
 * to the user are collected by the shared interaction object, which is emptied before and after
 * each test.
 */
#include "platform/FileHelpers.h"
#include "fw/Interaction.h"
#include "platform/PrivateProfile.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that holds an exclusive flock on a file until it is released.
class LockingProcess
{
public:
    // Returns only after the child has reported its result, so the lock is already held, or known
    // to have failed, when the test goes on.
    explicit LockingProcess(const QString& path)
    {
        // The first pipe carries one status byte from child to parent. Nothing is written to the
        // second; closing it is the signal to let go.
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        // Encoded before the fork, so the child needs nothing but system calls.
        const QByteArray name = QFile::encodeName(path);
        m_pid = ::fork();
        // The child must close its own copy of the release pipe's write end, or its read below
        // would never see the end of the pipe.
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDONLY);
            // The lock belongs to this open descriptor, which is kept until the child exits.
            const char status = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
            (void)!::write(ready[1], &status, 1);
            // The child waits here with the lock held. Leaving through _exit drops the lock
            // without running the exit handlers copied from the test program.
            char byte;
            (void)!::read(release[0], &byte, 1); // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char status = '0';
        // If the fork failed or the child died early, no write end is left open, so the read
        // returns 0 and the lock counts as not taken.
        m_locked = ::read(ready[0], &status, 1) == 1 && status == '1';
        ::close(ready[0]);
    }
    ~LockingProcess() { release(); }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    bool isLocked() const { return m_locked; }
    // Closing comes before waiting, because the child ends only once the pipe is closed. After the
    // wait the lock is gone for certain. The members are reset so that the destructor can call
    // this again after an explicit release.
    void release()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

class FileHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing file and an empty one both give an empty array.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(FileHelpersTest, FileExistsOnlyForFiles)
{
    write("file.vuz", "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    EXPECT_TRUE(FileExists(path("file.vuz")));
    EXPECT_FALSE(FileExists(path("folder")));
    EXPECT_FALSE(FileExists(path("missing.vuz")));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FileHelpersTest, AFileLockedByAnotherProcessIsInUse)
{
    write("project.vuz", "[Versions]\r\n");
    // A free file gives no message even when messages are asked for.
    EXPECT_FALSE(IsFileInUse(path("project.vuz"), true));
    EXPECT_TRUE(fw::interaction().shownMessages().empty());

    LockingProcess other(path("project.vuz"));
    ASSERT_TRUE(other.isLocked());
    EXPECT_TRUE(IsFileInUse(path("project.vuz"), false));
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
    EXPECT_TRUE(IsFileInUse(path("project.vuz"), true));
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    const fw::ShownMessage& shown = fw::interaction().shownMessages().front();
    EXPECT_EQ(shown.text,
              "Can't open file " + path("project.vuz") + ".\nIt is already open by another program");
    EXPECT_EQ(shown.style, unsigned(fw::MB_ICONSTOP));

    other.release();
    EXPECT_FALSE(IsFileInUse(path("project.vuz"), true));
}

TEST_F(FileHelpersTest, AFileThatCannotBeOpenedIsInUseWithTheErrorNumber)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    const std::pair<QString, int> cases[] = {{path("missing.vuz"), ENOENT}, {path("folder"), EISDIR}};
    for (const auto& [file, error] : cases) {
        // Emptied for each case so that the comparison below sees one message only.
        fw::interaction().reset();
        EXPECT_TRUE(IsFileInUse(file, true));
        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{QString("Can't open file %1.(Error = %2)").arg(file).arg(error)});
    }
}

TEST_F(FileHelpersTest, AHeldLockMakesTheFileInUseUntilReleased)
{
    write("project.vuz", "[Versions]\r\nBuild=300\r\n");
    {
        platform::ExclusiveFileLock lock(path("project.vuz"));
        ASSERT_TRUE(lock.isLocked());
        // The helper must see the lock although this same process holds it; flock conflicts
        // between separate opens of a file, whoever made them.
        EXPECT_TRUE(IsFileInUse(path("project.vuz"), false));
        EXPECT_FALSE(platform::ExclusiveFileLock(path("project.vuz")).isLocked());

        // A save renames a new file over the locked one; relock() takes the new file.
        ASSERT_TRUE(WritePrivateProfileString("Versions", "Build", "320", path("project.vuz")));
        // The old lock stays with the replaced file, so without this step the file now under the
        // name would be unlocked.
        ASSERT_TRUE(lock.relock());
        EXPECT_TRUE(IsFileInUse(path("project.vuz"), false));

        // Moving hands the lock over without a gap, and the emptied object must not release it.
        platform::ExclusiveFileLock moved = std::move(lock);
        EXPECT_TRUE(moved.isLocked());
        EXPECT_TRUE(IsFileInUse(path("project.vuz"), false));
    }
    EXPECT_FALSE(IsFileInUse(path("project.vuz"), false));
    EXPECT_FALSE(platform::ExclusiveFileLock(path("missing.vuz")).isLocked());
}

TEST_F(FileHelpersTest, CopyReplaceGivesTheWholeCopyOrLeavesTheTarget)
{
    // At 307200 bytes against the 3 of the old target, a copy cut short would show in the
    // comparison.
    const QByteArray big(300 * 1024, 'm');
    write("source.zbm", big);
    write("target.zbm", "old");
    ASSERT_TRUE(platform::CopyReplace(path("source.zbm"), path("target.zbm")));
    EXPECT_EQ(read("target.zbm"), big);
    ASSERT_TRUE(platform::CopyReplace(path("source.zbm"), path("new.zbm")));
    EXPECT_EQ(read("new.zbm"), big);

    write("target.zbm", "old");
    EXPECT_FALSE(platform::CopyReplace(path("missing.zbm"), path("target.zbm")));
    EXPECT_EQ(read("target.zbm"), "old");
    EXPECT_FALSE(platform::CopyReplace(path("source.zbm"), path("no/such/target.zbm")));
    // Hidden files are listed too, so a temporary file left by a failed or finished copy would be
    // noticed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"new.zbm", "source.zbm", "target.zbm"}));
}

// The file a save would replace, however the path names it: through a symbolic link, another hard link,
// or a path with "." and ".." in it. A file not there yet is the same only by its name.
TEST_F(FileHelpersTest, IsSameFileKnowsTheFileByAnyOfItsNames)
{
    write("project.vuz", "x");
    write("other.vuz", "x");
    ASSERT_TRUE(QFile::link(path("project.vuz"), path("link.vuz")));
    ASSERT_EQ(::link(QFile::encodeName(path("project.vuz")).constData(),
                     QFile::encodeName(path("hard.vuz")).constData()),
              0);
    // The folder must exist for the paths through "sub/.." to resolve on disk.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    // Each pair is compared by file where both exist and by tidied name where they do not. An
    // empty path equals nothing, not even another empty path.
    const struct
    {
        QString path;
        QString other;
        bool same;
    } cases[] = {
        {path("project.vuz"), path("project.vuz"), true},
        {path("link.vuz"), path("project.vuz"), true},
        {path("project.vuz"), path("link.vuz"), true},
        {path("hard.vuz"), path("project.vuz"), true},
        {path("sub/../project.vuz"), path("project.vuz"), true},
        {path("other.vuz"), path("project.vuz"), false},
        {path("missing.vuz"), path("project.vuz"), false},
        {path("missing.vuz"), path("sub/../missing.vuz"), true},
        {path("project.vuz"), QString(), false},
        {QString(), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.path + " / " + c.other).toStdString());
        EXPECT_EQ(platform::IsSameFile(c.path, c.other), c.same);
    }
}

} // namespace
