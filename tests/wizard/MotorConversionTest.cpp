/*
 * Checks the rules that turn a motor value into the number stored for it, row by row and for
 * rotary and linear motors, and the reading of the typed text. One test runs the table through
 * ConvertMotorValue; the other runs MotorValueOfText, which reads text without a number as 0, a
 * value the conversion refuses.
 */
#include "wizard/MotorConversion.h"
#include "wizard/MotorDataRows.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wizard;

namespace {

struct ConversionCase
{
    const char* name;
    bool linear;
    int row;
    double value;
    double rated; // row 8, for the peak row
    // Compared for refused values too, since the converted number is written to out either way: -2
    // gives -20 and is refused.
    double expected;
    bool accepted;
};

const ConversionCase kCases[] = {
    {"rotary encoder resolution at the top of its range", false, kCountsRow, 16799996, 1, 4199999, true},
    {"rotary encoder resolution one count too many", false, kCountsRow, 16799997, 1, 4199999.25, false},
    {"linear counts per scale pitch at the top", true, kCountsRow, 256, 1, 256, true},
    {"linear counts per scale pitch above the top", true, kCountsRow, 257, 1, 257, false},
    {"rotary rated speed 3000 rpm", false, kRatedSpeedRow, 3000, 1, 30, true},
    {"rotary maximum speed of 25600 rpm does not fit a byte", false, kMaximumSpeedRow, 25600, 1, 256, false},
    {"rotary speed of 50 rpm converts below one", false, kRatedSpeedRow, 50, 1, 0.5, true},
    {"linear speed 2.5 m/s", true, kRatedSpeedRow, 2.5, 1, 25, true},
    {"over-speed level 0", false, kOverSpeedRow, 0, 1, 0, false},
    {"over-speed level 1", false, kOverSpeedRow, 1, 1, 1, true},
    {"over-speed level 15", false, kOverSpeedRow, 15, 1, 15, true},
    {"over-speed level 16", false, kOverSpeedRow, 16, 1, 16, false},
    {"four rotary pole pairs", false, kPolePairsRow, 4, 1, 8, true},
    {"a linear motor counts one pole pair whatever is entered", true, kPolePairsRow, 7, 1, 2, true},
    {"rotary rated torque in hundredths", false, kRatedTorqueRow, 1.5, 1, 150, true},
    {"linear rated force as entered", true, kRatedTorqueRow, 120, 1, 120, true},
    {"peak torque equal to the rated torque", false, kPeakTorqueRow, 1.5, 1.5, 100, true},
    {"peak torque against a rated torque of 0", false, kPeakTorqueRow, 4.5, 0, INFINITY, false},
    {"peak and rated torque both 0", false, kPeakTorqueRow, 0, 0, NAN, false},
    {"rated current of 1 Arms", false, kRatedCurrentRow, 1, 1, 14.142135623730951, true},
    {"rated current of 2.5 Arms", true, kRatedCurrentRow, 2.5, 1, 35.35533905932738, true},
    {"rotary back EMF", false, kBackEmfRow, 0.0346, 1, 199.76319313961054, true},
    {"linear back EMF", true, kBackEmfRow, 45, 1, 259.8076211353316, true},
    {"magnetic pitch in tenths of a millimetre", true, kMagneticPitchRow, 30, 1, 300, true},
    {"resistance between two phases", false, kResistanceRow, 2.5, 1, 1250, true},
    {"inductance between two phases", false, kInductanceRow, 12, 1, 600, true},
    {"inertia above a word", false, kInertiaRow, 655.36, 1, 65536, false},
    {"overload Medium time of 10 s", false, kMediumTimeRow, 10, 1, 1, true},
    {"overload Medium time of 5 s converts below one", false, kMediumTimeRow, 5, 1, 0.5, true},
    {"overload High time is not divided", false, kHighTimeRow, 3, 1, 3, true},
    {"overload Base torque", false, kBaseTorqueRow, 115, 1, 115, true},
    {"a value of 0 is refused", false, kPeakCurrentRow, 0, 1, 0, false},
    {"a negative value is refused", false, kPeakCurrentRow, -2, 1, -20, false},
};

} // namespace

TEST(MotorConversion, EachRowConvertsByItsRuleAndRange)
{
    for (const ConversionCase& c : kCases) {
        // No case expects -1, so a call that leaves out untouched fails.
        double out = -1.0;
        EXPECT_EQ(ConvertMotorValue(c.linear, c.row, c.value, &out, c.rated), c.accepted) << c.name;
        // 0 / 0 gives NaN, which compares unequal even to itself and needs its own check.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(out)) << c.name;
        else
            EXPECT_DOUBLE_EQ(out, c.expected) << c.name;
    }
}

TEST(MotorConversion, TextsAreReadAsTheirLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number: 3abc gives 3, and 1,5
    // gives 1 because the comma is no decimal point. Exponents count, so 1e3 is 1000.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"  2", 2.0}, {"3abc", 3.0}, {"abc", 0.0}, {"1e3", 1000.0},
        {"-2", -2.0}, {".5", 0.5},  {"", 0.0},     {"7.", 7.0},  {"1,5", 1.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(MotorValueOfText(text), value) << text;
}
