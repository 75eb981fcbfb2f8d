/*
 * Checks how typed entries of the trigger grid and the graph grid are judged. Each check returns a
 * verdict, a message, the text to show in the editor and, for some trigger rows, the value meant
 * for the drive. The tables list entry and outcome, and expectCheck compares the two, with null
 * and empty strings in Expected deciding which parts are looked at.
 */
#include "trace/TraceEntryCheck.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using trace::EntryCheck;
using Verdict = trace::EntryCheck::Verdict;

namespace {

struct Expected
{
    Verdict verdict;
    const char* messageStart; // empty: no message
    const char* editorText;   // null: not looked at
    const char* driveValue;   // null: the drive value stays as it is
};

// Returns void because of the ASSERT inside, which must stop before an empty driveValue is read.
void expectCheck(const EntryCheck& check, const Expected& expected)
{
    EXPECT_EQ(check.verdict, expected.verdict);
    if (*expected.messageStart) {
        // Only the start is compared, so a table entry may leave out the rest of a longer message.
        // The texts contain µ, hence UTF-8 here and Latin-1 for the plain digits of the drive
        // value.
        EXPECT_TRUE(check.message.startsWith(QString::fromUtf8(expected.messageStart)))
            << check.message.toStdString();
    }
    // An empty messageStart demands that there is no message; without this line a silent refusal
    // and one with a message would both pass.
    EXPECT_EQ(check.message.isEmpty(), *expected.messageStart == 0);
    if (expected.editorText) {
        EXPECT_EQ(check.editorText, QString::fromUtf8(expected.editorText));
    }
    if (expected.driveValue) {
        ASSERT_TRUE(check.driveValue.has_value());
        EXPECT_EQ(*check.driveValue, QString::fromLatin1(expected.driveValue));
    } else {
        // A null is a demand too: the check must not offer a drive value, or a refused entry could
        // still reach the drive.
        EXPECT_FALSE(check.driveValue.has_value());
    }
}

TEST(TraceEntryCheck, TriggerGridEntries)
{
    struct Case
    {
        int row;
        const char* text;
        const char* source;
        Expected expected;
    };
    const char* multiples =
        "The Sampling Time using multiples of 125[µs].\nClicking the OK button will set the "
        "Sampling Time to 250[µs].";
    const char* minimum =
        "The Sampling Time is not in the setting range(minimum value).\n Clicking the OK button "
        "will set the Sampling Time to the minimum 250[µs].";
    const char* maximum = "The Sampling Time is not in the setting range(maximum value)";
    const char* notNumerical = trace::kNotNumericalMessage;
    const char* preTrigger = trace::kPreTriggerLimitMessage;
    // The drive value is not the typed text but its decimal count. For the sampling time that is
    // multiples of 125 µs: 300 / 125 is cut to 2, so 250 is offered, and 8191875 / 125 = 65535 is
    // the largest 16-bit number. For the pre-trigger it is samples out of 1000, so 99 % becomes
    // 990. The source matters for the level row only: "2" is a good level with source 10 but not
    // with the I/O source 11. 99999999999 does not fit 32 bits and is treated as not numerical.
    const Case cases[] = {
        // sampling time (us): rounded down to a multiple of 125, kept within 250 .. 8191875
        {trace::SamplingTimeRow, "300", "01", {Verdict::AskToCorrect, multiples, "250", "2"}},
        {trace::SamplingTimeRow, "375", "01", {Verdict::Accept, "", "375", "3"}},
        {trace::SamplingTimeRow, "0", "01", {Verdict::AskToCorrect, minimum, "250", "2"}},
        {trace::SamplingTimeRow, "-300", "01", {Verdict::AskToCorrect, minimum, "250", "2"}},
        {trace::SamplingTimeRow, "8191875", "01", {Verdict::Accept, "", "8191875", "65535"}},
        {trace::SamplingTimeRow, "8191900", "01", {Verdict::AskToCorrect, maximum, "8191875", "65535"}},
        {trace::SamplingTimeRow, "12345678", "01", {Verdict::AskToCorrect, maximum, "8191875", "65535"}},
        {trace::SamplingTimeRow, "25O", "01", {Verdict::Refuse, notNumerical, nullptr, nullptr}},
        // pre-trigger (%): 0 to 99; a refusal leaves the drive value alone
        {trace::PreTriggerRow, "10", "01", {Verdict::Accept, "", "10", "100"}},
        {trace::PreTriggerRow, "0", "01", {Verdict::Accept, "", "0", "0"}},
        {trace::PreTriggerRow, "99", "01", {Verdict::Accept, "", "99", "990"}},
        {trace::PreTriggerRow, "150", "01", {Verdict::Refuse, preTrigger, nullptr, nullptr}},
        {trace::PreTriggerRow, "-1", "01", {Verdict::Refuse, preTrigger, nullptr, nullptr}},
        {trace::PreTriggerRow,
         "0050",
         "01",
         {Verdict::Refuse, preTrigger, nullptr, nullptr}}, // counts as 100
        {trace::PreTriggerRow, "ten", "01", {Verdict::Refuse, notNumerical, nullptr, nullptr}},
        // level: a whole number; an I/O source only "0" (I/O 1) or "1" (I/O 2), refused silently
        {trace::TriggerLevelRow, "-250", "01", {Verdict::Accept, "", "-250", "-250"}},
        {trace::TriggerLevelRow, "2", "10", {Verdict::Accept, "", "2", "2"}},
        {trace::TriggerLevelRow, "1", "11", {Verdict::Accept, "", "1", "1"}},
        {trace::TriggerLevelRow, "2", "11", {Verdict::Refuse, "", nullptr, nullptr}},
        {trace::TriggerLevelRow, "1.5", "01", {Verdict::Refuse, notNumerical, nullptr, nullptr}},
        {trace::TriggerLevelRow, "99999999999", "01", {Verdict::Refuse, notNumerical, nullptr, nullptr}},
        // rows chosen from lists pass unchecked
        {trace::TriggerSlopeRow, "Rising edge", "01", {Verdict::Accept, "", "Rising edge", nullptr}},
    };
    for (const Case& c : cases) {
        // Row, text and source together name the case, since the same text occurs in several rows.
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text + " source " + c.source);
        expectCheck(
            trace::CheckTriggerEntry(c.row, QString::fromLatin1(c.text), QString::fromLatin1(c.source)),
            c.expected);
    }
}

