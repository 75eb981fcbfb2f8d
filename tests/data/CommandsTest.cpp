// The command language of every generated database against what the catalogue loader, the sender and the
// drive commands of the main frame rely on.
#include "CatalogueDatabase.h"
#include "DatabaseFiles.h"

#include <gtest/gtest.h>

#include <QSet>

#include <climits>
#include <map>

namespace {

// One row of [Command Arguments]. The list stays a QVariant so that a null can be told from an
// empty text, and the limits are 64 bits wide so that a value too large for the argument is seen
// and not cut off.
struct Argument
{
    QString name;
    int width = 0;
    QString logicalType;
    bool required = false;
    QVariant list;
    qint64 min = 0;
    qint64 max = 0;
};

// One row of Commands. The fields are filled by position in SetUp(), so their order must follow
// the columns of the SELECT there.
struct Command
{
    QString name;
    int opCode = 0;
    QString group;
    int argumentCount = 0;
    bool immediate = false;
    bool program = false;
    bool sequential = false;
    QVariantList argumentNames; // Arg1 ... Arg6
};

// Reads the three tables into plain structs before each test. The vectors are not changed after
// SetUp(), so the pointers that command() and argument() return into them stay valid for the whole
// test.
class CommandsTest : public ::testing::TestWithParam<DatabaseFile>
{
protected:
    void SetUp() override
    {
        CatalogueDatabase db(GetParam().path());
        ASSERT_TRUE(db.isOpen()) << db.error().toStdString();
        // Looping over a member of the temporary result is sound because binding the member keeps
        // the whole temporary alive until the loop ends. Columns 0 to 6 fill the single fields,
        // and mid(7, 6) takes Arg1 to Arg6 as one list.
        for (const QVariantList& r :
             db.query("SELECT Name, [Op-Code], [Group], ArgNumber, Immediate, Program, Sequential, "
                      "Arg1, Arg2, Arg3, Arg4, Arg5, Arg6 FROM Commands")
                 .rows)
            m_commands.push_back({r[0].toString(), r[1].toInt(), r[2].toString(), r[3].toInt(), r[4].toBool(),
                                  r[5].toBool(), r[6].toBool(), r.mid(7, 6)});
        // The physical type is a text holding the width in bits. A text that is no number becomes
        // 0, which the width check in EveryArgumentFitsItsWidthAndList rejects.
        for (const QVariantList& r :
             db.query("SELECT ArgName, [Physical Type], [Logical Type], Required, List, Min, Max "
                      "FROM [Command Arguments]")
                 .rows)
            m_arguments.push_back({r[0].toString(), r[1].toString().toInt(), r[2].toString(), r[3].toBool(),
                                   r[4], r[5].toLongLong(), r[6].toLongLong()});
        for (const QVariantList& r : db.query("SELECT Name FROM [Commands Group]").rows)
            m_groups << r[0].toString();
        // A failed query gives no rows, and loops over empty tables would pass without checking
        // anything, so the run ends here in that case.
        ASSERT_FALSE(m_commands.empty());
        ASSERT_FALSE(m_arguments.empty());
    }

    const Command* command(int opCode) const
    {
        for (const Command& c : m_commands) {
            if (c.opCode == opCode)
                return &c;
        }
        return nullptr;
    }

    // Ignores case, in line with the test that argument names are unique in upper case. Returns
    // null for an unknown name.
    const Argument* argument(const QString& name) const
    {
        for (const Argument& a : m_arguments) {
            if (a.name.compare(name, Qt::CaseInsensitive) == 0)
                return &a;
        }
        return nullptr;
    }

    // An unknown name leaves a null in its place, so that position i still stands for the
    // command's argument i + 1. Callers check for null before using an entry.
    std::vector<const Argument*> argumentsOf(const Command& c) const
    {
        std::vector<const Argument*> result;
        for (int i = 0; i < c.argumentCount; ++i)
            result.push_back(argument(c.argumentNames.value(i).toString()));
        return result;
    }

