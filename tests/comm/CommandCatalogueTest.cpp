/*
 * Covers how the command catalogue is built from two database tables and then searched.
 * LoadCommands reads the command rows in name order, looks up the argument names of each command
 * in the second table and has arguments of type List parsed into items and a display text. The
 * fixture tests create both tables with SQL and check the loaded definitions along with the
 * messages reported on the way. The parser and search tests work on records built in memory.
 * Throughout, argument names count from 0 but argument records from 1.
 */
#include "../platform/DatabaseTestFixture.h"

#include "comm/CommandCatalogue.h"
#include "fw/Interaction.h"
#include "platform/Database.h"

#include <climits>
#include <utility>
#include <vector>

using comm::CommandDefinition;
using comm::CommandListRecord;

namespace {

// Holds one statement per table, Commands first, so that a test can use that one alone and leave
// the argument table out. NOCASE compares names without regard to the case of A to Z. SQLite also
// accepts text in an INTEGER column, which a failure case relies on.
const QStringList kSchema = {
    "CREATE TABLE Commands(Name TEXT COLLATE NOCASE NOT NULL, [Op-Code] INTEGER NOT NULL, [Group] TEXT, "
    "Description TEXT, ArgNumber INTEGER NOT NULL, Immediate BOOLEAN NOT NULL, Program BOOLEAN NOT NULL, "
    "Sequential BOOLEAN NOT NULL, Arg1 TEXT, Arg2 TEXT, Arg3 TEXT, Arg4 TEXT, Arg5 TEXT, Arg6 TEXT, "
    "Color INTEGER)",
    "CREATE TABLE [Command Arguments](ArgName TEXT COLLATE NOCASE NOT NULL, [Physical Type] TEXT, "
    "[Logical Type] TEXT, Description TEXT, Units TEXT, Required BOOLEAN, List TEXT, Min INTEGER, "
    "Max INTEGER)",
};

const QStringList kArguments = {
    "INSERT INTO [Command Arguments] VALUES('On\"Off', '16', 'List', 'Switch', '', 1, '|On=1|Off=0', 0, 1)",
    "INSERT INTO [Command Arguments] VALUES('VarWrite', '16', 'VarWrite', 'Target', '', 1, NULL, 0, 65535)",
    "INSERT INTO [Command Arguments] VALUES('Var&Number', '32', 'Var&Number', 'Value', 'pulse', 0, NULL, "
    "-2147483648, 2147483647)",
};

// Stores a command row; args are the names in Arg1..Arg6 (the rest NULL).
QString commandRow(const QString& name, int opCode, int argCount, const QStringList& args = {},
                   const QString& flags = "1, 0, 1")
{
    // Six values are always written, since the INSERT names no columns and must fill all fifteen.
    // argCount is stored separately, so a row can name an argument and still claim to have none. A
    // name must not contain a single quote, which would end the SQL text.
    QStringList argTexts;
    for (int i = 0; i < 6; ++i)
        argTexts << (i < args.size() ? "'" + args[i] + "'" : QStringLiteral("NULL"));
    return QStringLiteral("INSERT INTO Commands VALUES('%1', %2, 'Motion', '%1 command', %3, %4, %5, 7)")
        .arg(name)
        .arg(opCode)
        .arg(argCount)
        .arg(flags, argTexts.join(", "));
}

QStringList names(const QList<CommandDefinition>& catalogue)
{
    QStringList result;
    for (const CommandDefinition& command : catalogue)
        result << command.name;
    return result;
}

class CommandCatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }

    QList<CommandDefinition> load(const QStringList& statements, const QString& name = "catalogue.mdb")
    {
        const QString path = m_folder.create(name, statements);
        m_db.Open(path, false, false, DatabaseFolder::connect());
        QList<CommandDefinition> catalogue;
        comm::LoadCommands(m_db, catalogue);
        return catalogue;
    }

    DatabaseFolder m_folder;
    platform::Database m_db;
};

