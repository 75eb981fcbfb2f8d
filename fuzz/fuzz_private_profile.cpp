// INI files: loading, reading every key of every section, and saving what was read.
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    platform::IniFile ini(path);
    for (const QString& section : ini.sectionNames()) {
        for (const QString& key : ini.keys(section)) {
            (void)ini.stringValue(section, key);
            (void)ini.intValue(section, key, 7);
            (void)ini.profileString(section, key, QStringLiteral("x "), 3);
        }
        (void)ini.sectionLines(section);
    }
    // A save without a change leaves the file; one with a change writes it.
    (void)ini.save();
    ini.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("Value"));
    (void)ini.save();
    return 0;
}
