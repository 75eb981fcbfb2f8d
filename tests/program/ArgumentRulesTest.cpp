// What the command arguments offer and take for each argument type.
#include "program/ArgumentRules.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The flag marks a read-only variable.
const program::VariableList kVariables{{"ActualPosition", true}, {"User1", false}};

// Builds an argument with only the fields these tests need. The choices of a List are given twice,
// as the joined text and as items with their numbers.
comm::CommandListRecord Argument(const char* type, int minimum = -100, int maximum = 100)
{
    comm::CommandListRecord argument;
    argument.logicalType = QString::fromLatin1(type);
    argument.minimum = minimum;
    argument.maximum = maximum;
    if (argument.logicalType == "List") {
        argument.list = "On|Off";
        argument.items[0] = {"On", 1};
        argument.items[1] = {"Off", 0};
    }
    return argument;
}

TEST(ArgumentChoices, FollowTheTypeAndLeaveReadOnlyVariablesOutOfTheWritingOnes)
{
    // The variable lists end in '|', and those of the two types that also take a number begin with
    // one too. Number offers no list.
    const std::pair<const char*, const char*> cases[] = {
        {"Boolean", "0|1"},
        {"List", "On|Off"},
        {"Variables", "ActualPosition|User1|"},
        {"VarWrite", "User1|"},
        {"Var&Number", "|ActualPosition|User1|"},
        {"Var&WriteNumber", "|User1|"},
        {"Number", ""},
        {"variables", ""}, // types are compared in their letter case
    };
    for (const auto& [type, list] : cases)
        EXPECT_EQ(program::ArgumentChoiceList(Argument(type), kVariables), list) << type;
}

struct AcceptCase
{
    const char* type;
    const char* value;
    bool accepted;
};

// Each AcceptCase runs as a test of its own, so one failure does not hide the others.
class ArgumentValue : public ::testing::TestWithParam<AcceptCase>
{};

TEST_P(ArgumentValue, IsTakenOnlyWhenItCanBeSent)
{
    const AcceptCase& c = GetParam();
    EXPECT_EQ(program::ArgumentAccepts(Argument(c.type), QString::fromLatin1(c.value), kVariables),
              c.accepted);
}

// An empty Number passes, and both limits belong to the range. List items and variable names match
// in any letter case but only as a whole, and a List does not take an item's number: "1" is
// refused although On stands for 1. Acceptance is wider than the choices offered: Boolean takes 7,
// and VarWrite takes the read-only ACTUALPOSITION as well as a plain number.
INSTANTIATE_TEST_SUITE_P(
    Types, ArgumentValue,
    ::testing::Values(AcceptCase{"Number", "", true}, AcceptCase{"Number", "100", true},
                      AcceptCase{"Number", "-100", true}, AcceptCase{"Number", " 7", true},
                      AcceptCase{"Number", "101", false}, AcceptCase{"Number", "-101", false},
                      AcceptCase{"Number", "12abc", false}, AcceptCase{"Number", "1.5", false},
                      AcceptCase{"Number", "User1", false}, AcceptCase{"Boolean", "7", true},
                      AcceptCase{"List", "off", true}, AcceptCase{"List", "Of", false},
                      AcceptCase{"List", "1", false}, AcceptCase{"Variables", "user1", true},
                      AcceptCase{"Variables", "ActualPosition", true}, AcceptCase{"Variables", "5", false},
                      AcceptCase{"VarWrite", "ACTUALPOSITION", true}, AcceptCase{"VarWrite", "50", true},
                      AcceptCase{"Var&Number", "User1", true}, AcceptCase{"Var&Number", "User2", false},
                      AcceptCase{"Var&WriteNumber", "-100", true},
                      AcceptCase{"Boolean", "12345678901234567890123456789012", false}));

TEST(ArgumentNumber, CoversThe32BitRangeOnly)
{
    // With the limits at the ends of int, Min and Max exclude nothing, so a refusal must come from
    // the conversion. If 2147483648 wrapped to -2147483648, it would lie within these limits and
    // pass.
    const comm::CommandListRecord wide =
        Argument("Number", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_TRUE(program::PassesNumberCheck(wide, "2147483647"));
    EXPECT_TRUE(program::PassesNumberCheck(wide, "-2147483648"));
    EXPECT_FALSE(program::PassesNumberCheck(wide, "2147483648"));
    EXPECT_FALSE(program::PassesNumberCheck(wide, "-2147483649"));
}

} // namespace
