// The gain computation of the auto-tuning's parameter selection, by table.
#include "tuning/TunedGains.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using tuning::ComputeTunedGains;
using tuning::GainInputs;

// Keys the list by register address, so a test can look up a value without knowing its position.
// The list's order is lost here and a repeated address would keep only its last value, so the
// order is checked separately on the list itself.
std::map<quint16, int> ValuesOf(const std::vector<tuning::TunedGain>& gains)
{
    std::map<quint16, int> values;
    for (const tuning::TunedGain& gain : gains)
        values[gain.address] = gain.value;
    return values;
}

// The arguments do not follow the order of the assignments. j is the inertia ratio, where 100
// gives R = 2 and 400 gives R = 5; a is the torque, b the motor inertia and p the magnetic pitch.
// With the kind fixed at "1200", the default selection "0102" gives selector 1 and "0002" gives
// selector 0. oca keeps its default.
GainInputs Inputs(int j, int a, int b, int p, bool linear, const char* selection = "0102")
{
    GainInputs in;
    in.servoSelection = QString::fromLatin1(selection);
    in.servoKind = QStringLiteral("1200");
    in.ratedTorque = a;
    in.motorInertia = b;
    in.magneticPitch = p;
    in.inertiaRatio = j;
    in.linear = linear;
    return in;
}

struct GainCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    GainInputs inputs;
    // 01A4, 01AC, 01A9, 01AA, 01AB, 01B5, 0216, 02CA, 02C9, 02CB, 0408
    int expected[11];
};

class TunedGainsTable : public ::testing::TestWithParam<GainCase>
{};

TEST_P(TunedGainsTable, ComputesTheGainsBeforeTheClamp)
{
    const auto gains = ComputeTunedGains(GetParam().inputs);
    // Ends the test on a refusal, because the next line dereferences the optional.
    ASSERT_TRUE(gains.has_value());
    const std::map<quint16, int> values = ValuesOf(*gains);
    // Same order as GainCase::expected, which is matched by index: 0x0216, the seventh entry, goes
    // with expected[6]. A register added here needs its value at the same place in every row.
    const quint16 registers[] = {0x01A4, 0x01AC, 0x01A9, 0x01AA, 0x01AB, 0x01B5,
                                 0x0216, 0x02CA, 0x02C9, 0x02CB, 0x0408};
    for (size_t i = 0; i < std::size(registers); ++i)
        EXPECT_EQ(values.at(registers[i]), GetParam().expected[i]) << std::hex << registers[i];
    // The inertia ratio is passed through unscaled: 300 goes in and 300 is expected.
    EXPECT_EQ(values.at(0x0103), GetParam().inputs.inertiaRatio);
}

