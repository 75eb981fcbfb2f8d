// Decoding one uploaded trace: the two block-read replies of 1000 words each, decoded into samples
// and put into time order around the trigger.
#include "trace/TraceDecoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

QString blockReply(const char* address, int phase)
{
    QString reply = QStringLiteral("W12") + QString::fromLatin1(address) + QStringLiteral("03E85A");
    for (int i = 0; i < trace::kTraceBufferSamples; ++i) {
        // One period is 250 samples, so a block holds four; the peak of 12000 stays within the
        // signed 15-bit range of -16384 to 16383.
        const int counts = int(std::lround(12000 * std::sin(2 * std::numbers::pi * (i + phase) / 250.0)));
        // The mask leaves the sign in bit 14: -12000 becomes 5120 in hexadecimal, and D120 where
        // the square wave sets bit 15.
        const int word = (counts & 0x7FFF) | (i % 50 < 25 ? 0x8000 : 0);
        reply += QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
    }
    return reply;
}

void DecodeTwoBlocksOfThousandSamples(benchmark::State& state)
{
    const QString block1 = blockReply("3000", 0);
    const QString block2 = blockReply("3800", 60);
    trace::DecodeParameters parameters;
    parameters.triggerAddress = 50;
    parameters.preTriggerSamples = 100;
    for (auto _ : state) {
        std::optional<trace::DecodedTrace> decoded = trace::DecodeTraceBlocks(block1, block2, parameters);
        // Nothing else uses the result, so without this the compiler could drop work that is meant
        // to be timed.
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * 2 * trace::kTraceBufferSamples);
}
BENCHMARK(DecodeTwoBlocksOfThousandSamples);

} // namespace
