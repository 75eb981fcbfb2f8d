/*
 * Checks the conversions between the texts shown in parameter rows and the four hex digits of a
 * register word, mostly with tables of cases. A row's format decides how a text is read and
 * written, and the same format is passed to the conversion, normalising, range and comparison
 * functions. Refusals come back as an empty optional, except for the 32-bit functions, which use
 * false or an empty text. Splitting and combining 32-bit values works on decimal texts and has its
 * own rule for the sign of each word.
 */
#include "comm/ParameterValueText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using comm::ValueFormat;

constexpr ValueFormat kDecimal = ValueFormat::Decimal;
constexpr ValueFormat kSigned = ValueFormat::SignedDecimal;
constexpr ValueFormat kHex = ValueFormat::Hexadecimal;

// Gives the format a readable name for traces, since an enum class value would otherwise show up
// as a bare number in a failure. The return after the switch is reached only by a value outside
// the three enumerators.
const char* formatName(ValueFormat format)
{
    switch (format) {
    case ValueFormat::Decimal:
        return "decimal";
    case ValueFormat::SignedDecimal:
        return "signed";
    case ValueFormat::Hexadecimal:
        return "hex";
    }
    return "?";
}

// Converts to std::string so that a failure prints readable text. A missing value stays missing
// and is not turned into an empty string, which keeps a refusal distinct from an empty result.
std::optional<std::string> text(const std::optional<QString>& value)
{
    return value ? std::optional<std::string>(value->toStdString()) : std::nullopt;
}

TEST(ValueFormatTest, HexFlagWinsAndNegativeMinimumMakesSigned)
{
    EXPECT_EQ(comm::ValueFormatOf(true, 0), kHex);
    EXPECT_EQ(comm::ValueFormatOf(false, 0), kDecimal);
    // A minimum of 0 or above keeps the unsigned form; the signed form begins below zero.
    EXPECT_EQ(comm::ValueFormatOf(false, 1), kDecimal);
    EXPECT_EQ(comm::ValueFormatOf(false, -1000), kSigned);
}

// A value text goes to the drive as four digits of data and comes back from them as the same text.
struct RoundTrip
{
    ValueFormat format;
    // Has to be in normal form, with "0x" and four upper-case digits for hex, because the way back
    // is compared character by character.
    const char* value;
    const char* data;
};

// Covers both ends of each range. A negative value is stored as 65536 plus the value: -32768 gives
// 32768 = 8000. 300 is 256 + 44, so 012C.
const RoundTrip kRoundTrips[] = {
    {kHex, "0x0010", "0010"},  {kHex, "0x001F", "001F"},    {kHex, "0xFFFF", "FFFF"},
    {kHex, "0x0000", "0000"},  {kDecimal, "100", "0064"},   {kDecimal, "300", "012C"},
    {kDecimal, "0", "0000"},   {kDecimal, "65535", "FFFF"}, {kSigned, "-5", "FFFB"},
    {kSigned, "-1", "FFFF"},   {kSigned, "-32768", "8000"}, {kSigned, "32767", "7FFF"},
    {kSigned, "1000", "03E8"},
};

TEST(RegisterDataTest, ValueTextsRoundTripThroughRegisterData)
{
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(std::string(formatName(c.format)) + " " + c.value);
        EXPECT_EQ(text(comm::RegisterDataOfValueText(c.value, c.format)), c.data);
        EXPECT_EQ(text(comm::ValueTextOfRegisterData(c.data, c.format)), c.value);
    }
}

