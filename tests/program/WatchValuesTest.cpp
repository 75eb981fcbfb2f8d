// The variables request of the watch and the reading and showing of its values.
#include "program/WatchValues.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Each index arrives as decimal text and leaves as four hexadecimal digits: 769 is 0301, 4 is 0004
// and 256 is 0100, behind the count 03. An empty list still yields a count, 00, rather than an
// empty text.
TEST(WatchRequest, CountsTheIndexesInTwoDigitsAndGivesEachFour)
{
    EXPECT_EQ(program::WatchRequestText({"769", "4", "256"}), "03030100040100");
    EXPECT_EQ(program::WatchRequestText({}), "00");
}

// The result keeps the count and the indexes but neither the leading N060062 nor the two digits
// before the carriage return. A request for no variables gives "00", which stays distinct from the
// empty text returned for other input.
TEST(WatchRequest, IsFoundAgainInTheRequestInFlight)
{
    EXPECT_EQ(program::RequestedWatch("N0600620203010004A7\r"), "0203010004");
    EXPECT_EQ(program::RequestedWatch("N060062003C\r"), "00");
    EXPECT_EQ(program::RequestedWatch("N0A0F5100010000000143\r"), "") << "another command";
    EXPECT_EQ(program::RequestedWatch("W00200000006A\r"), "");
    EXPECT_EQ(program::RequestedWatch(""), "");
}

struct ReplyCase
{
    const char* name;
    const char* text;
    int expected; // the count of the request
    // An empty list means a valid reply without values, while nullopt means the reply was refused;
    // the cases "no values" and "empty" differ only in this, both expecting a count of 0.
    std::optional<QList<qint32>> values;
};

class WatchReply : public ::testing::TestWithParam<ReplyCase>
{};

TEST_P(WatchReply, IsReadOnlyWhenItAnswersTheRequest)
{
    const ReplyCase& c = GetParam();
    EXPECT_EQ(program::DecodeWatchReply(QString::fromLatin1(c.text), c.expected), c.values);
}

// In the first case 02 is the count, FFFFFFFF reads as -1 and 0000004D as 77, and the trailing 3C
// is tolerated. "a value short" announces two values but has only six digits left for the second.
INSTANTIATE_TEST_SUITE_P(Replies, WatchReply,
                         ::testing::Values(ReplyCase{"two values and the checksum", "02FFFFFFFF0000004D3C", 2,
                                                     QList<qint32>{-1, 77}},
                                           ReplyCase{"no values", "00", 0, QList<qint32>{}},
                                           ReplyCase{"another count", "01FFFFFFFF", 2, std::nullopt},
                                           ReplyCase{"a value short", "0200000001000000", 2, std::nullopt},
                                           ReplyCase{"not hexadecimal", "0100000G01", 1, std::nullopt},
                                           ReplyCase{"empty", "", 0, std::nullopt}),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are replaced; names must also stay unique within
                             // the suite.
                             return QString::fromLatin1(info.param.name).replace(' ', '_').toStdString();
                         });

TEST(WatchValue, IsShownInTheChosenBase)
{
    using program::DisplayBase;
    // Hexadecimal and binary show the 32-bit two's complement pattern at full width, and each
    // binary group of four ends in a space, the last one included.
    const struct
    {
        qint32 value;
        DisplayBase base;
        const char* text;
    } cases[] = {
        {-1, DisplayBase::Dec, "-1"},
        {-1, DisplayBase::Hex, "FFFFFFFF"},
        {-1, DisplayBase::Bin, "1111 1111 1111 1111 1111 1111 1111 1111 "},
        {10, DisplayBase::Hex, "0000000A"},
        {10, DisplayBase::Bin, "0000 0000 0000 0000 0000 0000 0000 1010 "},
        {std::numeric_limits<qint32>::min(), DisplayBase::Dec, "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(program::FormatWatchValue(c.value, c.base), c.text) << c.value << ' ' << int(c.base);
}

} // namespace
