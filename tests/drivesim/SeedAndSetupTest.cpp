/*
 * Checks what is prepared before a simulated drive runs: register, command and variable seeds read
 * from a database or a text file, the port entry in an ini file, and the serial character time.
 * Each test builds its input in a temporary directory, loads it and compares the result, and one
 * applies a loaded seed to a DriveState. Loaders return an empty result on failure and put the
 * reason into the error string, which has to name the file or line at fault.
 */
#include "PortMapWriter.h"
#include "RegisterSeed.h"
#include "TestDatabase.h"
#include "WireTiming.h"
#include "platform/PrivateProfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drivesim;

namespace {

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opening with WriteOnly truncates, so a test can reuse one path for several contents. A failed
// ASSERT leaves only this helper; the calling test goes on.
void writeAll(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(RegisterSeed, ParameterRowsBecomeRegisters)
{
    struct Case
    {
        const char* id;
        const char* defaultValue;
        std::optional<uint16_t> address;
        uint16_t value;
    };
    // The id is Pn in either case plus one to four hex digits. The value may be decimal or 0x hex,
    // with spaces around it, and has to fit 16 bits signed or unsigned: -1 becomes 0xFFFF, while
    // 70000 and -32769 give no cell.
    const Case cases[] = {
        {"Pn000", "0x00D0", 0x0000, 0x00D0},  {"Pn50A", "0x8100", 0x050A, 0x8100},
        {"pn2c4", "250", 0x02C4, 250},        {"PnF15", "-1", 0x0F15, 0xFFFF},
        {"Pn201", " 2048 ", 0x0201, 2048},    {"PnEA0", "0X1F", 0x0EA0, 0x1F},
        {"Xn000", "1", std::nullopt, 0},      {"Pn", "1", std::nullopt, 0},
        {"Pn12345", "1", std::nullopt, 0},    {"Pn100", "", std::nullopt, 0},
        {"Pn100", "abc", std::nullopt, 0},    {"Pn100", "70000", std::nullopt, 0},
        {"Pn100", "-32769", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "=" + c.defaultValue);
        // The limits are carried along but not applied to the default: 0x8100 is kept even though
        // the maximum passed here is 300.
        const auto cell = cellFromParameterRow(QString::fromLatin1(c.id), QString::fromLatin1(c.defaultValue),
                                               -10, 300, true, false);
        ASSERT_EQ(cell.has_value(), c.address.has_value());
        if (cell) {
            EXPECT_EQ(cell->first, *c.address);
            EXPECT_EQ(cell->second.value, c.value);
            EXPECT_EQ(cell->second.minimum, -10);
            EXPECT_EQ(cell->second.maximum, 300);
            EXPECT_TRUE(cell->second.needPassword);
            EXPECT_FALSE(cell->second.needRestart);
        }
    }
}

TEST(RegisterSeed, DatabaseDefaultsAndBuild)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quintaver_300.mdb"));
    // The columns after the id are restart flag, default, minimum, maximum and password flag. The
    // defaults are decimal, so 208 has to arrive as 0x00D0.
    createDatabase(path,
                   {QStringLiteral("INSERT INTO Versions VALUES ('Quintaver', 300, NULL)"),
                    QStringLiteral("INSERT INTO Parameters VALUES ('Pn000', 1, 208, 0, 65535, 0)"),
                    QStringLiteral("INSERT INTO Parameters VALUES ('Pn205', 0, -5, -100, 100, 0)"),
                    QStringLiteral("INSERT INTO Parameters VALUES ('PnF07', 1, 16, 0, 65535, 1)")},
                   databaseKey());
    QString error;
    const auto seed = loadDatabaseSeed(path, &error);
    ASSERT_TRUE(seed) << error.toStdString();
    EXPECT_EQ(seed->build, "300");
    ASSERT_EQ(seed->cells.size(), 3u);
    EXPECT_EQ(seed->cells[0].first, 0x0000);
    EXPECT_EQ(seed->cells[0].second.value, 0x00D0);
    EXPECT_TRUE(seed->cells[0].second.needRestart);
    // -5 is stored as its 16-bit pattern, while the limits beside it stay signed numbers.
    EXPECT_EQ(seed->cells[1].second.value, 0xFFFB);
    EXPECT_EQ(seed->cells[1].second.minimum, -100);
    EXPECT_EQ(seed->cells[2].first, 0x0F07);
    EXPECT_TRUE(seed->cells[2].second.needPassword);
    // A database without the command and variable tables is still valid and just leaves both lists
    // empty.
    EXPECT_TRUE(seed->commands.empty()); // no Commands table
    EXPECT_TRUE(seed->variables.empty());

    // A row without a register, a wrong key and a missing file are refused with the file named.
    const QString badRow = dir.filePath(QStringLiteral("bad.mdb"));
    // One row that names no register fails the whole load instead of being skipped.
    createDatabase(badRow, {QStringLiteral("INSERT INTO Parameters VALUES ('Speed', 0, 1, 0, 9, 0)")},
                   databaseKey());
    const QString wrongKey = dir.filePath(QStringLiteral("key.mdb"));
    createDatabase(wrongKey, {}, "other");
    for (const QString& file : {badRow, wrongKey, dir.filePath(QStringLiteral("none.mdb"))}) {
        SCOPED_TRACE(file.toStdString());
        // Cleared each time so that text from the file before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(loadDatabaseSeed(file, &error));
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
    }
}

TEST(RegisterSeed, CommandsAndVariablesComeFromTheirTablesWhenTheDatabaseHasThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalogue.mdb"));
    // Commands refer to their arguments by name, and the row in Command Arguments gives size and
    // type. Square brackets quote column names that hold a space or hyphen or are SQL keywords,
    // such as Group and Index.
    createDatabase(
        path,
        {QStringLiteral(
             "CREATE TABLE Commands (Name TEXT, [Op-Code] INTEGER, [Group] TEXT, Description TEXT, "
             "ArgNumber INTEGER, Immediate BOOLEAN, Program BOOLEAN, Sequential BOOLEAN, Arg1 TEXT, "
             "Arg2 TEXT, Arg3 TEXT, Arg4 TEXT, Arg5 TEXT, Arg6 TEXT, Color INTEGER)"),
         QStringLiteral(
             "CREATE TABLE [Command Arguments] (ArgName TEXT, [Physical Type] TEXT, [Logical Type] TEXT, "
             "Description TEXT, Units TEXT, Required BOOLEAN, List TEXT, Min INTEGER, Max INTEGER)"),
         QStringLiteral("CREATE TABLE Variables (Name TEXT, [Index] INTEGER, Unit TEXT, Description TEXT, "
                        "[Group] TEXT, ReadOnly BOOLEAN, Min INTEGER, Max INTEGER)"),
         QStringLiteral(
             "INSERT INTO Commands VALUES ('SetVariable', 81, 'V', '', 2, 1, 1, 0, 'Target', 'Value', "
             "NULL, NULL, NULL, NULL, 0)"),
         QStringLiteral(
             "INSERT INTO Commands VALUES ('Home', 130, 'M', '', 0, 0, 1, 1, NULL, NULL, NULL, NULL, "
             "NULL, NULL, 0)"),
         QStringLiteral("INSERT INTO Commands VALUES ('Odd', 99, 'M', '', 1, 1, 0, 0, 'Missing', NULL, NULL, "
                        "NULL, NULL, NULL, 0)"),
         QStringLiteral(
             "INSERT INTO [Command Arguments] VALUES ('Target', '16', 'VarWrite', '', NULL, 1, NULL, 0, "
             "65535)"),
         QStringLiteral(
             "INSERT INTO [Command Arguments] VALUES ('Value', '32', 'Var&Number', '', NULL, 1, NULL, "
             "-2147483648, 2147483647)"),
         QStringLiteral("INSERT INTO Variables VALUES ('User1', 1, NULL, '', 'User', 0, -100, 100)"),
         QStringLiteral("INSERT INTO Variables VALUES ('Inputs', 512, NULL, '', NULL, 1, 0, 255)")},
        databaseKey());
    QString error;
    const auto seed = loadDatabaseSeed(path, &error);
    ASSERT_TRUE(seed) << error.toStdString();
    ASSERT_EQ(seed->commands.size(), 3u);
    const CommandShape& set = seed->commands[0];
    EXPECT_EQ(set.opCode, 81);
    EXPECT_TRUE(set.immediate && set.program && !set.sequential);
    ASSERT_EQ(set.arguments.size(), 2u);
    // The physical type is a width in bits and a hex digit carries four of them: 16 bits take 4
    // digits, 32 bits take 8.
    EXPECT_EQ(set.arguments[0].digits, 4);
    // VarWrite marks an argument that must be a variable. Var&Number also admits a plain number,
    // so Value is not marked.
    EXPECT_TRUE(set.arguments[0].isVariable);
    EXPECT_EQ(set.arguments[1].digits, 8);
    EXPECT_FALSE(set.arguments[1].isVariable);
    EXPECT_EQ(set.arguments[1].minimum, -2147483648LL);
    EXPECT_TRUE(seed->commands[1].arguments.empty());
    // The command itself is kept, so its op-code is still known.
    EXPECT_EQ(seed->commands[2].argumentDigits(), 0); // an argument without its row takes no digits
    ASSERT_EQ(seed->variables.size(), 2u);
    EXPECT_EQ(seed->variables[1].name, "Inputs");
    EXPECT_EQ(seed->variables[1].index, 512);
    EXPECT_TRUE(seed->variables[1].readOnly);
    EXPECT_EQ(seed->variables[0].minimum, -100);

    DriveState state;
    EXPECT_FALSE(state.commands().complete());
    // Applying a seed with commands replaces the built-in catalogue instead of merging into it,
    // which is why 0x45, absent from this database, can no longer be found. complete() turns true
    // at the same time.
    applySeed(*seed, state);
    EXPECT_TRUE(state.commands().complete());
    EXPECT_EQ(state.commands().find(0x45), nullptr); // the built-in servo command is gone
    // The lookup ignores case: the table says Inputs.
    ASSERT_NE(state.variables().findByName("inputs"), nullptr);
}

TEST(RegisterSeed, RegisterFileWithLimitsAndFlags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registers.txt"));
    // Address and value are hexadecimal, the limits decimal: 01F4 is 500 with a range of 0 to
    // 3000. P asks for the password, S for a restart, and R makes the register read-only. Comment
    // lines and blank lines are skipped.
    writeAll(path, "# seed\n0304=01F4 0:3000\n\n0f07=0010 P S\n8600=0001 R\n");
    QString error;
    const auto seed = loadRegisterFile(path, &error);
    ASSERT_TRUE(seed) << error.toStdString();
    ASSERT_EQ(seed->cells.size(), 3u);
    EXPECT_EQ(seed->cells[0].first, 0x0304);
    EXPECT_EQ(seed->cells[0].second.value, 500);
    EXPECT_EQ(seed->cells[0].second.maximum, 3000);
    EXPECT_EQ(seed->cells[1].first, 0x0F07);
    EXPECT_TRUE(seed->cells[1].second.needPassword);
    EXPECT_TRUE(seed->cells[1].second.needRestart);
    EXPECT_TRUE(seed->cells[2].second.readOnly);

    // In turn: no value, a character that is not hexadecimal, an address of five digits, an
    // unknown flag, and a minimum above the maximum.
    for (const QByteArray& bad : {QByteArray("0304\n"), QByteArray("0304=1F4G\n"), QByteArray("12345=0\n"),
                                  QByteArray("0304=0001 X\n"), QByteArray("0304=0001 9:1\n")}) {
        SCOPED_TRACE(bad.toStdString());
        writeAll(path, "0000=0001\n" + bad);
        error.clear();
        EXPECT_FALSE(loadRegisterFile(path, &error));
        EXPECT_TRUE(error.contains(QStringLiteral(":2:"))) << error.toStdString(); // names the line
    }
    EXPECT_FALSE(loadRegisterFile(dir.filePath(QStringLiteral("missing.txt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.txt")));
}

TEST(RegisterSeed, EachBuildHasTheDatabaseOfItsGeneration)
{
    struct Case
    {
        const char* build;
        const char* file;
    };
    // 250 shows that builds older than 291 share its file, and 310 falls back to the file of 300.
    // From 320 on, and for an empty build or one that is not a decimal number, the file without a
    // number is used.
    const Case cases[] = {
        {"291", "Quintaver_291.mdb"}, {"250", "Quintaver_291.mdb"}, {"300", "Quintaver_300.mdb"},
        {"310", "Quintaver_300.mdb"}, {"320", "Quintaver.mdb"},     {"321", "Quintaver.mdb"},
        {"3A0", "Quintaver.mdb"},     {"", "Quintaver.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        EXPECT_EQ(databaseForBuild(QStringLiteral("/opt/q"), c.build), QStringLiteral("/opt/q/") + c.file);
    }
}

TEST(PortMap, EntryIsSetAndTheRestOfTheFileKept)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VUZ.INI"));
    // The existing entry is spelled com3, so writing COM3 has to replace it despite the case; a
    // second entry beside it could leave the old path in force.
    writeAll(ini, "[General]\r\nLanguage=ENG\r\n[PortMap]\r\ncom3=/dev/ttyS0\r\nCOM4=/dev/ttyUSB0\r\n");
    QString error;
    ASSERT_TRUE(writePortMap(ini, 3, QStringLiteral("/tmp/sim"), &error)) << error.toStdString();
    ASSERT_TRUE(writePortMap(ini, 7, QStringLiteral("/tmp/sim7"), &error)) << error.toStdString();
    // The empty default makes a missing key read as an empty string, so a lost entry fails the
    // comparison.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("PortMap"), QStringLiteral("COM3"), {}, 256, ini),
              QStringLiteral("/tmp/sim"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("PortMap"), QStringLiteral("COM4"), {}, 256, ini),
              QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("PortMap"), QStringLiteral("COM7"), {}, 256, ini),
              QStringLiteral("/tmp/sim7"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("General"), QStringLiteral("Language"), {}, 256, ini),
              QStringLiteral("ENG"));

