/*
 * Checks files before they are opened and supports saves that replace a file in one step. The
 * checks return a plain answer and show a message box only when asked, except RefuseProjectFile,
 * which shows one whenever it refuses. For a save, FileToReplace finds the real target and
 * NewFileBeside makes the file to be renamed over it, while CopyReplace does its own temporary
 * file and rename through QSaveFile.
 */
#include "platform/FileHelpers.h"

#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why the file cannot be taken for exclusive reading: 0 when it can, EWOULDBLOCK
// when someone holds a lock on it, else the system's error number.
int exclusiveOpenError(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int error = 0;
    struct stat info
    {};
    // A folder can be opened read-only too, so it is ruled out before the lock is tried. Each
    // errno is saved before close(), which may change it; closing also drops the trial lock, so
    // the answer holds only for that moment.
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno;
    ::close(fd);
    return error;
}

// The template is translated before the path goes in, so that a dictionary can know it.
QString inUseMessage(const QString& path, int error)
{
    if (error == EWOULDBLOCK)
        return fw::TranslateText(QStringLiteral("Can't open file %s.\nIt is already open by another program"))
            .replace(QStringLiteral("%s"), path);
    // The number goes in before the path, so a path that itself contains "%u" stays as it is.
    return fw::TranslateText(QStringLiteral("Can't open file %s.(Error = %u)"))
        .replace(QStringLiteral("%u"), QString::number(error))
        .replace(QStringLiteral("%s"), path);
}

} // namespace

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool IsFileInUse(const QString& path, bool showMessage)
{
    const int error = exclusiveOpenError(path);
    // Any error counts as in use, including ENOENT for a file that does not exist.
    if (error == 0)
        return false;
    if (showMessage)
        fw::MessageBox(inUseMessage(path, error), QString(), fw::MB_ICONSTOP);
    return true;
}

bool IsFileTooLarge(const QString& path, qint64 limit, bool showMessage)
{
    // A file of exactly the limit passes, and so does a missing one, whose size is reported as 0.
    if (QFileInfo(path).size() <= limit)
        return false;
    if (showMessage)
        fw::MessageBox(
            fw::TranslateText(QStringLiteral("Can't open file %s.\nIt is larger than the program can "
                                             "read."))
                .replace(QStringLiteral("%s"), path),
            QString(), fw::MB_ICONSTOP);
    return true;
}

namespace platform {

bool IsSameFile(const QString& path, const QString& other)
{
    if (path.isEmpty() || other.isEmpty())
        return false;
    struct stat one
    {};
    struct stat two
    {};
    // stat follows symbolic links, and device plus inode identify a file whatever its name, which
    // covers hard links as well.
    if (::stat(QFile::encodeName(path).constData(), &one) == 0 &&
        ::stat(QFile::encodeName(other).constData(), &two) == 0)
        return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
    // A file not there yet is the other one only by name.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(other).absoluteFilePath());
}

bool RefuseProjectFile(const QString& path, const QString& projectFile, const QString& message)
{
    if (!IsSameFile(path, projectFile))
        return false;
    fw::MessageBox(fw::TranslateText(message).arg(QDir::toNativeSeparators(path)), {},
                   fw::MB_OK | fw::MB_ICONSTOP);
    return true;
}

QString NewFileBeside(const QString& path)
{
    const QFileInfo target(path);
    // The temporary file has to be in the target's own folder, since a rename cannot cross file
    // systems. For "a.txt" the name starts with ".a.txt." and ends in six generated characters.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    // Otherwise the file would be deleted when the local object goes out of scope on return.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    struct stat info
    {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        // Keeps the permission bits and drops the file type that st_mode also holds.
        mode = info.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. With a mask of 022
        // the new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(file.handle(), mode);
    return file.fileName();
}

QString FileToReplace(const QString& path)
{
    const QFileInfo link(path);
    if (!link.isSymLink())
        return path;
    const QString target = link.canonicalFilePath();
    // The canonical path is empty when the link leads to nothing; the path named by the link is
    // then used, so a save creates that file.
    return target.isEmpty() ? link.symLinkTarget() : target;
}

bool CopyReplace(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 ChunkSize = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(ChunkSize);
        // A failed read returns an empty chunk, which would pass the size comparison, so the
        // source's error is checked as well.
        if (source.error() != QFileDevice::NoError || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    // Only here does the target change; false means the final write or the rename failed and the
    // old file remains.
    return target.commit();
}

} // namespace platform
