// Array import: the slave values of a CSV file, at most one a line and one a row.
#include "cam/CamArrayImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Writes the input bytes to a CSV file, imports them with a limit of 257 rows and aborts when the
// result breaks its bounds: the file must open and at most 257 values may come back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    constexpr int Rows = 257;
    const cam::ArrayImport import = cam::ImportArrayFile(path, Rows);
    if (!import.opened || import.values.size() > std::size_t(Rows))
        std::abort();
    // Starting from 0 means the first unread line must be 1 or more, and a repeated number aborts
    // as well.
    int previous = 0;
    for (const int line : import.unreadLines) {
        if (line <= previous || line > int(import.values.size()))
            std::abort();
        previous = line;
    }
    (void)cam::UnreadLinesMessage(path, import.unreadLines);
    return 0;
}
