// INI files written while the writer is killed: the file is always one whole version.
#include "platform/PrivateProfile.h"
#include "support/KilledWriter.h"

#include <gtest/gtest.h>

namespace {

// A section of a few thousand keys: a write takes long enough to be cut in the middle.
QStringList SectionLines(int version)
{
    QStringList lines;
    for (int key = 1; key <= 4000; ++key)
        lines << QStringLiteral("Key%1=value %2 of version %3").arg(key).arg(key * 7).arg(version);
    if (version == 1)
        lines.removeLast(); // the versions differ in length too
    return lines;
}

TEST(IniFileWriter, DISABLED_Section)
{
    killed_writer::RunWriter([](const QString& path, int version) {
        // One write per version: each write is one save of the whole file.
        return WritePrivateProfileSection(QStringLiteral("Values"), SectionLines(version), path);
    });
}

TEST(IniFileCrash, KilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills("IniFileWriter.DISABLED_Section", "settings.ini",
                                         killed_writer::kKillsInCi);
}

TEST(IniFileCrash, DISABLED_HundredKilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills("IniFileWriter.DISABLED_Section", "settings.ini",
                                         killed_writer::kKillsInLongRun);
}

} // namespace
