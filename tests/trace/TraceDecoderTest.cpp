/*
 * Checks how two block replies, one per channel, become a trace in time order. Each word is split
 * into a value and an I/O state, and the drive's ring buffer is then turned so that its oldest
 * sample comes first. Around that, the tests cover the index arithmetic for odd trigger addresses,
 * the refusal of damaged replies, and the shifting of a decoded I/O trace.
 */
#include "trace/TraceDecoder.h"

#include "TraceTestData.h"

#include <gtest/gtest.h>

using trace::DecodeParameters;
using tracetest::BlockReply;
using tracetest::KnownRecording;

namespace {

TEST(TraceDecoder, SampleWords)
{
    struct Case
    {
        quint16 word;
        int value;
        bool ioOn;
    };
    // Bit 15 is the I/O state and the lower 15 bits are a two's complement value: 0xC001 has the
    // bit set, and 0x4001 less 0x8000 is -16383.
    const Case cases[] = {
        {0x8005, 5, true},      {0x7FFF, -1, false}, {0x4000, -16384, false},
        {0x3FFF, 16383, false}, {0x0000, 0, false},  {0xC001, -16383, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const trace::TraceWord word = trace::DecodeTraceWord(c.word);
        EXPECT_EQ(word.value, c.value);
        EXPECT_EQ(word.ioOn, c.ioOn);
    }
}

TEST(TraceDecoder, KnownWaveformInTimeOrderAroundTheTrigger)
{
    DecodeParameters parameters;
    parameters.samplingMultiple = 2;
    parameters.io1Scale = 500;
    parameters.io2Scale = 1000;
    parameters.triggerAddress = 50;
    parameters.preTriggerSamples = 100;
    const auto [block1, block2] = KnownRecording::Blocks(950);

    const std::optional<trace::DecodedTrace> trace = trace::DecodeTraceBlocks(block1, block2, parameters);
    ASSERT_TRUE(trace.has_value());
    ASSERT_EQ(trace->ordered.size(), size_t(KnownRecording::kSamples));
    ASSERT_EQ(trace->raw.size(), size_t(KnownRecording::kSamples));
    for (int k = 0; k < KnownRecording::kSamples; ++k) {
        SCOPED_TRACE(k);
        const trace::TraceSample& sample = trace->ordered[size_t(k)];
        // A multiple of 2 makes 2 * 125 µs = 0.25 ms, and the first sample counts as one full
        // step, so 1000 samples end at 250 ms.
        EXPECT_DOUBLE_EQ(sample.timeMs, 0.25 * (k + 1));
        // The samples are whole drive units, so they may miss the waveform by up to one unit,
        // which is one factor.
        EXPECT_NEAR(sample.channel1 * KnownRecording::kFactor1, KnownRecording::channel1(k),
                    KnownRecording::kFactor1);
        EXPECT_NEAR(sample.channel2 * KnownRecording::kFactor2, KnownRecording::channel2(k),
                    KnownRecording::kFactor2);
        EXPECT_EQ(sample.io1Level, KnownRecording::io1(k) ? 500 : 0);
        EXPECT_EQ(sample.io2Level, KnownRecording::io2(k) ? 1000 : 0);
        // Without a shift the trace starts from 0, so position and level are the same.
        EXPECT_EQ(sample.io1, sample.io1Level);
    }
    // The trigger is the 101st sample in time order, raw sample 50; the first is raw sample 950.
    EXPECT_EQ(trace->ordered[100].channel1, trace->raw[50].channel1);
    // Index 0 is raw sample (50 - 100) mod 1000 = 950, and 100 steps on the buffer has wrapped to
    // 50.
    EXPECT_EQ(trace->ordered[0].channel2, trace->raw[950].channel2);
    EXPECT_EQ(trace->ordered[99].io1Level, 0);
    EXPECT_EQ(trace->ordered[100].io1Level, 500);
    EXPECT_TRUE(trace->io1SeenOff);
    EXPECT_TRUE(trace->io2SeenOff);
    EXPECT_DOUBLE_EQ(trace->extremes.minTime, 0.25);
    EXPECT_DOUBLE_EQ(trace->extremes.maxTime, 250.0);
    // The largest value is that of the last sample, divided by the channel factor to get back to
    // drive units.
    EXPECT_DOUBLE_EQ(trace->extremes.maxChannel2, std::lround(KnownRecording::channel2(999) / 0.5));
}

TEST(TraceDecoder, OldestSampleStaysInsideTheBuffer)
{
    struct Case
    {
        int trigger;
        int preTrigger;
        int count;
        int oldest;
    };
    // The result is (trigger - preTrigger) mod count, brought into 0 .. count - 1 even when the
    // difference is negative: 10 - 2500 = -2490, and three turns of 1000 make it 510. A count of 0
    // gives 0 instead of a division.
    const Case cases[] = {
        {50, 100, 1000, 950},
        {500, 100, 1000, 400},
        {0, 0, 1000, 0},
        {999, 0, 1000, 999},
        {1500, 100, 1000, 400}, // a trigger address beyond the buffer wraps like the
                                // buffer
        {10, 2500, 1000, 510},  // more pre-trigger samples than the buffer holds
        {5, 3, 4, 2},           // a short upload
        {7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trigger) + "/" + std::to_string(c.preTrigger) + "/" +
                     std::to_string(c.count));
        EXPECT_EQ(trace::OldestSampleIndex(c.trigger, c.preTrigger, c.count), c.oldest);
    }
}

TEST(TraceDecoder, ATriggerOutsideTheBufferReordersWithoutLeavingIt)
{
    DecodeParameters parameters;
    // The largest 16-bit address, far beyond the three samples uploaded.
    parameters.triggerAddress = 65535;
    parameters.preTriggerSamples = 990;
    const std::vector<quint16> words = {1, 2, 3};
    const std::optional<trace::DecodedTrace> trace =
        trace::DecodeTraceBlocks(BlockReply("3000", words), BlockReply("3800", words), parameters);
    ASSERT_TRUE(trace.has_value());
    ASSERT_EQ(trace->ordered.size(), 3u);
    EXPECT_EQ(trace->ordered[0].channel1, 1.0); // (65535 - 990) mod 3 = 0
    EXPECT_EQ(trace->ordered[2].channel1, 3.0);
}

TEST(TraceDecoder, DamagedBlocksDecodeNothing)
{
    const std::vector<quint16> words = {0x8005, 0x7FFF, 0x4000};
    const QString good = BlockReply("3000", words);
    struct Case
    {
        const char* name;
        QString block1;
        QString block2;
    };
    // The first four cases spoil both blocks alike. Their lengths still agree, so the refusal has
    // to come from checking a block by itself and not from comparing the channels.
    const Case cases[] = {
        {"header only", good.left(13), good.left(13)},
        {"shorter than announced", good.chopped(4), good.chopped(4)},
        {"part of a word", good.chopped(1), good.chopped(1)},
        {"longer than announced", good + QStringLiteral("0000"), good + QStringLiteral("0000")},
        {"not hexadecimal", QString(good).replace(15, 1, QLatin1Char('X')), good},
        {"channels differ in length", good, BlockReply("3800", {1, 2})},
        {"not a block read", QString(good).replace(2, 1, QLatin1Char('0')), good},
        {"an error reply", QStringLiteral("W15300000003A"), good},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(trace::DecodeTraceBlocks(c.block1, c.block2, DecodeParameters()).has_value());
    }
    // A carriage return left at the end is not counted as data.
    EXPECT_TRUE(trace::DecodeTraceBlocks(good + QLatin1Char('\r'), good, DecodeParameters()).has_value());
}

TEST(TraceSample, ShiftingAnIoTraceKeepsItsLevels)
{
    std::vector<trace::TraceSample> samples(2);
    samples[0].io1 = 100;
    samples[0].io1Level = 100;
    samples[1].io1 = 0;
    samples[1].io1Level = 0;
    // The origin moves by steps * scale and the level is added on top: 2 * 100 puts the off sample
    // at 200 and the on sample at 300.
    trace::ShiftIoTrace(samples, trace::IoTrace::First, 2, 100); // two steps up
    EXPECT_EQ(samples[0].io1, 300);
    EXPECT_EQ(samples[1].io1, 200);
    // With 0 steps the origin stays at 200. The on sample drops to 200 + 50, while the off sample,
    // whose level is 0, does not move.
    trace::ShiftIoTrace(samples, trace::IoTrace::First, 0, 50); // a new scale only
    EXPECT_EQ(samples[0].io1, 250);
    EXPECT_EQ(samples[0].io1Level, 50);
    EXPECT_EQ(samples[1].io1, 200);
    EXPECT_EQ(samples[1].io1Level, 0);
    EXPECT_EQ(samples[0].io2, 0); // the other trace stays
}

} // namespace
