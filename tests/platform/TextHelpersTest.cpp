/*
 * Pins how texts and numbers are converted into each other: the checks for integer and decimal
 * texts, hex and binary forms, splitting a number by a divisor and joining it again, and reading
 * tokens from a line. Most tests run a table of inputs through free functions that keep no state
 * between calls. TokenReader is different: each read moves it along its line, so the order of the
 * reads decides the expected values.
 */
#include "platform/TextHelpers.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One text with the answers of the three checks. In the table each text that passes as int32 also
// passes as integer, and each integer also as decimal.
struct CheckCase
{
    const char* text;
    bool integer;
    bool int32;
    bool decimal;
};

TEST(TextHelpersTest, TextChecks)
{
    // White space may stand before the sign and between sign and digits, but not at the end. The
    // int32 check limits the length as well as the value: "000000000001" is refused although it
    // means 1, while the same value in 11 characters passes. A decimal text needs no digit, as "."
    // shows, but an empty text fails all three checks.
    const CheckCase cases[] = {
        {"  -  12", true, true, true},       {"12 ", false, false, false},
        {"+-1", false, false, false},        {"", false, false, false},
        {"-", false, false, false},          {" \t ", false, false, false},
        {"\t+7", true, true, true},          {"12a", false, false, false},
        {"2147483647", true, true, true},    {"2147483648", true, false, true},
        {"-2147483648", true, true, true},   {"-2147483649", true, false, true},
        {"000000000001", true, false, true}, // 12 characters
        {"00000000001", true, true, true},   {"99999999999", true, false, true},
        {".", false, false, true},           {"-.", false, false, true},
        {"-1.5", false, false, true},        {"1.2.3", false, false, false},
        {"1,5", false, false, false},        {"1.5 ", false, false, false},
        {"\n 3.", false, false, true}, // leading white space removed first
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsIntegerText(c.text), c.integer);
        EXPECT_EQ(IsInt32Text(c.text), c.int32);
        EXPECT_EQ(IsDecimalText(c.text), c.decimal);
    }
}

TEST(TextHelpersTest, HexDigitValues)
{
    // Both letter cases count. A character that is no hex digit gives 0, so the result alone
    // cannot tell it from '0'.
    const std::pair<char, int> cases[] = {{'0', 0},  {'1', 1}, {'9', 9}, {'A', 10}, {'f', 15},
                                          {'F', 15}, {'g', 0}, {' ', 0}, {'-', 0}};
    for (const auto& [c, value] : cases)
        EXPECT_EQ(HexDigitValue(QChar(c)), value) << c;
}

struct HexCase
{
    const char* text;
    int unsignedValue;
    int signedValue;
};

TEST(TextHelpersTest, HexTextToNumbers)
{
    // The signed reading takes its width from the number of digits, four bits each, up to 32 bits.
    // When the top bit of that width is set, 16 to the power of the digit count is subtracted: "a"
    // is 10 - 16 = -6 and "8000" is 32768 - 65536 = -32768. "0FFF" stays 4095 because its leading
    // zero widens it to 16 bits with the top bit clear.
    const HexCase cases[] = {
        {"", 0, 0},
        {"FF", 255, -1},
        {"FE", 254, -2},
        {"FFFE", 65534, -2},
        {"7FFF", 32767, 32767},
        {"8000", 32768, -32768},
        {"0FFF", 4095, 4095},
        {"a", 10, -6},
        {"1G", 16, 16}, // a character that is not a digit counts as 0
        {"7FFFFFFF", INT_MAX, INT_MAX},
        {"80000000", INT_MIN, INT_MIN},
        {"FFFFFFFF", -1, -1},
        {"FFFFFFFE", -2, -2},
        {"1FFFFFFFF", -1, -1}, // longer texts keep their low 32 bits
        {"100000000", 0, 0},
        {"FFFFFFFFFFFFFFFFFFFF", -1, -1},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexTextToInt(c.text), c.unsignedValue);
        EXPECT_EQ(HexTextToSignedInt(c.text), c.signedValue);
    }
}

TEST(TextHelpersTest, NumbersToHexText)
{
    // No padding here, unlike the Hex4 functions below; negative values come out as 32-bit two's
    // complement.
    const std::pair<int, const char*> ints[] = {
        {0, "0"}, {10, "A"}, {65535, "FFFF"}, {-1, "FFFFFFFF"}, {INT_MIN, "80000000"}, {INT_MAX, "7FFFFFFF"}};
    for (const auto& [value, text] : ints)
        EXPECT_EQ(IntToHexText(value), QString(text)) << value;

    // An empty result means the text's value does not fit in 32 bits.
    const std::pair<const char*, const char*> decimals[] = {
        {"10", "000A"},
        {"65535", "FFFF"},
        {"65536", "10000"},
        {"-1", "FFFFFFFF"},
        {"0", "0000"},
        {"", "0000"},
        {"abc", "0000"},
        {"12abc", "000C"},
        {" +255", "00FF"},
        {"- 12", "FFFFFFF4"}, // the form IsIntegerText accepts
        {"2147483647", "7FFFFFFF"},
        {"-2147483648", "80000000"},
        {"2147483648", ""},
        {"-2147483649", ""},
        {"99999999999999999999999", ""},
    };
    // Four digits is a minimum width, not a limit: 10 becomes "000A" and 65536 keeps its five
    // digits. Reading stops at the first character that does not belong, so "12abc" gives 12 and
    // "abc" gives 0.
    for (const auto& [text, hex] : decimals)
        EXPECT_EQ(DecimalTextToHex4(text), QString(hex)) << text;

    // "102" stops at the 2 and reads as binary 10, hence "0002". The limit is the signed range: 31
    // ones fit, but 32 ones are refused rather than wrapped to -1.
    const std::pair<const char*, const char*> binaries[] = {
        {"1010", "000A"},
        {"", "0000"},
        {"102", "0002"},
        {"-1", "FFFFFFFF"},
        {"1111111111111111", "FFFF"},
        {"10000000000000000", "10000"},
        {"1111111111111111111111111111111", "7FFFFFFF"},
        {"11111111111111111111111111111111", ""},
    };
    for (const auto& [text, hex] : binaries)
        EXPECT_EQ(BinaryTextToHex4(text), QString(hex)) << text;
}

