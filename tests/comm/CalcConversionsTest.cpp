/*
 * Checks two text conversions, decimal to four hexadecimal digits and hexadecimal to signed
 * decimal, each against a table of inputs that includes empty, malformed and overlong text.
 */
#include "comm/CalcConversions.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct CalcCase
{
    const char* input;
    const char* output;
};

class CalcHexCase : public ::testing::TestWithParam<CalcCase>
{};

TEST_P(CalcHexCase, KeepsTheLowFourDigits)
{
    EXPECT_EQ(comm::CalcHex(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().output));
}

// 65537 is 10001 hexadecimal, of which 0001 remains; negative numbers appear in two's complement,
// -1 as FFFF. Leading blanks are skipped and reading stops at the first character that is no
// digit, so "  255xyz" counts as 255 and "abc" as 0.
INSTANTIATE_TEST_SUITE_P(Table, CalcHexCase,
                         ::testing::Values(CalcCase{"65535", "FFFF"}, CalcCase{"65537", "0001"},
                                           CalcCase{"-1", "FFFF"}, CalcCase{"10", "000A"},
                                           CalcCase{"0", "0000"}, CalcCase{"  255xyz", "00FF"},
                                           CalcCase{"abc", "0000"}, CalcCase{"", "0000"},
                                           CalcCase{"+4096", "1000"}, CalcCase{"-65536", "0000"},
                                           // longer than 32 bits: still its low four digits (2^40 + 5)
                                           CalcCase{"1099511627781", "0005"},
                                           CalcCase{"99999999999999999999", "FFFF"},
                                           CalcCase{"-65537", "FFFF"}));

class CalcDecCase : public ::testing::TestWithParam<CalcCase>
{};

TEST_P(CalcDecCase, ReadsHexadecimal)
{
    EXPECT_EQ(comm::CalcDec(QString::fromLatin1(GetParam().input)), QString::fromLatin1(GetParam().output));
}

// Upper and lower case read alike. The result is a signed 32-bit number: FFFFFFFF gives -1, while
// FFFF stays 65535. "1G" is taken as 10 hexadecimal, which is 16.
INSTANTIATE_TEST_SUITE_P(
    Table, CalcDecCase,
    ::testing::Values(CalcCase{"FFFF", "65535"}, CalcCase{"ffff", "65535"}, CalcCase{"10001", "65537"},
                      CalcCase{"FFFFFFFF", "-1"}, CalcCase{"0", "0"}, CalcCase{"", "0"},
                      // a character that is not a hexadecimal digit counts as 0 in its place
                      CalcCase{"1G", "16"}, CalcCase{"Z1", "1"}));

} // namespace
