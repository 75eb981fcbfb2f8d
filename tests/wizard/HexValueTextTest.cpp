/*
 * Checks a 0xHHHH text that is normalised on construction and then read or edited digit by digit,
 * always keeping six characters.
 */
#include "wizard/HexValueText.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using wizard::HexValueText;

TEST(HexValueText, StartingTextsAreNormalisedBeforeAnyDigitIsWritten)
{
    struct Case
    {
        const char* text;
        const char* normalised;
    };
    // One to four hex digits are padded with zeros on the left, with or without 0x; a fifth digit,
    // second prefix, sign or space turns the whole text into zero.
    const Case cases[] = {
        {"0x00D0", "0x00D0"}, {"0x12", "0x0012"},  {"12", "0x0012"},     {"0xabcd", "0xABCD"},
        {"0x", "0x0000"},     {"", "0x0000"},      {"0x0x12", "0x0000"}, {"0x12345", "0x0000"},
        {"0x-1", "0x0000"},   {"0x 12", "0x0000"}, {"zz", "0x0000"},
    };
    for (const Case& c : cases) {
        HexValueText value(c.text);
        EXPECT_EQ(value.Text(), c.normalised) << c.text;
        // Digit 3 is the leftmost: 0x0012 becomes 0xF012.
        value.SetDigit(3, 'f');
        EXPECT_EQ(value.Text().size(), 6) << c.text;
        EXPECT_TRUE(value.Text().startsWith("0xF")) << c.text;
    }
}

TEST(HexValueText, DigitsCountFromTheLastCharacter)
{
    HexValueText value("0x1A2B");
    EXPECT_EQ(value.Digit(0), QChar('B'));
    EXPECT_EQ(value.DigitValue(0), 11);
    EXPECT_EQ(value.DecimalDigit(0), 0); // a letter reads as 0 where a decimal digit is meant
    EXPECT_EQ(value.DecimalDigit(1), 2);
    EXPECT_EQ(value.DigitValue(3), 1);
    value.SetDigit(1, 'c');
    value.SetDigit(4, '9'); // no such digit: nothing written
    value.SetDigit(-1, '9');
    EXPECT_EQ(value.Text(), "0x1ACB");
}