struct SplitCase
{
    const char* text;
    int divisor;
    bool ok;
    const char* quotient;
    const char* remainder;
};

TEST(TextHelpersTest, SplitAndCombineAgree)
{
    // Division truncates toward zero and the remainder takes the sign of the number: -70000 is -1
    // * 65536 - 4464. The smallest int divided by -1 is refused because 2147483648 has no place in
    // an int.
    const SplitCase cases[] = {
        {"131077", 65536, true, "2", "5"},           {"65535", 65536, true, "0", "65535"},
        {"-70000", 65536, true, "-1", "-4464"},      {"2147483647", 65536, true, "32767", "65535"},
        {"-2147483648", 65536, true, "-32768", "0"}, {"17", 0, false, "", ""},
        {"-2147483648", -1, false, "", ""},          {"3000000000", 65536, false, "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The old text shows that a refused split empties both outputs instead of leaving them
        // untouched.
        QString quotient = "old";
        QString remainder = "old";
        EXPECT_EQ(SplitByDivisor(c.text, c.divisor, quotient, remainder), c.ok);
        EXPECT_EQ(quotient, QString(c.quotient));
        EXPECT_EQ(remainder, QString(c.remainder));
        if (c.ok) {
            EXPECT_EQ(CombineByMultiplier(c.divisor, quotient, remainder), QString(c.text));
        }
    }
}

TEST(TextHelpersTest, CombineWrapsTo32BitsAndRefusesOutOfRangeTexts)
{
    // 65535 * 65536 + 65535 is 4294967295, which wraps to -1.
    EXPECT_EQ(CombineByMultiplier(65536, "65535", "65535"), "-1");
    EXPECT_EQ(CombineByMultiplier(65536, "32768", "0"), "-2147483648");
    EXPECT_EQ(CombineByMultiplier(65536, "", "7"), "7");
    // A part that does not fit in 32 bits itself gives an empty text; only the combined result may
    // wrap.
    EXPECT_EQ(CombineByMultiplier(65536, "9999999999", "0"), "");
    EXPECT_EQ(CombineByMultiplier(65536, "1", "-99999999999"), "");
}

TEST(TextHelpersTest, BoolText)
{
    EXPECT_EQ(BoolText(true), "TRUE");
    EXPECT_EQ(BoolText(false), "FALSE");
}

TEST(TextHelpersTest, IntTokensGive998WhenTheLineIsUsedUp)
{
    // Blanks, tabs and commas separate tokens, and a run of them counts as one. The line holds
    // eight tokens, so the ninth read finds nothing; it still returns true, which means the return
    // value does not signal the end. Fractions are cut off: -40.9 gives -40.
    TokenReader reader(" 10, 20\t30,,  -40.9 abc 12abc 1e20 7");
    std::vector<int> values;
    for (int i = 0; i < 9; ++i) {
        int value = 0;
        EXPECT_TRUE(reader.ReadIntToken(value));
        values.push_back(value);
    }
    // "abc" reads as 0; 1e20 does not fit and gives the default.
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30, -40, 0, 12, 998, 7, 998}));

    TokenReader empty("");
    int value = 0;
    empty.ReadIntToken(value);
    EXPECT_EQ(value, 998);
}

TEST(TextHelpersTest, RealTokensGive999WhenTheLineIsUsedUp)
{
    // Float and double reads share one position in the line. 1e300 is used up although it does not
    // fit a float, so the next read gives .5.
    TokenReader reader("1.5,-2.25 1e300 .5");
    float f = 0;
    double d = 0;
    reader.ReadFloatToken(f);
    EXPECT_FLOAT_EQ(f, 1.5f);
    reader.ReadDoubleToken(d);
    EXPECT_DOUBLE_EQ(d, -2.25);
    reader.ReadFloatToken(f); // beyond float
    EXPECT_FLOAT_EQ(f, 999.0f);
    reader.ReadDoubleToken(d);
    EXPECT_DOUBLE_EQ(d, 0.5);
    reader.ReadDoubleToken(d);
    EXPECT_DOUBLE_EQ(d, 999.0);
    reader.ReadFloatToken(f);
    EXPECT_FLOAT_EQ(f, 999.0f);
}

} // namespace
