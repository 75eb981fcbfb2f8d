/*
 * Checks how input functions are assigned to pins, with the assignments held in four-digit hex
 * texts under parameter keys. Texts go in through loaded, some tests then edit through clickPin or
 * clickPolarity, and textsOf or the cell getters show the outcome. A digit 0 to 6 names an input,
 * 7 is always on, 8 always off, and 9 to F are inputs 0 to 6 with reversed polarity. Conflicts are
 * settled in PinEdited and PolarityEdited, which have to follow the change of the cell.
 */
#include "wizard/InputAllocation.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using wizard::InputAllocation;

namespace {

// Rows of the functions the tests edit. Counted from the right, /S-ON, /P-CON and P-OT are digits
// 1, 2 and 3 of Pn50A, N-OT and /ALM-RST digits 0 and 1 of Pn50B, and the home switch is digit 0
// of Pn2C7.
constexpr int kSOn = 1;
constexpr int kPCon = 2;
constexpr int kPOt = 3;
constexpr int kNOt = 4;
constexpr int kAlarmReset = 5;
constexpr int kHome = 17;

std::map<QString, QString> textsOf(const InputAllocation& allocation)
{
    std::map<QString, QString> texts;
    for (const QString& key : InputAllocation::Keys())
        texts[key] = allocation.Text(key);
    return texts;
}

InputAllocation loaded(const std::map<QString, QString>& values)
{
    InputAllocation allocation;
    // A key the case leaves out is loaded too, with a null text, and then keeps its default
    // digits, as the first case below shows.
    for (const QString& key : InputAllocation::Keys()) {
        const auto found = values.find(key);
        allocation.Load(key, found == values.end() ? QString() : found->second);
    }
    return allocation;
}

// The user clicks a pin cell: it flips, then the page's rules run.
void clickPin(InputAllocation& allocation, int row, int column)
{
    allocation.SetChecked(row, column, !allocation.IsChecked(row, column));
    allocation.PinEdited(row, column);
}

// As with a pin click, the flag flips first, because PolarityEdited passes on the polarity the row
// has by then.
void clickPolarity(InputAllocation& allocation, int row)
{
    allocation.SetReversed(row, !allocation.IsReversed(row));
    allocation.PolarityEdited(row);
}

// The catalogue defaults: /S-ON on input 0, P-OT 2, N-OT 3, /ALM-RST 1, /Emergency 4, New Move
// Enable 6, Home Switch 5; everything else always off.
const std::map<QString, QString> kDefaults = {{"Pn50A", "0x2801"}, {"Pn50B", "0x8813"}, {"Pn50C", "0x8888"},
                                              {"Pn50D", "0x8888"}, {"Pn2D1", "0x8864"}, {"Pn2C7", "0x8885"}};

} // namespace