TEST_F(CommandCatalogueTest, LoadsCommandsInNameOrderWithTheirArguments)
{
    const QList<CommandDefinition> catalogue =
        load(kSchema + kArguments +
             QStringList{commandRow("Stop", 84, 1, {"On\"Off"}, "-1, 0, 0"),
                         commandRow("Set", 81, 2, {"VarWrite", "Var&Number"}, "0, 1, 1"),
                         commandRow("Home", 130, 0, {"VarWrite"})});
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    // The rows are stored as Stop, Set, Home; the load sorts them by name.
    ASSERT_EQ(names(catalogue), (QStringList{"Home", "Set", "Stop"}));

    const CommandDefinition& set = catalogue[1];
    EXPECT_EQ(set.opCode, 81);
    EXPECT_EQ(set.group, "Motion");
    EXPECT_EQ(set.description, "Set command");
    EXPECT_EQ(set.argumentCount, 2);
    // The row stores 0, 1, 1. A stored 1 and a stored -1 both arrive as -1, so these fields have
    // to be tested for non-zero rather than for 1.
    EXPECT_EQ(set.immediate, 0);
    EXPECT_EQ(set.program, -1); // yes/no kept sign-extended
    EXPECT_EQ(set.sequential, -1);
    EXPECT_EQ(set.color, 7);
    EXPECT_EQ(set.argumentNames[0], "VarWrite");
    EXPECT_EQ(set.argumentNames[1], "Var&Number");
    EXPECT_EQ(set.argumentNames[2], "");
    // Arg1 is argumentNames[0], but its record is arguments[1]. Record 0 stays unused, and with
    // two arguments record 3 is empty.
    EXPECT_TRUE(set.arguments[0].argumentName.isEmpty());
    EXPECT_TRUE(set.arguments[3].argumentName.isEmpty());
    const CommandListRecord& value = set.arguments[2];
    EXPECT_EQ(value.argumentName, "Var&Number");
    EXPECT_EQ(value.physicalType, "32");
    EXPECT_EQ(value.logicalType, "Var&Number");
    EXPECT_EQ(value.units, "pulse");
    EXPECT_EQ(value.required, 0);
    EXPECT_EQ(value.list, "");
    EXPECT_EQ(value.minimum, INT_MIN);
    EXPECT_EQ(value.maximum, INT_MAX);
    EXPECT_EQ(set.arguments[1].required, -1);

    // A name with a double quote is looked up as it stands; its list is parsed.
    const CommandListRecord& onOff = catalogue[2].arguments[1];
    EXPECT_EQ(onOff.argumentName, "On\"Off");
    // The stored list was |On=1|Off=0; parsing left the texts here and moved the values into the
    // items.
    EXPECT_EQ(onOff.list, "On|Off");
    EXPECT_EQ(onOff.items[1].text, "Off");
    EXPECT_EQ(catalogue[2].immediate, -1);

    // Without arguments no record is filled, even when Arg1 names one.
    const CommandDefinition& home = catalogue[0];
    EXPECT_EQ(home.argumentNames[0], "VarWrite");
    for (const CommandListRecord& argument : home.arguments)
        EXPECT_TRUE(argument.argumentName.isEmpty());
}