    std::vector<Command> m_commands;
    std::vector<Argument> m_arguments;
    QStringList m_groups;
};

// "text=value|text=value|..." with an optional leading bar, as the catalogue loader reads it.
std::vector<std::pair<QString, QString>> listItems(QString list)
{
    // For example "|On=1|Off=0" loses its leading bar and gives the pairs On, 1 and Off, 0.
    list = list.trimmed();
    if (list.startsWith('|'))
        list.remove(0, 1);
    std::vector<std::pair<QString, QString>> items;
    for (const QString& item : list.split('|')) {
        // Without an equals sign the index is -1, for which left() returns the whole item; the
        // value is then a null string and fails the number check in the argument test. Empty items
        // are kept by split(), so a doubled or trailing bar is noticed as an empty text.
        const qsizetype equals = item.indexOf('=');
        items.emplace_back(item.left(equals), equals < 0 ? QString() : item.mid(equals + 1));
    }
    return items;
}

TEST_P(CommandsTest, EveryCommandIsWellFormed)
{
    // Op-Codes that a command must not use, even though all but 0 lie within the permitted range
    // of 1 to 255.
    static const QSet<int> protocolCodes{0,  63,  72,  86,  91,  92,  93,  94, 96,
                                         98, 106, 120, 123, 124, 125, 126, 127};
    QSet<QString> names;
    QSet<int> opCodes;
    for (const Command& c : m_commands) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_FALSE(c.name.isEmpty());
        EXPECT_FALSE(c.name.contains(',') || c.name.contains(' ')) << "program lines are comma-separated";
        EXPECT_FALSE(names.contains(c.name.toUpper()));
        names.insert(c.name.toUpper());
        EXPECT_FALSE(opCodes.contains(c.opCode)) << c.opCode;
        opCodes.insert(c.opCode);
        EXPECT_TRUE(c.opCode >= 1 && c.opCode <= 255) << c.opCode;
        EXPECT_FALSE(protocolCodes.contains(c.opCode)) << c.opCode;
        EXPECT_TRUE(m_groups.contains(c.group)) << c.group.toStdString();
        EXPECT_TRUE(c.immediate || c.program || c.sequential);
        // Fatal, because the loop below relates the count to the six argument columns.
        ASSERT_TRUE(c.argumentCount >= 0 && c.argumentCount <= 6);
        // With a count of 2, Arg1 and Arg2 must name known arguments and Arg3 to Arg6 must be
        // null.
        for (int i = 0; i < 6; ++i) {
            const QVariant name = c.argumentNames.value(i);
            if (i < c.argumentCount)
                EXPECT_NE(argument(name.toString()), nullptr)
                    << "Arg" << i + 1 << " " << name.toString().toStdString();
            else
                EXPECT_TRUE(name.isNull()) << "Arg" << i + 1 << " beyond the count";
        }
    }
    EXPECT_LT(m_commands.size(), 200u) << "the catalogue loads at most 200 commands";
}

TEST_P(CommandsTest, EveryArgumentFitsItsWidthAndList)
{
    QSet<QString> names;
    for (const Argument& a : m_arguments) {
        SCOPED_TRACE(a.name.toStdString());
        EXPECT_FALSE(names.contains(a.name.toUpper())) << "duplicate argument name";
        names.insert(a.name.toUpper());
        // Fatal, because the width is used as a shift count in the limits below.
        ASSERT_TRUE(a.width == 8 || a.width == 16 || a.width == 32) << a.width;
        EXPECT_LE(a.min, a.max);
        // An 8 or 16 bit argument may use the signed or the unsigned range: for 8 bits the minimum
        // may go down to -(1 << 7) = -128 and the maximum up to (1 << 8) - 1 = 255. A 32 bit
        // argument is held to the signed range.
        EXPECT_GE(a.min, a.width == 32 ? INT_MIN : -(qint64(1) << (a.width - 1)));
        EXPECT_LE(a.max, a.width == 32 ? INT_MAX : (qint64(1) << a.width) - 1);
        // Only arguments of type "List" may carry a list; for the others it must be null, and the
        // item checks are skipped.
        if (a.logicalType != "List") {
            EXPECT_TRUE(a.list.isNull());
            continue;
        }
        const auto items = listItems(a.list.toString());
        EXPECT_LE(items.size(), 20u);
        for (const auto& [text, value] : items) {
            // toLongLong() returns 0 for text that is no number, which might lie within the
            // limits, so the flag is checked separately.
            bool isNumber = false;
            const qint64 number = value.toLongLong(&isNumber);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(isNumber) << value.toStdString();
            EXPECT_TRUE(number >= a.min && number <= a.max) << text.toStdString();
        }
    }
}