TEST(InputAllocationTest, DigitsAreReadIntoCellsAndWrittenBack)
{
    struct Case
    {
        const char* name;
        std::map<QString, QString> values;
        std::map<QString, QString> written;
    };
    // The third case gives back every digit as loaded, including those without a row: dropping
    // them would change settings the page does not show. In the last case 0x12 is not padded to
    // 0x0012; its key keeps 0x8881.
    const Case cases[] = {
        {"no values: every function always off, Pn50A digit 0 kept",
         {},
         {{"Pn50A", "0x8881"},
          {"Pn50B", "0x8888"},
          {"Pn50C", "0x8888"},
          {"Pn50D", "0x8888"},
          {"Pn2D1", "0x8888"},
          {"Pn2C7", "0x8888"}}},
        {"the catalogue defaults", kDefaults, kDefaults},
        {"reversed pins, always on and every digit no row covers",
         {{"Pn50A", "0xB79F"},
          {"Pn50B", "0xFEDC"},
          {"Pn50C", "0x0123"},
          {"Pn50D", "0x4567"},
          {"Pn2D1", "0xABCD"},
          {"Pn2C7", "0x1239"}},
         {{"Pn50A", "0xB79F"},
          {"Pn50B", "0xFEDC"},
          {"Pn50C", "0x0123"},
          {"Pn50D", "0x4567"},
          {"Pn2D1", "0xABCD"},
          {"Pn2C7", "0x1239"}}},
        {"lower-case digits are stored upper-case", {{"Pn50D", "0xab8f"}}, {{"Pn50D", "0xAB8F"}}},
        {"texts that cannot be read digit by digit keep the defaults",
         {{"Pn50A", "0x12"}, {"Pn50B", "0x"}, {"Pn50C", "junk"}, {"Pn50D", "0x12345"}, {"Pn2D1", "0xGGGG"}},
         {{"Pn50A", "0x8881"},
          {"Pn50B", "0x8888"},
          {"Pn50C", "0x8888"},
          {"Pn50D", "0x8888"},
          {"Pn2D1", "0x8888"}}},
    };
    for (const Case& c : cases) {
        const std::map<QString, QString> written = textsOf(loaded(c.values));
        // Just the keys a case lists are compared.
        for (const auto& [key, text] : c.written)
            EXPECT_EQ(written.at(key), text) << c.name << ": " << key.toStdString();
    }
}

TEST(InputAllocationTest, ADigitChecksOneCellOfItsRow)
{
    // Read from the right, 0x7B81 gives /S-ON 8, always off; /P-CON B, input 2 reversed (11 - 9 =
    // 2); P-OT 7, always on and not reversed.
    const InputAllocation allocation = loaded({{"Pn50A", "0x7B81"}});
    EXPECT_TRUE(allocation.IsChecked(kSOn, InputAllocation::kAlwaysOffColumn));
    EXPECT_TRUE(allocation.IsChecked(kPCon, 2));
    EXPECT_TRUE(allocation.IsReversed(kPCon));
    EXPECT_TRUE(allocation.IsChecked(kPOt, InputAllocation::kAlwaysOnColumn));
    EXPECT_FALSE(allocation.IsReversed(kPOt));
    for (int row : {kSOn, kPCon, kPOt}) {
        // One checked cell per row, the two fixed columns included, is what lets a single digit
        // describe the row.
        int checked = 0;
        for (int column = 0; column < InputAllocation::kColumnCount; ++column)
            checked += allocation.IsChecked(row, column) ? 1 : 0;
        EXPECT_EQ(checked, 1) << row;
    }
}