// The first two rows differ only in the selection: selector 0 raises 01AC from 7 to 36 and lowers
// 01B5 from 300 to 160, while 01A4 and the registers from 0216 on stay the same. The two
// default-motor rows differ only in the inertia ratio: with 300, 01AC falls from 35 to 17 and 0216
// doubles from 13 to 26, while 01A4 stays at 76.
INSTANTIATE_TEST_SUITE_P(
    Cases, TunedGainsTable,
    ::testing::Values(
        // R = 2, K = 1, T = 0.001, S = 60.667, W = 7.8586; 01B5 3232 limited to 300, 02C9 275 to 25.
        GainCase{
            "RotarySelector1", Inputs(100, 100, 1000, 0, false), {910, 7, 2, 3, 0, 300, 28, 436, 25, 436, 1}},
        GainCase{"RotarySelector0",
                 Inputs(100, 100, 1000, 0, false, "0002"),
                 {910, 36, 11, 16, 4, 160, 28, 436, 25, 436, 1}},
        GainCase{"Linear", Inputs(100, 100, 1000, 300, true), {231, 52, 15, 24, 6, 160, 31, 166, 10, 166, 0}},
        // The catalogue's motor: F 50 at least.
        GainCase{"DefaultMotorWithoutLoad",
                 Inputs(0, 318, 268, 300, false),
                 {76, 35, 11, 11, 2, 300, 13, 50, 25, 50, 1}},
        GainCase{"DefaultMotorWithLoad",
                 Inputs(300, 318, 268, 300, false),
                 {76, 17, 9, 11, 2, 300, 26, 73, 25, 73, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TunedGains, TheFixedValuesTheOrderAndTheOcaChoice)
{
    GainInputs in = Inputs(100, 100, 1000, 0, false);
    in.oca = true;
    const auto gains = ComputeTunedGains(in);
    ASSERT_TRUE(gains.has_value());
    std::vector<quint16> order;
    for (const tuning::TunedGain& gain : *gains)
        order.push_back(gain.address);
    // Comparing vectors pins the sequence as well as the set. The 17 fixed registers below, the 11
    // of the table test and 0x0103 make up the 29 entries.
    EXPECT_EQ(order, (std::vector<quint16>{0x01BB, 0x01BC, 0x01BD, 0x01A2, 0x01A4, 0x01A5, 0x01AE, 0x0408,
                                           0x0409, 0x040A, 0x01A7, 0x01BF, 0x01C0, 0x01C1, 0x02D4, 0x01AC,
                                           0x01A0, 0x01A9, 0x01AA, 0x01AB, 0x01AD, 0x01AF, 0x01B5, 0x0216,
                                           0x02C8, 0x02C9, 0x02CA, 0x02CB, 0x0103}));
    const std::map<quint16, int> values = ValuesOf(*gains);
    const std::map<quint16, int> fixed = {
        {0x01BB, 2000}, {0x01BC, 0},  {0x01BD, 2000}, {0x01A2, 40}, {0x01A5, 0},  {0x01AE, 300},
        {0x0409, 1300}, {0x040A, 70}, {0x01A7, 4385}, {0x01BF, 3},  {0x01C0, 0},  {0x01C1, 3},
        {0x02D4, 1},    {0x01A0, 60}, {0x01AD, 0},    {0x01AF, 0},  {0x02C8, 400}};
    for (const auto& [address, value] : fixed)
        EXPECT_EQ(values.at(address), value) << std::hex << address;
}

TEST(TunedGains, TheSpeedLoopGainIsLimitedByTheInertiaRatio)
{
    // A light motor with a stiff selector 0 gives a large gain: 400 / R below 133 limits it.
    const auto gains = ComputeTunedGains(Inputs(400, 1000, 10, 0, false, "0002"));
    ASSERT_TRUE(gains.has_value());
    // 400 / R drops below 133 only once R is a little above 3, so the inertia ratio here has to be
    // well over 200 for this limit to show.
    EXPECT_EQ(ValuesOf(*gains).at(0x01AC), 80) << "400 / 5";
}

TEST(TunedGains, MotorDataThatGiveNoGainAreRefused)
{
    // The first three have a torque or a motor inertia that is zero or negative. The fourth has
    // usable values for both but is linear with a pitch of 0.
    for (const GainInputs& in : {Inputs(100, 0, 1000, 0, false), Inputs(100, 100, 0, 0, false),
                                 Inputs(100, -5, 1000, 0, false), Inputs(100, 100, 1000, 0, true)})
        EXPECT_FALSE(ComputeTunedGains(in).has_value()) << in.ratedTorque << " " << in.motorInertia;
    EXPECT_TRUE(ComputeTunedGains(Inputs(100, 100, 1000, 0, false)).has_value())
        << "the pitch counts for linear motors only";
}

TEST(TunedGains, ValuesStayInsideSixteenBits)
{
    // A huge S: 15 x S is far beyond a register.
    const auto gains = ComputeTunedGains(Inputs(0, 1, 30000, 0, false));
    ASSERT_TRUE(gains.has_value());
    // The largest signed 16-bit value: the result is capped, not wrapped round to a negative word.
    EXPECT_EQ(ValuesOf(*gains).at(0x01A4), 32767);
}

TEST(TunedGains, Selector)
{
    // With the kind "1200", the second digit of the selection decides: 0 gives selector 0 and 1
    // gives selector 1. With the selection "0002", a D in the third place of the kind gives 1, but
    // a D in the second place does not.
    const struct
    {
        const char* selection;
        const char* kind;
        int selector;
    } cases[] = {{"0002", "1200", 0}, {"0102", "1200", 1},
                 {"0002", "10D0", 1}, {"0002", "0D00", 0} /* from its second digit on */,
                 {"0002", "00D0", 1}, {"0A02", "0000", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(tuning::GainSelector(c.selection, c.kind), c.selector) << c.selection << " " << c.kind;
}

TEST(TunedGains, ClampToTheCatalogueLimits)
{
    const struct
    {
        // Raw 16-bit words, so -100 is held as 65436. LimitsOfWords has to read such a minimum as
        // signed; otherwise 50 would count as below it.
        quint16 min, max;
        int value, expected;
    } cases[] = {
        {0, 2500, 910, 910},
        {0, 2500, 3000, 2500},
        {50, 20000, 10, 50},
        {0, 2500, -3, 0},
        {10, 3000, 3232, 3000},
        // A negative minimum comes as a 16-bit word above the maximum.
        {quint16(-100), 100, 50, 50},
        {quint16(-100), 100, -300, -100},
        {quint16(-100), 100, 200, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tuning::ClampToLimits(c.value, tuning::LimitsOfWords(c.min, c.max)), c.expected)
            << c.min << ".." << c.max << " " << c.value;
    EXPECT_EQ(tuning::ClampToLimits(70000, std::nullopt), 70000) << "without limits the value stays";
}

TEST(TunedGains, RegisterData)
{
    EXPECT_EQ(tuning::RegisterData(2000), "07D0");
    // Two's complement in four hex digits: 65536 - 100 = 65436 = FF9C.
    EXPECT_EQ(tuning::RegisterData(-100), "FF9C");
    EXPECT_EQ(tuning::RegisterData(0), "0000");
}

} // namespace