TEST(TraceEntryCheck, GraphGridScales)
{
    struct Case
    {
        int row;
        const char* text;
        Expected expected;
    };
    const char* invalid = trace::kInvalidNumberMessage;
    const char* minimum = trace::kTimeScaleBelowMessage;
    const char* maximum = trace::kTimeScaleAboveMessage;
    // A channel or I/O scale is a whole number from 1 to 214748364. Ten times that is 2147483640,
    // which still fits a signed 32-bit integer, while ten times 214748365 does not. A sign or a
    // decimal point is an invalid number there, whereas 0 is well formed and gets the range
    // message. The time axis also takes fractions; outside its limits it offers the nearest one,
    // written with three decimals. An accepted text comes back as typed, leading blanks included.
    const Case cases[] = {
        {trace::Channel1Row, "100", {Verdict::Accept, "", "100", nullptr}},
        {trace::Io2Row, "  25", {Verdict::Accept, "", "  25", nullptr}},
        {trace::Channel2Row, "-5", {Verdict::Refuse, invalid, nullptr, nullptr}},
        {trace::Channel1Row, "2.5", {Verdict::Refuse, invalid, nullptr, nullptr}},
        {trace::Channel1Row, "0", {Verdict::Refuse, trace::kScaleRangeMessage, nullptr, nullptr}},
        {trace::Io1Row, " 0", {Verdict::Refuse, trace::kScaleRangeMessage, nullptr, nullptr}},
        {trace::Io2Row, "214748364", {Verdict::Accept, "", "214748364", nullptr}},
        {trace::Channel2Row, "214748365", {Verdict::Refuse, trace::kScaleRangeMessage, nullptr, nullptr}},
        {trace::TimeAxisRow, "25", {Verdict::Accept, "", "25", nullptr}},
        {trace::TimeAxisRow, "0.25", {Verdict::Accept, "", "0.25", nullptr}},
        {trace::TimeAxisRow, "0.1", {Verdict::AskToCorrect, minimum, "0.250", nullptr}},
        {trace::TimeAxisRow, "819187.6", {Verdict::AskToCorrect, maximum, "819187.500", nullptr}},
        {trace::TimeAxisRow, "1234567", {Verdict::AskToCorrect, maximum, "819187.500", nullptr}},
        {trace::TimeAxisRow, " -1", {Verdict::Refuse, invalid, nullptr, nullptr}},
        {trace::TimeAxisRow, "1.2.3", {Verdict::Refuse, invalid, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
        // The scales concern only the drawing, so none of the rows carries a drive value.
        expectCheck(trace::CheckGraphScaleEntry(c.row, QString::fromLatin1(c.text)), c.expected);
    }
}

} // namespace