TEST_F(CommandCatalogueTest, TakesAtMostTwoHundredCommandsInNameOrder)
{
    // Stored in reverse so that only the name order decides which row is left out.
    const QList<CommandDefinition> catalogue = load(
        kSchema + QStringList{"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 201) "
                              "INSERT INTO Commands SELECT printf('C%03d', i), i, 'G', '', 0, 0, 0, 0, "
                              "NULL, NULL, NULL, NULL, NULL, NULL, 0 FROM n ORDER BY i DESC"});
    // C201 is stored first and is still the row that falls out. The three-digit padding makes text
    // order equal number order, and the cut goes unreported.
    ASSERT_EQ(catalogue.size(), comm::kCommandRowCap);
    EXPECT_EQ(catalogue.front().name, "C001");
    EXPECT_EQ(catalogue.back().name, "C200");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// A failure while reading a command row ends the load; the commands before it stay.
TEST_F(CommandCatalogueTest, FailureEndsTheLoadAndKeepsWhatWasRead)
{
    struct Case
    {
        const char* label;
        QString failingRow;
        const char* reported;
    };
    // A count of 7 goes beyond the columns Arg1 to Arg6. In the other case SQLite stores x as
    // text, so the insert succeeds and the error comes when the number is read.
    const Case cases[] = {
        {"argument count above six", commandRow("B", 2, 7, {"VarWrite"}), "Item not found"},
        {"op-code not a number",
         "INSERT INTO Commands VALUES('B', 'x', 'G', '', 0, 0, 0, 0, NULL, NULL, NULL, "
         "NULL, NULL, NULL, 0)",
         "Data type conversion error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fw::interaction().reset();
        // Each case uses its own folder, so both can create the same file name. The folder is
        // declared before the database and is therefore destroyed after it.
        DatabaseFolder folder;
        const QString path = folder.create(
            QStringLiteral("catalogue.mdb"),
            kSchema + kArguments +
                QStringList{commandRow("A", 1, 1, {"VarWrite"}), c.failingRow, commandRow("C", 3, 0)});
        platform::Database db;
        db.Open(path, false, false, DatabaseFolder::connect());
        QList<CommandDefinition> catalogue;
        comm::LoadCommands(db, catalogue);

        EXPECT_EQ(names(catalogue), QStringList{"A"});
        // B ended the load, so C is missing, yet the arguments of A are still filled in.
        EXPECT_EQ(catalogue[0].arguments[1].argumentName, "VarWrite");
        const QStringList shown = fw::interaction().shownTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(c.reported)) << shown[0].toStdString();
    }
}

TEST_F(CommandCatalogueTest, MissingTablesAreReported)
{
    // No Commands table: an emptied catalogue.
    const QString noCommands = m_folder.create(QStringLiteral("none.mdb"), {"CREATE TABLE Other(x INTEGER)"});
    m_db.Open(noCommands, false, false, DatabaseFolder::connect());
    // Starts with one entry, so the check shows that the load empties the list even when it fails.
    QList<CommandDefinition> catalogue{CommandDefinition{}};
    comm::LoadCommands(m_db, catalogue);
    EXPECT_TRUE(catalogue.isEmpty());
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);

    // No Command Arguments table: reported once, the arguments are left empty and the commands load.
    fw::interaction().reset();
    // Go and Set both need the missing table, but just one message may appear.
    catalogue = load({kSchema[0], commandRow("Set", 81, 2, {"VarWrite", "Var&Number"}),
                      commandRow("Go", 86, 1, {"VarWrite"}), commandRow("Stop", 84, 0)});
    EXPECT_EQ(names(catalogue), (QStringList{"Go", "Set", "Stop"}));
    EXPECT_TRUE(catalogue[1].arguments[1].argumentName.isEmpty());
    EXPECT_TRUE(catalogue[0].arguments[1].argumentName.isEmpty());
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1);

    // Without a command that takes arguments the table is not read.
    fw::interaction().reset();
    catalogue = load({kSchema[0], commandRow("Stop", 84, 0)}, "noarguments.mdb");
    EXPECT_EQ(names(catalogue), QStringList{"Stop"});
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// An argument is found as the database compares its name column: letter case of A to Z ignored, every
// other character as it is.
TEST_F(CommandCatalogueTest, ArgumentNamesMatchAsTheDatabaseComparesThem)
{
    struct Case
    {
        const char* argName;
        const char* found; // the description of the record found; empty for none
    };
    // ÄRGER finds Ärger because Ä is the same character in both and the rest differs in A to Z
    // case alone; ärger fails on its first letter. A trailing blank counts, and the beginning of a
    // name is not enough.
    const Case cases[] = {
        {"Speed", "speed"}, {"SPEED", "speed"},  {"speed ", ""}, {"Ärger", "umlaut"},
        {"ärger", ""},      {"ÄRGER", "umlaut"}, {"", ""},       {"Sp", ""},
    };
    QStringList statements = kSchema;
    statements
        << "INSERT INTO [Command Arguments] VALUES('speed', '16', 'Number', 'speed', '', 1, NULL, 0, 9)"
        << "INSERT INTO [Command Arguments] VALUES('Ärger', '16', 'Number', 'umlaut', '', 1, NULL, 0, 9)";
    // One digit per command keeps name order equal to case order; with more than ten cases C10
    // would sort before C2 and the indexes below would no longer fit.
    for (int i = 0; i < int(std::size(cases)); ++i)
        statements << commandRow(QStringLiteral("C%1").arg(i), i, 1, {QString::fromUtf8(cases[i].argName)});
    const QList<CommandDefinition> catalogue = load(statements);
    ASSERT_EQ(catalogue.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].argName);
        EXPECT_EQ(catalogue[i].arguments[1].description, QString::fromUtf8(cases[i].found));
    }
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// Nothing keeps ArgName unique, so two rows can match one name. The later row wins as a whole: the
// maximum goes from 3 to 9, and three parsed items give way to one.
TEST_F(CommandCatalogueTest, LaterArgumentRowOverwritesTheEarlierOne)
{
    const QList<CommandDefinition> catalogue = load(
        kSchema +
        QStringList{
            "INSERT INTO [Command Arguments] VALUES('Mode', '8', 'List', 'one', '', 1, 'A=1|B=2|C=3', 0, 3)",
            "INSERT INTO [Command Arguments] VALUES('Mode', '8', 'List', 'two', '', 0, 'D=4', 0, 9)",
            commandRow("Run", 78, 1, {"Mode"})});
    const CommandListRecord& mode = catalogue.at(0).arguments[1];
    EXPECT_EQ(mode.description, "two");
    EXPECT_EQ(mode.required, 0);
    EXPECT_EQ(mode.maximum, 9);
    EXPECT_EQ(mode.list, "D");
    EXPECT_EQ(mode.items[0].text, "D");
    EXPECT_EQ(mode.items[0].value, 4);
    // No item of the earlier row survives.
    EXPECT_EQ(mode.items[1].text, "");
    EXPECT_EQ(mode.items[2].text, "");
}