TEST(InputAllocationTest, APinCarriesOneFunctionButTheHomeSwitchMayShareAnOvertravelPin)
{
    struct Case
    {
        const char* name;
        std::map<QString, QString> values;
        std::function<void(InputAllocation&)> edit;
        std::map<QString, QString> written;
    };
    // The edited row keeps the pin and the earlier holder gives way. In the first case /S-ON turns
    // from 0 to 3, giving 0x2831, and N-OT, which had input 3, drops to 8, giving 0x8818.
    const Case cases[] = {
        {"/S-ON onto the pin of N-OT moves N-OT to always off",
         kDefaults,
         [](InputAllocation& a) { clickPin(a, kSOn, 3); },
         {{"Pn50A", "0x2831"}, {"Pn50B", "0x8818"}}},
        {"unchecking the only pin of a function sets it always off",
         kDefaults,
         [](InputAllocation& a) { clickPin(a, kAlarmReset, 1); },
         {{"Pn50B", "0x8883"}}},
        {"unchecking always off keeps it always off",
         kDefaults,
         [](InputAllocation& a) { clickPin(a, kPCon, InputAllocation::kAlwaysOffColumn); },
         {{"Pn50A", "0x2801"}}},
        {"always on is written as 7",
         kDefaults,
         [](InputAllocation& a) { clickPin(a, kSOn, InputAllocation::kAlwaysOnColumn); },
         {{"Pn50A", "0x2871"}}},
        {"a reversed function on input 2 is written as B",
         kDefaults,
         [](InputAllocation& a) {
             // The polarity is chosen while /P-CON is always off and must last until a pin is
             // picked: 2 + 9 = B.
             clickPolarity(a, kPCon);
             clickPin(a, kPCon, 2); // P-OT had it
         },
         {{"Pn50A", "0x8B01"}}},
        {"P-OT and N-OT cannot share a pin",
         kDefaults,
         [](InputAllocation& a) { clickPin(a, kPOt, 3); },
         {{"Pn50A", "0x3801"}, {"Pn50B", "0x8818"}}},
        {"the home switch onto the pin of P-OT keeps both there",
         kDefaults,
         [](InputAllocation& a) { clickPin(a, kHome, 2); },
         {{"Pn50A", "0x2801"}, {"Pn2C7", "0x8882"}}},
        {"P-OT sharing with a reversed home switch takes its polarity",
         kDefaults,
         [](InputAllocation& a) {
             // The home switch goes from 5 to E, then joins P-OT on input 2. One input has one
             // polarity, so both digits become B.
             clickPolarity(a, kHome);
             clickPin(a, kHome, 2);
         },
         {{"Pn50A", "0xB801"}, {"Pn2C7", "0x888B"}}},
        {"a reversed N-OT moved onto the home switch's pin gives it its polarity",
         kDefaults,
         [](InputAllocation& a) {
             // N-OT turns from 3 to C and moves to input 5 as E; the home switch there follows
             // from 5 to E. Here too the row just clicked sets the polarity.
             clickPolarity(a, kNOt);
             clickPin(a, kNOt, 5);
         },
         {{"Pn50B", "0x881E"}, {"Pn2C7", "0x888E"}}},
        {"reversing P-OT reverses the home switch on its pin",
         kDefaults,
         [](InputAllocation& a) {
             // Here they share first and the polarity changes afterwards, so the rule has to run
             // from PolarityEdited as well.
             clickPin(a, kHome, 2);
             clickPolarity(a, kPOt);
         },
         {{"Pn50A", "0xB801"}, {"Pn2C7", "0x888B"}}},
        {"reversing the home switch reverses N-OT on its pin and back",
         kDefaults,
         [](InputAllocation& a) {
             clickPin(a, kHome, 3);
             // Three flips end reversed, so both digits read C, 3 + 9 = 12.
             clickPolarity(a, kHome);
             clickPolarity(a, kHome);
             clickPolarity(a, kHome);
         },
         {{"Pn50B", "0x881C"}, {"Pn2C7", "0x888C"}}},
        {"reversing a limit on a pin of its own leaves the home switch alone",
         kDefaults,
         [](InputAllocation& a) { clickPolarity(a, kPOt); },
         {{"Pn50A", "0xB801"}, {"Pn2C7", "0x8885"}}},
        {"a visible function takes the pin of a hidden one, whose digit goes always off",
         {{"Pn50C", "0x8886"}},
         [](InputAllocation& a) { clickPin(a, kSOn, 6); },
         {{"Pn50A", "0x8861"}, {"Pn50C", "0x8888"}}},
        {"hidden functions keep their digits",
         {{"Pn50C", "0xF9A5"}, {"Pn50D", "0x3E8C"}},
         [](InputAllocation& a) {
             // No loaded digit names input 2 or 4: F, 9, A, 5 and 3, E, C stand for inputs 6, 0,
             // 1, 5 and 3, 5, 3. Nothing has to give way, and inputs named twice stay as loaded.
             clickPin(a, kSOn, 2);
             clickPin(a, kAlarmReset, 4);
         },
         {{"Pn50C", "0xF9A5"}, {"Pn50D", "0x3E8C"}}},
    };
    for (const Case& c : cases) {
        InputAllocation allocation = loaded(c.values);
        c.edit(allocation);
        const std::map<QString, QString> written = textsOf(allocation);
        for (const auto& [key, text] : c.written)
            EXPECT_EQ(written.at(key), text) << c.name << ": " << key.toStdString();
    }
}