// One direction only, because lower-case data comes back in upper case. FFFB depends on the
// format, 65531 or 65531 - 65536 = -5, while 00ff is 255 even when signed, as its top bit is
// clear.
TEST(RegisterDataTest, DataReadsByTheRowsFormat)
{
    const struct
    {
        const char* data;
        ValueFormat format;
        const char* value;
    } cases[] = {
        {"FFFB", kDecimal, "65531"}, {"FFFB", kSigned, "-5"},     {"0123", kHex, "0x0123"},
        {"00ff", kHex, "0x00FF"},    {"8000", kDecimal, "32768"}, {"00ff", kSigned, "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)) + " " + c.data);
        EXPECT_EQ(text(comm::ValueTextOfRegisterData(c.data, c.format)), c.value);
    }
}

TEST(RegisterDataTest, MalformedDataIsRefused)
{
    for (ValueFormat format : {kDecimal, kSigned, kHex}) {
        // Exactly four hex digits are required. "-001" and " 064" have the right length but hold a
        // sign or a space, which an ordinary number conversion could accept.
        for (const char* data : {"", "123", "12345", "00G0", "-001", " 064"})
            EXPECT_EQ(comm::ValueTextOfRegisterData(data, format), std::nullopt)
                << formatName(format) << " '" << data << "'";
    }
}

// The word's limits are checked before anything is formatted as data, so 65536 is refused and does
// not wrap to 0000. Hex needs the prefix and at most four digits: "0x00010" is refused for its
// length although its value is 16.
TEST(RegisterDataTest, ValuesThatDoNotFitAWordAreNotSent)
{
    const struct
    {
        ValueFormat format;
        const char* value;
    } cases[] = {
        {kDecimal, "65536"}, {kDecimal, "-32769"}, {kSigned, "70000"}, {kDecimal, ""},
        {kDecimal, "abc"},   {kDecimal, "12abc"},  {kHex, "0x"},       {kHex, "0xZZ"},
        {kHex, "10"},        {kHex, "0x00010"},    {kHex, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comm::RegisterDataOfValueText(c.value, c.format), std::nullopt)
            << formatName(c.format) << " '" << c.value << "'";
}

// What an edit stores: the normalised text, or nothing when the entry is refused.
struct Entry
{
    ValueFormat format;
    const char* entered;
    // An empty optional means refused, which no text could express without being mistaken for a
    // stored value.
    std::optional<const char*> stored;
};

// Decimal entries are limited to 32 bits here and not to a register word: -2147483648 is stored,
// 2147483648 is refused. Whether a value fits the register is decided later by
// RegisterDataOfValueText(). Spaces before or after the sign are dropped, but a trailing one
// refuses the entry.
const Entry kEntries[] = {
    {kHex, "0x10", "0x0010"},
    {kHex, "0xa", "0x000A"},
    {kHex, "0x0010", "0x0010"},
    {kHex, "0xffff", "0xFFFF"},
    {kHex, "10", std::nullopt},
    {kHex, "0x00010", std::nullopt},
    {kHex, "0xZZ", std::nullopt},
    {kHex, "0x", std::nullopt},
    {kHex, "0X10", std::nullopt},
    {kHex, " 0x10", std::nullopt},
    {kHex, "0x-1", std::nullopt},
    {kDecimal, "100", "100"},
    {kDecimal, "+7", "7"},
    {kDecimal, "007", "7"},
    {kSigned, " -5", "-5"},
    {kSigned, "- 5", "-5"},
    {kSigned, "-2147483648", "-2147483648"},
    {kDecimal, "2147483648", std::nullopt},
    {kDecimal, "1.5", std::nullopt},
    {kDecimal, "0x10", std::nullopt},
    {kDecimal, "5 ", std::nullopt},
    {kDecimal, "", std::nullopt},
    {kDecimal, "-", std::nullopt},
};

TEST(ValueTextTest, EntriesAreNormalisedOrRefused)
{
    for (const Entry& c : kEntries) {
        SCOPED_TRACE(std::string(formatName(c.format)) + " '" + c.entered + "'");
        const std::optional<QString> stored = comm::NormalisedValueText(c.entered, c.format);
        // Stops at the first mismatch, so that *c.stored below is read only when it holds a text.
        ASSERT_EQ(stored.has_value(), c.stored.has_value());
        if (stored) {
            EXPECT_EQ(stored->toStdString(), *c.stored);
        }
    }
}

TEST(ValueTextTest, NumbersAreWrittenInTheRowsForm)
{
    // Hex is padded to four digits, so 16 becomes 0x0010; decimal forms get no padding.
    EXPECT_EQ(comm::ValueTextOf(16, kHex), "0x0010");
    EXPECT_EQ(comm::ValueTextOf(0xD0, kHex), "0x00D0");
    EXPECT_EQ(comm::ValueTextOf(-5, kSigned), "-5");
    EXPECT_EQ(comm::ValueTextOf(100, kDecimal), "100");
}

// Both limits belong to the range, so -1000 passes and -1001 does not. A value or limit that
// cannot be read in the row's format gives false: "0" and "255" are no limits for a hex row, and
// an empty minimum does not mean unlimited.
TEST(ValueTextTest, RangeIsCheckedOnNumbersWithLimitsInTheSameForm)
{
    const struct
    {
        ValueFormat format;
        const char* value;
        const char* min;
        const char* max;
        bool inRange;
    } cases[] = {
        {kHex, "0x0010", "0x0000", "0x00FF", true},  {kHex, "0x10", "0x0000", "0x00FF", true},
        {kHex, "0x0100", "0x0000", "0x00FF", false}, {kHex, "10", "0x0000", "0x00FF", false},
        {kHex, "0x0010", "0", "255", false},         {kSigned, "-5", "-1000", "1000", true},
        {kSigned, "-1000", "-1000", "1000", true},   {kSigned, "-1001", "-1000", "1000", false},
        {kDecimal, "1001", "0", "1000", false},      {kDecimal, "abc", "0", "1000", false},
        {kDecimal, "5", "", "1000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comm::IsValueTextInRange(c.value, c.min, c.max, c.format), c.inRange)
            << formatName(c.format) << " " << c.value << " in [" << c.min << ", " << c.max << "]";
}

// Leading zeros and letter case do not count as a change. An empty text equals another empty one
// but is not zero, and 0xZZ and 0xzz, which have no number to compare, count as different.
TEST(ValueTextTest, ChangeIsDecidedOnNumbers)
{
    const struct
    {
        ValueFormat format;
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {kHex, "0x0010", "0x10", true}, {kHex, "0x00ff", "0x00FF", true}, {kHex, "0x0010", "0x0011", false},
        {kDecimal, "7", "007", true},   {kDecimal, "7", "8", false},      {kSigned, "-5", "-5", true},
        {kDecimal, "", "", true},       {kDecimal, "", "0", false},       {kHex, "0xZZ", "0xzz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comm::IsSameValue(c.first, c.second, c.format), c.same)
            << formatName(c.format) << " '" << c.first << "' '" << c.second << "'";
}

// A 32-bit value in two words: high = value / 65536 rounded down, low = the rest (0 to 65535).
struct Split
{
    const char* value;
    const char* high;
    const char* low;
};

// Rounding down keeps the low word from going negative: -70000 = -2 * 65536 + 61072. Division that
// cuts toward zero would give -1 and -4464 instead.
const Split kSplits[] = {
    {"0", "0", "0"},
    {"1", "0", "1"},
    {"65535", "0", "65535"},
    {"65536", "1", "0"},
    {"70000", "1", "4464"},
    {"1073741823", "16383", "65535"},
    {"-1", "-1", "65535"},
    {"-65536", "-1", "0"},
    {"-65537", "-2", "65535"},
    {"-70000", "-2", "61072"},
    {"2147483647", "32767", "65535"},
    {"-2147483648", "-32768", "0"},
};

TEST(Int32ValueTest, SplitAndCombineAreInverse)
{
    for (const Split& c : kSplits) {
        SCOPED_TRACE(c.value);
        QString high;
        QString low;
        ASSERT_TRUE(comm::SplitInt32Value(c.value, high, low));
        EXPECT_EQ(high.toStdString(), c.high);
        EXPECT_EQ(low.toStdString(), c.low);
        // Combining the pair just produced must give the original text again, including at both
        // 32-bit ends.
        EXPECT_EQ(comm::CombineInt32Value(high, low).toStdString(), c.value);
    }
}

TEST(Int32ValueTest, WordsCombineWhetherReadSignedOrUnsigned)
{
    // A high word read from an unsigned row is the same register as its signed reading.
    EXPECT_EQ(comm::CombineInt32Value("65535", "65535"), "-1");
    EXPECT_EQ(comm::CombineInt32Value("-1", "-1"), "-1");
    EXPECT_EQ(comm::CombineInt32Value("32768", "0"), "-2147483648");
    // The low word always counts as unsigned: -32768 stands for 32768, so 1 * 65536 + 32768 =
    // 98304.
    EXPECT_EQ(comm::CombineInt32Value("1", "-32768"), "98304");
}

TEST(Int32ValueTest, TextsThatAreNotIntegersOrWordsAreRefused)
{
    for (const char* value : {"", "abc", "12abc", "2147483648", "-2147483649", "1.5"}) {
        // Filled beforehand to show that a refused split empties both outputs and leaves no old
        // word behind.
        QString high = "x";
        QString low = "y";
        EXPECT_FALSE(comm::SplitInt32Value(value, high, low)) << value;
        EXPECT_TRUE(high.isEmpty() && low.isEmpty()) << value;
    }
    // Each word may lie between -32768 and 65535, the signed and unsigned readings together; one
    // step past either end is refused on both sides.
    const std::pair<const char*, const char*> words[] = {
        {"65536", "0"}, {"0", "65536"}, {"-32769", "0"}, {"0", "-32769"}, {"x", "1"}, {"1", ""},
    };
    for (const auto& [high, low] : words)
        EXPECT_EQ(comm::CombineInt32Value(high, low), "") << high << ":" << low;
}

} // namespace