using Items = std::vector<std::pair<QString, int>>;

// Leaves out slots with no text and value 0, the state of an unused item, so the expected lists
// name just the filled ones. A slot with a value but no text stays, as the pair =4 requires.
Items itemsOf(const CommandListRecord& record)
{
    Items items;
    for (const comm::CommandListItem& item : record.items) {
        if (!item.text.isEmpty() || item.value != 0)
            items.emplace_back(item.text, item.value);
    }
    return items;
}

TEST(ParseArgumentList, TurnsPairsIntoItemsAndDisplayList)
{
    struct Case
    {
        const char* label;
        QString list;
        Items items;
        QString display;
    };
    // A run of equal signs is split at its last one, so a===7 gives the text a== and the value 7.
    // The value skips blanks, takes a sign and digits and drops the tail: -3mm after a blank
    // becomes -3, while x becomes 0. Without an equal sign nothing is kept. A bar after a pair is
    // copied, so A=1| displays as A|.
    const Case cases[] = {
        {"leading bar", "|On=1|Off=0", {{"On", 1}, {"Off", 0}}, "On|Off"},
        {"leading blanks and bar", "  \t|On=1|Off=0", {{"On", 1}, {"Off", 0}}, "On|Off"},
        {"no equal sign", "On|Off", {}, ""},
        {"empty", "", {}, ""},
        {"value not a number", "Fast=x|Slow=2", {{"Fast", 0}, {"Slow", 2}}, "Fast|Slow"},
        {"value with blanks, sign and tail", "Back= -3mm|Up=+4", {{"Back", -3}, {"Up", 4}}, "Back|Up"},
        {"run of equal signs", "text==5", {{"text=", 5}}, "text="},
        {"longer run", "a===7|b=1", {{"a==", 7}, {"b", 1}}, "a==|b"},
        {"trailing bar", "A=1|", {{"A", 1}}, "A|"},
        {"value out of range saturates",
         "Big=99999999999|Small=-99999999999",
         {{"Big", INT_MAX}, {"Small", INT_MIN}},
         "Big|Small"},
        {"pair without text", "=4", {{"", 4}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CommandListRecord record;
        record.logicalType = "List";
        record.list = c.list;
        // The record is changed in place: pairs go in, display text comes out. A second call on
        // On|Off would leave an empty list, as the case without an equal sign shows.
        comm::ParseArgumentList(record);
        EXPECT_EQ(itemsOf(record), c.items);
        EXPECT_EQ(record.list, c.display);
    }
}

TEST(ParseArgumentList, KeepsTwentyItemsAndEndsTheListWithABar)
{
    QStringList pairs;
    for (int i = 0; i < 21; ++i)
        pairs << QStringLiteral("P%1=%1").arg(i);
    CommandListRecord record;
    record.logicalType = "List";
    record.list = pairs.join('|');
    comm::ParseArgumentList(record);

    EXPECT_EQ(record.items[19].text, "P19");
    EXPECT_EQ(record.items[19].value, 19);
    QStringList texts;
    for (int i = 0; i < 20; ++i)
        texts << QStringLiteral("P%1").arg(i);
    // P20 is left out, but the bar that separated it from P19 stays, as it does after a trailing
    // bar.
    EXPECT_EQ(record.list, texts.join('|') + '|');
}

TEST(ParseArgumentList, LeavesOtherLogicalTypesAlone)
{
    // The type must be exactly List: another letter case or a trailing blank turns parsing off.
    for (const char* type : {"list", "Boolean", "List "}) {
        SCOPED_TRACE(type);
        CommandListRecord record;
        record.logicalType = type;
        record.list = "On=1|Off=0";
        comm::ParseArgumentList(record);
        EXPECT_EQ(record.list, "On=1|Off=0");
        EXPECT_TRUE(itemsOf(record).empty());
    }
}

TEST(FindCommand, CopiesTheFirstMatchOrClearsTheOutput)
{
    QList<CommandDefinition> catalogue(3);
    catalogue[0].name = "Home";
    catalogue[0].opCode = 130;
    catalogue[1].name = "Servo";
    catalogue[1].opCode = 69;
    catalogue[1].arguments[1].items[0].text = "On";
    catalogue[2].name = "Servo again";
    catalogue[2].opCode = 69;

    CommandDefinition found;
    // Entries 1 and 2 share op-code 69, and the first wins. A match gives 1 here and a miss 0.
    EXPECT_EQ(comm::FindCommand(catalogue, found, 69), 1);
    EXPECT_EQ(found.name, "Servo");
    EXPECT_EQ(found.arguments[1].items[0].text, "On");

    EXPECT_EQ(comm::FindCommand(catalogue, found, 84), 0);
    EXPECT_EQ(found.name, "");
    EXPECT_EQ(found.opCode, 0);
    // A miss clears the nested items too, so nothing of the earlier match is left in the reused
    // output.
    EXPECT_EQ(found.arguments[1].items[0].text, "");

    // The cleared output has op-code 0 as well, so the return value has to be checked to tell a
    // miss from a command with that code.
    EXPECT_EQ(comm::FindCommand({}, found, 0), 0);

    EXPECT_EQ(comm::FindCommandByName(catalogue, found, "servo"), 1) << "letter case is ignored";
    EXPECT_EQ(found.opCode, 69);
    // Letter case is forgiven, but a trailing blank makes it another name.
    EXPECT_EQ(comm::FindCommandByName(catalogue, found, "Servo "), 0);
    EXPECT_EQ(found.name, "");
}

} // namespace
