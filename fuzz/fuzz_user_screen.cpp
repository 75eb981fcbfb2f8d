// The layout sections of a project file: [GENERAL] ScreenPos and the window placements of [USERSCREEN].
#include "app/ScreenLayout.h"
#include "app/UserScreen.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.VUZ"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const int kind = user_screen::ReadScreenPos(path);
    if (kind < kUndefinedLayout || kind > kUserScreen)
        std::abort();
    const QList<UserScreenEntry> entries = user_screen::ReadUserScreen(
        path,
        {{"PROG", nullptr}, {"PAR", nullptr}, {"Cam", nullptr}, {"HISTORY", nullptr}, {"PROJ", nullptr}});
    if (entries.size() != 5)
        std::abort();

    // Every line as a placement: what is read formats to a text that reads back the same.
    for (const QString& line :
         QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')) {
        const WindowPlacement placement = WindowPlacement::Parse(line);
        if (placement.normal.width() < 0 || placement.normal.height() < 0)
            std::abort();
        if (!(WindowPlacement::Parse(placement.Format()) == placement))
            std::abort();
    }
    return 0;
}
