/*
 * Checks the conversion factors between recorded counts and displayed units. They come either from
 * the drive's command 93 reply, which is decoded as a whole or refused, or from defaults looked up
 * by variable code. A decoded UnitFactors holds two pairs, one factor per channel in each, and the
 * unit mode picks the pair in use. The helper builds well-formed replies, which the refusal cases
 * then spoil in one place each.
 */
#include "trace/UnitFactors.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// A command 93 reply carrying a0 .. a7 (with its checksum, which decoding does not read).
QString reply93(std::initializer_list<quint32> numbers)
{
    // The header takes 7 characters, the eight numbers 64 and the checksum 2, 73 in all. The cases
    // below rely on this layout: mid(7) exchanges the header, left(70) cuts into the last digit of
    // a7, and position 20 lies within a1.
    QString text = QStringLiteral("N16005D");
    for (quint32 n : numbers)
        text += QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
    return text + QStringLiteral("00");
}

TEST(UnitFactors, FromCommand93Reply)
{
    struct Case
    {
        const char* name;
        QString reply;
        std::optional<trace::UnitFactors> factors;
    };
    // In the plain case the first pair is 12 / 3 = 4 and 4 / 8 = 0.5. The second pair scales these
    // by 10 / 4 and 2 / 5, giving 10 and 0.2. With negative divisors, 7 / 0xFFFFFFFE becomes 2 * 7
    // = 14 and 5 / 0x80000000 becomes 10, which a5 = 3 raises to 30.
    const Case cases[] = {
        {"plain", reply93({4, 10, 3, 12, 5, 2, 8, 4}), trace::UnitFactors{4.0, 0.5, 10.0, 0.2}},
        // a negative divisor counts as 1 with twice the dividend
        {"negative divisors", reply93({1, 1, 0xFFFFFFFE, 7, 1, 3, 0x80000000, 5}),
         trace::UnitFactors{14.0, 10.0, 14.0, 30.0}},
        {"drive-unit divisor 0", reply93({1, 1, 0, 7, 1, 1, 1, 1}), std::nullopt},
        {"user-unit divisor 0", reply93({1, 1, 1, 1, 0, 1, 1, 1}), std::nullopt},
        {"another command", QStringLiteral("N16005C") + reply93({1, 1, 1, 1, 1, 1, 1, 1}).mid(7),
         std::nullopt},
        {"a register reply", QStringLiteral("W16005D") + reply93({1, 1, 1, 1, 1, 1, 1, 1}).mid(7),
         std::nullopt},
        {"another mode", QStringLiteral("N12005D") + reply93({1, 1, 1, 1, 1, 1, 1, 1}).mid(7), std::nullopt},
        {"short", reply93({1, 1, 1, 1, 1, 1, 1, 1}).left(70), std::nullopt},
        {"not hexadecimal", reply93({1, 1, 1, 1, 1, 1, 1, 1}).replace(20, 1, QLatin1Char('G')), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trace::UnitFactorsFromCommand93Reply(c.reply), c.factors);
    }
}

TEST(UnitFactors, ActivePairFollowsTheUnitMode)
{
    // Four different values, so a wrong channel or a wrong pair shows at once. True selects the
    // first two members, false the last two.
    const trace::UnitFactors factors{2.0, 3.0, 5.0, 7.0};
    EXPECT_EQ(factors.active1(true), 2.0);
    EXPECT_EQ(factors.active2(true), 3.0);
    EXPECT_EQ(factors.active1(false), 5.0);
    EXPECT_EQ(factors.active2(false), 7.0);
}

TEST(UnitFactors, VariableUnitTextsAndDefaultFactors)
{
    struct Case
    {
        int code;
        const char* unit;
        double factor;
    };
    const Case cases[] = {
        {0, "[Enc/ms]", 0.2288748512313467},
        {1, "[Enc/ms]", 0.2288748512313467},
        {2, "[Enc/(10ms)^2]", 11.990407673860911},
        {3, "[Enc/ms]", 0.2288748512313467},
        {4, "[Enc]", 0.5},
        {5, "[%]", 100.0 / 65534},
        {6, "", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(trace::UnitTextOfVariable(c.code), QString::fromLatin1(c.unit));
        // Allows the last few bits to differ, since a factor such as 100 / 65534 has no exact
        // binary form.
        EXPECT_DOUBLE_EQ(trace::DefaultFactorOfVariable(c.code), c.factor);
    }
}

} // namespace
