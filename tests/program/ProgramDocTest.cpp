// The [Program] section's values read into program lines.
#include "program/ProgramDoc.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Move takes three arguments and Home relies on the default count, so the two cover lines with and
// without values.
QList<comm::CommandDefinition> Catalogue()
{
    QList<comm::CommandDefinition> catalogue(2);
    catalogue[0].name = QStringLiteral("Move");
    catalogue[0].opCode = 65;
    catalogue[0].argumentCount = 3;
    catalogue[1].name = QStringLiteral("Home");
    catalogue[1].opCode = 130;
    return catalogue;
}

struct LineCase
{
    // The part after the "=" of a section entry, without its key.
    const char* value;
    bool read;
    // Just the values given here are compared, so the case with the cut value checks the first one
    // alone.
    std::vector<const char*> arguments; // the first three values
    bool cut = false;
};

class ProgramSectionLine : public ::testing::TestWithParam<LineCase>
{};

// For a rejected line the return value is the whole check; values and the cut flag are looked at
// after a successful read.
TEST_P(ProgramSectionLine, SplitsAtCommasOrElseAtBlanks)
{
    const LineCase& c = GetParam();
    CProgramLine line;
    bool cut = false;
    EXPECT_EQ(CProgramDoc::ParseProgramLine(QString::fromLatin1(c.value), Catalogue(), line, &cut), c.read);
    if (!c.read)
        return;
    for (size_t i = 0; i < c.arguments.size(); ++i)
        EXPECT_EQ(line.m_values[i], QString::fromLatin1(c.arguments[i])) << i;
    EXPECT_EQ(cut, c.cut);
}

// One comma anywhere makes commas the separator: "Move,10 20" gives the single value "10 20", and
// " 5" keeps its blank. Values beyond the third are dropped. The 32-digit value comes back with 31
// characters and sets the cut flag.
INSTANTIATE_TEST_SUITE_P(
    Values, ProgramSectionLine,
    ::testing::Values(
        LineCase{"Move,1,2,3", true, {"1", "2", "3"}}, LineCase{"Move 10 20", true, {"10", "20", ""}},
        LineCase{"Move,10 20", true, {"10 20", "", ""}}, LineCase{"   Move, 5", true, {" 5", "", ""}},
        LineCase{"Move,,7,", true, {"", "7", ""}}, LineCase{"Move,1,2,3,4,5", true, {"1", "2", "3"}},
        LineCase{"move,1", false, {}}, LineCase{"Unknown,1", false, {}},
        LineCase{"Move,12345678901234567890123456789012", true, {"1234567890123456789012345678901"}, true},
        LineCase{"Home", true, {"", "", ""}}));

TEST(ProgramSectionLines, WriteTheLinesArgumentsEvenWhenEmpty)
{
    CProgramDoc doc;
    CProgramLine move;
    ASSERT_TRUE(CProgramDoc::ParseProgramLine(QStringLiteral("Move,1,,"), Catalogue(), move));
    CProgramLine home;
    ASSERT_TRUE(CProgramDoc::ParseProgramLine(QStringLiteral("Home"), Catalogue(), home));
    doc.m_lines = {move, home};
    // Move writes a comma for each of its three arguments, so "Move,1,," survives the round trip.
    // Keys count from 1.
    EXPECT_EQ(doc.ProgramSectionLines(), (QStringList{"1=Move,1,,", "2=Home"}));
}

} // namespace
