// Gateway project files written while the writer is killed: the file is always one whole version.
#include "gwlink/ProjectStore.h"
#include "support/KilledWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace gwlink;

// Versions differ both in the number of entries and in the letter that fills the configurations:
// version 0 has 40 entries of a, version 3 has 43 of d. At over 2000 bytes an entry, the file
// exceeds 80 KB.
PlcEntries Entries(int version)
{
    PlcEntries entries;
    for (int i = 1; i <= 40 + version; ++i)
        entries.push_back({QByteArray::number(i), "PLC" + QByteArray::number(i),
                           "[DEV]DEV:" + QByteArray(2000, char('a' + version)) + ";[NET]TMO:1000;", "."});
    return entries;
}

// Disabled so that an ordinary run passes it over; the crash tests below start it by its full
// name.
TEST(GatewayProjectWriter, DISABLED_Project)
{
    std::unique_ptr<ProjectStore> store;
    killed_writer::RunWriter([&store](const QString& path, int version) {
        // The store is opened at the first write and kept for the later ones. Returning false
        // reports a failed open or write to RunWriter.
        if (!store && gwlFailed(ProjectStore::open(path, true, &store)))
            return false;
        return !gwlFailed(store->modify([version](PlcEntries& entries) {
            entries = Entries(version);
            return GWL_OK;
        }));
    });
}

TEST(GatewayProjectCrash, KilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills("GatewayProjectWriter.DISABLED_Project", "QTDIRECT.gwp",
                                         killed_writer::kKillsInCi);
}

// The same check with the kill count for long runs, left out of ordinary runs by its prefix.
TEST(GatewayProjectCrash, DISABLED_HundredKilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills("GatewayProjectWriter.DISABLED_Project", "QTDIRECT.gwp",
                                         killed_writer::kKillsInLongRun);
}

} // namespace
