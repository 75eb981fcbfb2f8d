/*
 * Tests the table that gives COM port numbers to serial devices. Entries from the INI file take
 * their numbers first, and the system's devices then fill the free numbers from 1 upwards. Most
 * tests pass both lists to build() directly; those that load from an INI file compare with a table
 * built from this machine's own devices, so they hold on any machine.
 */
#include "platform/PortTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

using platform::PortTable;

namespace {

struct TableCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    QStringList portMap;
    QStringList systemDevices;
    QStringList expected; // "COMn=device" in number order
};

// Test listings show the case's name, not its bytes.
void PrintTo(const TableCase& tableCase, std::ostream* os)
{
    *os << tableCase.name;
}

// Turns the table back into lines; mid(3) cuts off "COM", so "COM12" is looked up as 12.
QStringList describe(const PortTable& table)
{
    QStringList lines;
    for (const QString& name : table.portNames())
        lines << name + "=" + table.deviceFor(name.mid(3).toInt());
    return lines;
}

class PortTableBuild : public ::testing::TestWithParam<TableCase>
{};

TEST_P(PortTableBuild, MapsPortNumbersToDevices)
{
    const TableCase& c = GetParam();
    EXPECT_EQ(describe(PortTable::build(c.portMap, c.systemDevices)), c.expected);
}

// When the map holds COM3, the system devices ttyS0, ttyS1 and ttyS2 get 1, 2 and 4. Natural order
// compares the digits as numbers, so ttyS2 comes before ttyS10. Valid numbers run from 1 to 255,
// and an entry outside them, without a device or with another prefix is skipped without harming
// the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortTableBuild,
    ::testing::Values(
        TableCase{"Empty", {}, {}, {}},
        TableCase{"SystemDevicesInNaturalOrder",
                  {},
                  {"/dev/ttyUSB1", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0"},
                  {"COM1=/dev/ttyS2", "COM2=/dev/ttyS10", "COM3=/dev/ttyUSB0", "COM4=/dev/ttyUSB1"}},
        TableCase{"MapWinsAndSystemFillsTheGaps",
                  {"COM3=/dev/pts/7"},
                  {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2"},
                  {"COM1=/dev/ttyS0", "COM2=/dev/ttyS1", "COM3=/dev/pts/7", "COM4=/dev/ttyS2"}},
        TableCase{"MappedSystemDeviceIsNotNumberedTwice",
                  {"COM2=/dev/ttyUSB0"},
                  {"/dev/ttyUSB0", "/dev/ttyS0"},
                  {"COM1=/dev/ttyS0", "COM2=/dev/ttyUSB0"}},
        TableCase{"KeysCaseInsensitiveAndTrimmed", {"com4 = /dev/ttyACM0 "}, {}, {"COM4=/dev/ttyACM0"}},
        TableCase{"FirstEntryOfANumberWins", {"COM2=/dev/a", "COM2=/dev/b"}, {}, {"COM2=/dev/a"}},
        TableCase{"BadEntriesSkipped",
                  {"COM0=/dev/x", "COM256=/dev/y", "LPT1=/dev/z", "COM2=", "garbage", "COMX=/dev/w",
                   "COM255=/dev/last"},
                  {"/dev/ttyS0"},
                  {"COM1=/dev/ttyS0", "COM255=/dev/last"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A number without a device, even a negative one, gives an empty string.
TEST(PortTable, UnknownNumberHasNoDevice)
{
    const PortTable table = PortTable::build({"COM3=/dev/pts/7"}, {});
    EXPECT_TRUE(table.deviceFor(1).isEmpty());
    EXPECT_TRUE(table.deviceFor(-3).isEmpty());
    EXPECT_EQ(table.deviceFor(3), "/dev/pts/7");
}

TEST(PortTable, LinkToASystemDeviceCountsAsThatDevice)
{
    QTemporaryDir dir;
    const QString device = dir.filePath("ttyUSB0");
    const QString link = dir.filePath("by-id-adapter");
    // An empty file plays the device, so that the link has something to resolve to.
    QFile(device).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(device, link));

    const PortTable table = PortTable::build({"COM5=" + link}, {device});
    // Without resolving the link, the device would appear a second time as COM1. The entry keeps
    // the link's path as written.
    EXPECT_EQ(describe(table), QStringList{"COM5=" + link});
}

TEST(PortTable, LoadReadsThePortMapSectionOfTheIniFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("VUZ.INI");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\r\nCOM1=/dev/not-this\r\n[portmap]\r\n; drive simulator\r\nCOM200=/tmp/drivesim\r\n"
               "[LineSetting]\r\nPort=200\r\n");
    // Closing flushes the text to disk before load() opens the file by name.
    file.close();

    const PortTable table = PortTable::load(ini);
    EXPECT_EQ(table.deviceFor(200), "/tmp/drivesim");
    // COM1 may be a real device on this machine, so the test only rules out the entry from the
    // wrong section.
    EXPECT_NE(table.deviceFor(1), "/dev/not-this");
    EXPECT_EQ(describe(table),
              describe(PortTable::build({"COM200=/tmp/drivesim"}, PortTable::systemDevices())));
}

// Opening a port reads only what it needs; the device must be the one the whole table gives.
TEST(PortTable, LoadForOnePortGivesTheWholeTablesDevice)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("VUZ.INI");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[PortMap]\r\nCOM2=/tmp/drivesim\r\nCOM7=/tmp/other\r\n");
    file.close();

    // Covers both mapped numbers, the gaps next to them, which system devices may fill, and the
    // highest number.
    for (const int port : {1, 2, 3, 7, 8, 255}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(PortTable::loadFor(port, ini).deviceFor(port), PortTable::load(ini).deviceFor(port));
    }
}

TEST(PortTable, LoadWithoutIniFileListsTheSystemDevices)
{
    QTemporaryDir dir;
    EXPECT_EQ(describe(PortTable::load(dir.filePath("missing.ini"))),
              describe(PortTable::build({}, PortTable::systemDevices())));
}

} // namespace