// Looks at the catalogue as a whole: every kind of argument and command named here must occur at
// least once, so that code handling it has data to work on.
TEST_P(CommandsTest, CatalogueCoversEveryKindOfArgumentAndCommand)
{
    QSet<QString> logicalTypes;
    QSet<int> widths;
    bool plainNumberWithNegativeMin = false;
    bool required = false;
    bool optional = false;
    for (const Argument& a : m_arguments) {
        logicalTypes.insert(a.logicalType);
        widths.insert(a.width);
        plainNumberWithNegativeMin = plainNumberWithNegativeMin || (a.logicalType == "Number" && a.min < 0);
        (a.required ? required : optional) = true;
    }
    for (const char* type : {"Boolean", "List", "Variables", "VarWrite", "Var&Number", "Var&WriteNumber"})
        EXPECT_TRUE(logicalTypes.contains(type)) << type;
    EXPECT_TRUE(plainNumberWithNegativeMin);
    EXPECT_EQ(widths, (QSet<int>{8, 16, 32}));
    EXPECT_TRUE(required && optional);

    std::map<int, int> commandsByArgumentCount;
    QSet<QString> usedGroups;
    for (const Command& c : m_commands) {
        ++commandsByArgumentCount[c.argumentCount];
        usedGroups.insert(c.group);
    }
    // Reading a count that never occurred inserts 0 into the map, so a missing kind fails the
    // comparison.
    EXPECT_GE(commandsByArgumentCount[6], 1);
    EXPECT_GE(commandsByArgumentCount[0], 2);
    EXPECT_LT(usedGroups.size(), m_groups.size()) << "one group stays empty";
}

// The value argument must span the full signed 32 bit range, from INT_MIN to INT_MAX, so that the
// catalogue limits exclude no such value.
TEST_P(CommandsTest, SetVariableWritesAVariableWithAnyInt32)
{
    const Command* set = command(81);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->argumentCount, 2);
    const auto args = argumentsOf(*set);
    // argumentsOf() gives null for a name it cannot find, so both entries are checked before they
    // are used.
    ASSERT_TRUE(args[0] && args[1]);
    EXPECT_EQ(args[0]->logicalType, "VarWrite");
    EXPECT_EQ(args[0]->width, 16);
    EXPECT_EQ(args[1]->logicalType, "Var&Number");
    EXPECT_EQ(args[1]->width, 32);
    EXPECT_EQ(args[1]->min, INT_MIN);
    EXPECT_EQ(args[1]->max, INT_MAX);
}

TEST_P(CommandsTest, ServoAndStopTakeOnOrOff)
{
    for (int opCode : {69, 84}) {
        const Command* c = command(opCode);
        ASSERT_NE(c, nullptr) << opCode;
        ASSERT_EQ(c->argumentCount, 1) << opCode;
        EXPECT_TRUE(c->immediate) << opCode << " is sent in Immediate mode";
        // The vector is a temporary, but the pointer taken from it refers to m_arguments and stays
        // valid. Index 0 exists because the count was checked above.
        const Argument* a = argumentsOf(*c)[0];
        ASSERT_NE(a, nullptr) << opCode;
        EXPECT_EQ(a->logicalType, "List");
        QStringList texts;
        for (const auto& item : listItems(a->list.toString()))
            texts << item.first;
        // Only the presence of both texts is required, in any case and any order; the list may
        // hold further items.
        EXPECT_TRUE(texts.contains("On", Qt::CaseInsensitive) && texts.contains("Off", Qt::CaseInsensitive))
            << opCode << ": " << texts.join('|').toStdString();
    }
}

TEST_P(CommandsTest, RunProgramAcceptsLineZeroAndHomeHasNoArguments)
{
    const Command* run = command(78);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->argumentCount, 1);
    const Argument* start = argumentsOf(*run)[0];
    ASSERT_NE(start, nullptr);
    // Zero must lie within the limits; they may extend to either side of it.
    EXPECT_TRUE(start->min <= 0 && 0 <= start->max);
    EXPECT_TRUE(run->immediate) << "Run Program is sent in Immediate mode";

    const Command* home = command(130);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->argumentCount, 0);
    EXPECT_TRUE(home->sequential);
}

// Runs each test above once per database file, with the file's name from databaseTestName() as the
// suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(GeneratedDatabases, CommandsTest, ::testing::ValuesIn(kDatabaseFiles),
                         [](const auto& info) { return databaseTestName(info.param); });

} // namespace