    // The ini file does not exist yet and is created along with its section.
    const QString fresh = dir.filePath(QStringLiteral("new.ini"));
    ASSERT_TRUE(writePortMap(fresh, 1, QStringLiteral("/tmp/sim"), &error));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("PortMap"), QStringLiteral("COM1"), {}, 256, fresh),
              QStringLiteral("/tmp/sim"));
}

TEST(PortMap, RefusesBadPortsAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VUZ.INI"));
    writeAll(ini, "[General]\nLanguage=ENG\n");
    QString error;
    // 0 and 256 lie just outside the accepted port numbers.
    EXPECT_FALSE(writePortMap(ini, 0, QStringLiteral("/tmp/sim"), &error));
    EXPECT_FALSE(writePortMap(ini, 256, QStringLiteral("/tmp/sim"), &error));
    EXPECT_FALSE(writePortMap(ini, 3, QStringLiteral("/tmp/a\nb"), &error)); // would break the file
    EXPECT_TRUE(error.contains(QStringLiteral("COM3")));
    EXPECT_FALSE(
        writePortMap(dir.filePath(QStringLiteral("no/such/dir/VUZ.INI")), 3, QStringLiteral("/x"), &error));
    // Compared byte for byte: a refused call must not even rewrite the line ends.
    EXPECT_EQ(readAll(ini), "[General]\nLanguage=ENG\n");
}

