/*
 * Checks how OutputAllocation turns parameter texts into a grid of functions against outputs, and
 * the grid back into texts. Each case loads the keys, applies an edit and compares the texts that
 * come out. A hex digit holds the output of one function, 1 to 3, or 0 for disabled, while Pn512
 * holds the reversal of the outputs. Columns count from 0, so output 1 is column 0.
 */
#include "wizard/OutputAllocation.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using wizard::OutputAllocation;

namespace {

// Rows of the functions the cases click or read. Which digit a row owns can be read from the
// cases: /COIN has the last digit of Pn50E and /S-RDY the first, /WARN the first digit of Pn50F
// and /BK the second, /FAST the last of Pn2D2.
constexpr int kCoin = 1;
constexpr int kServoReady = 4;
constexpr int kBrake = 7;
constexpr int kWarning = 8;
constexpr int kFast = 10;

// Loads each key the class knows and passes an empty text for those a case leaves out, so a case
// names just the parameters it cares about.
OutputAllocation loadedOutputs(const std::map<QString, QString>& values)
{
    OutputAllocation allocation;
    for (const QString& key : OutputAllocation::Keys()) {
        const auto found = values.find(key);
        allocation.Load(key, found == values.end() ? QString() : found->second);
    }
    return allocation;
}

// Plays one click on a check box. The cell flips first and the edit is reported afterwards, so
// OutputEdited finds the new state; a click on a checked cell unchecks it.
void click(OutputAllocation& allocation, int row, int column)
{
    allocation.SetChecked(row, column, !allocation.IsChecked(row, column));
    allocation.OutputEdited(row, column);
}

// The catalogue defaults: /COIN on output 1, /S-RDY on 3, /BK on 2.
const std::map<QString, QString> kOutputDefaults = {
    {"Pn50E", "0x3001"}, {"Pn50F", "0x0200"}, {"Pn510", "0x0000"}, {"Pn2D2", "0x0000"}, {"Pn512", "0x0000"}};

} // namespace

TEST(OutputAllocationTest, AnOutputCarriesOneFunction)
{
    struct Case
    {
        const char* name;
        std::map<QString, QString> values;
        std::function<void(OutputAllocation&)> edit;
        // Only the parameters listed here are compared; a case says nothing about the rest.
        std::map<QString, QString> written;
    };
    // One click can change two parameters: moving /BK from output 2 to output 3 makes Pn50F 0x0300
    // and also clears the 3 of /S-RDY in Pn50E.
    const Case cases[] = {
        {"no values: every function disabled, no output reversed",
         {},
         [](OutputAllocation&) {},
         {{"Pn50E", "0x0000"},
          {"Pn50F", "0x0000"},
          {"Pn510", "0x0000"},
          {"Pn2D2", "0x0000"},
          {"Pn512", "0x0000"}}},
        {"the catalogue defaults", kOutputDefaults, [](OutputAllocation&) {}, kOutputDefaults},
        {"/BK onto the output of /S-RDY disables /S-RDY",
         kOutputDefaults,
         [](OutputAllocation& a) { click(a, kBrake, 2); },
         {{"Pn50E", "0x0001"}, {"Pn50F", "0x0300"}}},
        {"/BK onto output 1 disables the hidden /WARN there; /VLT and /CLT keep theirs",
         {{"Pn50F", "0x1230"}},
         [](OutputAllocation& a) { click(a, kBrake, 0); },
         {{"Pn50F", "0x0130"}}},
        {"unchecking the only output of a function disables it",
         kOutputDefaults,
         [](OutputAllocation& a) { click(a, kCoin, 0); },
         {{"Pn50E", "0x3000"}}},
        {"unchecking disabled keeps it disabled",
         {},
         [](OutputAllocation& a) { click(a, kFast, OutputAllocation::kDisabledColumn); },
         {{"Pn2D2", "0x0000"}}},
        {"/FAST takes output 1 from /COIN",
         kOutputDefaults,
         [](OutputAllocation& a) { click(a, kFast, 0); },
         {{"Pn50E", "0x3000"}, {"Pn2D2", "0x0001"}}},
        {"digit 4 counts as disabled",
         {{"Pn50E", "0x4444"}},
         [](OutputAllocation&) {},
         {{"Pn50E", "0x0000"}}},
        {"a digit above 4 names no output and is kept until its row is edited",
         {{"Pn50F", "0x7A5F"}},
         [](OutputAllocation& a) { click(a, kBrake, 1); },
         {{"Pn50F", "0x725F"}}},
        {"digits no row covers are kept",
         {{"Pn510", "0xABC2"}, {"Pn2D2", "0x1233"}, {"Pn512", "0x5000"}},
         [](OutputAllocation&) {},
         {{"Pn510", "0xABC2"}, {"Pn2D2", "0x1233"}, {"Pn512", "0x5000"}}},
        {"reversing outputs writes 1, clearing writes 0",
         {{"Pn512", "0x1011"}},
         [](OutputAllocation& a) {
             // Outputs count from 1 here, unlike columns. Output 1 is the last digit of Pn512 and
             // output 3 the second, so 0x1011 becomes 0x1110, with output 2 and the first digit
             // untouched.
             a.SetReversed(1, false);
             a.SetReversed(3, true);
         },
         {{"Pn512", "0x1110"}}},
        {"texts that cannot be read stay 0x0000",
         {{"Pn50E", "0x31"}, {"Pn50F", "junk"}, {"Pn512", "0x"}},
         [](OutputAllocation&) {},
         {{"Pn50E", "0x0000"}, {"Pn50F", "0x0000"}, {"Pn512", "0x0000"}}},
    };
    for (const Case& c : cases) {
        OutputAllocation allocation = loadedOutputs(c.values);
        c.edit(allocation);
        for (const auto& [key, text] : c.written)
            EXPECT_EQ(allocation.Text(key), text) << c.name << ": " << key.toStdString();
    }
}

TEST(OutputAllocationTest, ADigitChecksOneCellOfItsRow)
{
    // The 4 at the end of 0x3004 leaves /COIN disabled, and the 3 at its start puts /S-RDY in
    // column 2. In 0x1000 /WARN has output 1 and /BK reads 0.
    const OutputAllocation allocation =
        loadedOutputs({{"Pn50E", "0x3004"}, {"Pn50F", "0x1000"}, {"Pn512", "0x0102"}});
    EXPECT_TRUE(allocation.IsChecked(kCoin, OutputAllocation::kDisabledColumn));
    EXPECT_TRUE(allocation.IsChecked(kServoReady, 2));
    EXPECT_TRUE(allocation.IsChecked(kWarning, 0));
    EXPECT_TRUE(allocation.IsChecked(kBrake, OutputAllocation::kDisabledColumn));
    EXPECT_EQ(allocation.RowOutput(kWarning), 1);
    EXPECT_FALSE(allocation.IsReversed(1)); // digit 2 is not 1
    EXPECT_FALSE(allocation.IsReversed(2));
    EXPECT_TRUE(allocation.IsReversed(3));
}
