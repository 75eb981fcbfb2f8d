/*
 * Runs two tables of cases against WholeNumberOf and IsRatioInLimit, comparing one result for each
 * row. A row is plain data, so a further edge case needs no new code, and a failure prints the
 * text or ratio it came from.
 */
#include "wizard/NumberEntry.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using wizard::IsRatioInLimit;
using wizard::WholeNumberOf;

TEST(NumberEntryTest, ATypedNumberIsTakenWholeOrNotAtAll)
{
    struct Case
    {
        const char* text;
        int minimum;
        int maximum;
        std::optional<int> expected;
    };
    // Blanks around the digits are dropped and leading zeros accepted, but a sign is refused even
    // where the range would admit the number: -5 fails against a minimum of -10.
    const Case cases[] = {
        {"250", 0, 250, 250},
        {"  7 ", 0, 250, 7},
        {"007", 0, 250, 7},
        {"0", 0, 250, 0},
        {"251", 0, 250, std::nullopt},
        {"0", 1, 65535, std::nullopt},
        {"12abc", 0, 250, std::nullopt}, // never the 12 it begins with
        {"12 3", 0, 250, std::nullopt},
        {"1.5", 0, 250, std::nullopt},
        {"-5", -10, 250, std::nullopt},
        {"+5", 0, 250, std::nullopt},
        {"", 0, 250, std::nullopt},
        {"   ", 0, 250, std::nullopt},
        {"2147483647", 0, INT_MAX, INT_MAX},
        {"2147483648", 0, INT_MAX, std::nullopt},
        {"4294967297", 0, INT_MAX, std::nullopt}, // would wrap to 1 in 32 bits
        {"99999999999999999999999", 0, INT_MAX, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumberOf(QString::fromLatin1(c.text), c.minimum, c.maximum), c.expected) << c.text;
}

TEST(NumberEntryTest, RatiosFromAHundredthToAHundredPass)
{
    struct Case
    {
        qint64 numerator;
        qint64 denominator;
        bool passes;
    };
    // Both ends count as inside, and 3/300 is the same hundredth unreduced. 10737418 * 100 is
    // 1073741800, so a numerator just 23 higher already fails. A zero on either side fails too.
    const Case cases[] = {
        {1, 100, true},
        {100, 1, true},
        {1, 101, false},
        {101, 1, false},
        {3, 300, true},
        {1073741800, 10737418, true},  // exactly 100
        {1073741823, 10737418, false}, // just above 100
        {10737418, 1073741823, false}, // just below 0.01
        {5, 0, false},
        {0, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRatioInLimit(c.numerator, c.denominator), c.passes)
            << c.numerator << "/" << c.denominator;
}