TEST(WireTiming, BitsPerCharacterOfAFrame)
{
    // One start bit, the data bits, a parity bit unless the letter is N, and the stop bits: 7E1 is
    // 1 + 7 + 1 + 1 = 10 and 8o2 is 1 + 8 + 1 + 2 = 12. The letter may be lower case.
    EXPECT_EQ(frameBits(QStringLiteral("7E1")), 10);
    EXPECT_EQ(frameBits(QStringLiteral("8N1")), 10);
    EXPECT_EQ(frameBits(QStringLiteral("8o2")), 12);
    EXPECT_EQ(frameBits(QStringLiteral("5N1")), 7);
    // Nothing is trimmed, so the trailing space in the last entry is enough for a refusal.
    for (const char* bad : {"", "7E", "9N1", "7X1", "7E3", "7E1 "})
        EXPECT_FALSE(frameBits(QString::fromLatin1(bad))) << bad;
    // 10 bits at 19200 baud last 520833.3 ns, and the fraction is dropped. The extra parentheses
    // keep the comma inside the braces from splitting the macro's argument.
    EXPECT_EQ((WireTiming{10, 19200}.characterNanoseconds()), 520833);
    // A rate of 0 gives a time of 0 instead of a division by zero.
    EXPECT_EQ((WireTiming{10, 0}.characterNanoseconds()), 0);
}

} // namespace
