/*
 * Reads a text file of slave values, one number a line, and reports which lines were not whole
 * numbers. ImportArrayFile opens the file through POSIX calls so that a failure has an errno for
 * its message, then hands the descriptor to a QFile. Each line goes through readLine and
 * ArrayLineValue, and a bad line still adds a value, so position i of the values is line i + 1 of
 * the file.
 */
#include "cam/CamArrayImport.h"

#include "cam/CamSegmentKeys.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cam {

namespace {

// Longer lines cannot hold one number of a cam array; they are skipped, not stored.
constexpr qint64 MaxLineLength = 4096;

// The next line without its line break; false at the end of the file. A line longer than
// MaxLineLength is read to its end and comes back as too long.
bool readLine(QFile& file, QByteArray& line, bool& tooLong)
{
    if (file.atEnd())
        return false;
    line = file.readLine(MaxLineLength);
    // The last line of a file may lack its line break; atEnd keeps it from counting as too long.
    tooLong = !line.endsWith('\n') && !file.atEnd();
    if (tooLong) {
        while (!file.atEnd() && !file.readLine(MaxLineLength).endsWith('\n')) {
        }
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

// %u is replaced before %s, so a path that itself contains "%u" is shown unchanged.
QString openErrorText(const QString& path, int error)
{
    return fw::TranslateText(QStringLiteral("Can't open file %s, error = %u\n"))
        .replace(QStringLiteral("%u"), QString::number(error))
        .replace(QStringLiteral("%s"), path);
}

} // namespace

int ArrayLineValue(const QString& line, bool& readable)
{
    // "3,120" gives the text "120"; ",5" has its comma at position 0 and is taken whole, so it is
    // not a whole number.
    const qsizetype comma = line.lastIndexOf(u',');
    const QString text = comma > 0 ? line.mid(comma + 1) : line;
    readable = WholeNumber(text).has_value();
    return platform::IniFile::leadingInt(text.trimmed()).value_or(0);
}

ArrayImport ImportArrayFile(const QString& path, int rowCount)
{
    ArrayImport import;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        import.error = openErrorText(path, errno);
        return import;
    }
    struct stat info
    {};
    // Opening a directory read-only succeeds, so directories are turned away here. The errno is
    // saved before close, which may change it.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        import.error = openErrorText(path, error);
        return import;
    }
    QFile file;
    // From here the QFile closes the descriptor; when this open fails, it must still be closed by
    // hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        import.error = openErrorText(path, EIO);
        return import;
    }
    import.opened = true;
    QByteArray bytes;
    bool tooLong = false;
    while (int(import.values.size()) < rowCount && readLine(file, bytes, tooLong)) {
        bool readable = false;
        // A line that is too long skips the parser: it gives 0 and stays unreadable.
        const int value = tooLong ? 0 : ArrayLineValue(QString::fromLatin1(bytes), readable);
        import.values.push_back(value);
        if (!readable)
            import.unreadLines.push_back(int(import.values.size()));
    }
    return import;
}

QString UnreadLinesMessage(const QString& path, const std::vector<int>& lines)
{
    if (lines.empty())
        return {};
    QStringList numbers;
    for (const int line : lines)
        numbers << QString::number(line);
    return fw::TranslateText(
               QStringLiteral("These lines of %1 are not whole numbers and were read as far as they "
                              "go (0 when they hold none): %2"))
        .arg(path, numbers.join(QStringLiteral(", ")));
}

} // namespace cam
