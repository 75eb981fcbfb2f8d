/*
 * Checks how a trace setup is turned into the hexadecimal data words sent to the drive. Each test
 * fills a TraceSetup with code texts and numbers and compares the encoded text digit by digit.
 * Register words take four digits, while the command 93 tail packs several fields into twelve. The
 * trigger level is the one encoding here that can be refused, so it comes back as an optional and
 * depends on the channel factors as well as the setup.
 */
#include "trace/TraceSetup.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using trace::TraceSetup;

namespace {

TEST(TraceSetupRegisters, DataWordsOfTheSetupWrites)
{
    TraceSetup setup;
    setup.io1Code = QStringLiteral("00A3");
    setup.io2Code = QStringLiteral("01B7");
    setup.samplingMultiple = 65535;
    setup.preTriggerSamples = 990;
    // The selector keeps the last two digits of the I/O code and appends a fixed number, 05 for
    // I/O-1 and 06 for I/O-2: "00A3" gives A3 05. The first two digits do not appear in the word.
    EXPECT_EQ(trace::Io1SelectorData(setup), QStringLiteral("A305"));
    EXPECT_EQ(trace::Io2SelectorData(setup), QStringLiteral("B706"));
    // 65535 is the largest multiple that fits four hexadecimal digits. The pre-trigger count is
    // plain binary too: 990 = 3 * 256 + 222, which is 03DE.
    EXPECT_EQ(trace::SamplingMultipleData(setup), QStringLiteral("FFFF"));
    EXPECT_EQ(trace::PreTriggerData(setup), QStringLiteral("03DE"));
}

TEST(TraceSetupRegisters, TriggerModeIsSlopeAboveSource)
{
    struct Case
    {
        const char* slope;
        const char* source;
        const char* data;
    };
    // The slope's two bits stand above the source's two: slope 01 and source 10 make binary 0110,
    // so 0006. Swapping the two codes gives 1001, so 0009, which shows an exchange of the fields.
    const Case cases[] = {
        {"01", "10", "0006"},
        {"10", "01", "0009"},
        {"00", "11", "0003"},
        {"11", "11", "000F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slope) + c.source);
        TraceSetup setup;
        setup.slopeCode = QString::fromLatin1(c.slope);
        setup.sourceCode = QString::fromLatin1(c.source);
        EXPECT_EQ(trace::TriggerModeData(setup), QString::fromLatin1(c.data));
    }
}

TEST(TraceSetupRegisters, Command93TailNamesVariablesSignalsAndMultiple)
{
    TraceSetup setup;
    setup.variable1Code = QStringLiteral("0003");
    setup.variable2Code = QStringLiteral("0005");
    setup.io1Code = QStringLiteral("01A0");
    setup.io2Code = QStringLiteral("00A1");
    setup.samplingMultiple = 10;
    // The tail reads 03 05 01 00 000A: the last two digits of each variable code, the first two of
    // each I/O code, then the multiple in four digits. The selector words use the other half of
    // the I/O codes.
    EXPECT_EQ(trace::Command93Tail(setup), QStringLiteral("03050100000A"));
}

TEST(TraceSetupLevel, LevelInDriveCountsWithinTheChannelRange)
{
    struct Case
    {
        const char* source;
        const char* level;
        double factor1;
        double factor2;
        const char* data; // null: refused
    };
    // The level is divided by the factor of the source's channel, then rounded and range-checked:
    // 100 / 0.5 = 200 = 00C8 and 100 / 4 = 25 = 0019. The accepted range is -16384 to 16383,
    // tested on both sides of each end.
    const Case cases[] = {
        {"01", "100", 0.5, 1.0, "00C8"},     // divided by the channel-1 factor
        {"01", "-100", 1.0, 1.0, "FF9C"},    // 16-bit two's complement
        {"10", "100", 0.5, 4.0, "0019"},     // channel 2 takes its own factor
        {"11", "1", 0.5, 0.5, "0001"},       // an I/O source takes the level as it is
        {"01", "2.5", 1.0, 1.0, "0002"},     // rounded half to even, as "%.0f"
        {"01", "16383", 1.0, 1.0, "3FFF"},   // the channel's largest value
        {"01", "-16384", 1.0, 1.0, "C000"},  // and its smallest
        {"01", "16384", 1.0, 1.0, nullptr},  // beyond what the channel records
        {"01", "40000", 1.0, 1.0, nullptr},  // would have become the negative level 9C40
        {"01", "-16385", 1.0, 1.0, nullptr}, //
        {"01", "100", 0.0, 1.0, nullptr},    // no factor to divide by
        {"01", "abc", 1.0, 1.0, nullptr},    //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.level);
        TraceSetup setup;
        setup.sourceCode = QString::fromLatin1(c.source);
        setup.levelText = QString::fromLatin1(c.level);
        const std::optional<QString> data = trace::TriggerLevelData(setup, c.factor1, c.factor2);
        if (c.data) {
            // An empty optional must not be dereferenced, so this check ends the test before the
            // next line reads the value.
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(*data, QString::fromLatin1(c.data));
        } else {
            EXPECT_FALSE(data.has_value());
        }
    }
}

} // namespace
