/*
 * Turns two hexadecimal block replies into trace samples. Each reply is checked and split into
 * words, the words at equal positions form one sample, and the samples are kept both in buffer
 * order and rotated into time order. While samples are built, the trace also collects its extremes
 * and whether each I/O signal was ever off.
 */
#include "trace/TraceDecoder.h"

#include "trace/HexDigits.h"
#include "trace/TraceSetup.h"

namespace trace {

namespace {

constexpr qsizetype kBlockHeaderLength = 13;
constexpr qsizetype kWordDigits = 4;
constexpr quint16 kIoBit = 0x8000;
constexpr int kValueSignBit = 0x4000;
constexpr int kValueMask = 0x7FFF;

TraceSample sampleOf(int index, quint16 word1, quint16 word2, const DecodeParameters& parameters,
                     DecodedTrace& trace)
{
    const TraceWord first = DecodeTraceWord(word1);
    const TraceWord second = DecodeTraceWord(word2);
    trace.io1SeenOff = trace.io1SeenOff || !first.ioOn;
    trace.io2SeenOff = trace.io2SeenOff || !second.ioOn;
    TraceSample sample;
    // Times start at one period, not at zero.
    sample.timeMs = SamplingPeriodMs(parameters.samplingMultiple) * (index + 1);
    sample.channel1 = first.value;
    sample.channel2 = second.value;
    sample.io1Level = first.ioOn ? parameters.io1Scale : 0;
    sample.io2Level = second.ioOn ? parameters.io2Scale : 0;
    // The drawn I/O value equals the level here, which puts the origin of a fresh trace at 0.
    sample.io1 = sample.io1Level;
    sample.io2 = sample.io2Level;
    return sample;
}

} // namespace

TraceWord DecodeTraceWord(quint16 word)
{
    int value = word & kValueMask;
    // Bit 14 is the sign, so subtracting 0x8000 extends it: 0x7FFF gives -1, 0x4000 gives -16384,
    // and 0x3FFF stays 16383.
    if (value & kValueSignBit)
        value -= kValueMask + 1;
    return {value, (word & kIoBit) != 0};
}

std::optional<std::vector<quint16>> BlockReplyWords(const QString& reply)
{
    QStringView text(reply);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    // The length test must come first, as it makes at(2) valid; it also rejects a bare header, so
    // a returned vector has at least one word.
    if (text.size() <= kBlockHeaderLength || !text.startsWith(QLatin1Char('W')) ||
        text.at(2) != QLatin1Char('2'))
        return std::nullopt;
    const std::optional<quint32> announced = HexDigitsValue(text.mid(7, 4));
    const QStringView words = text.mid(kBlockHeaderLength);
    if (!announced || words.size() != qsizetype(*announced) * kWordDigits)
        return std::nullopt;
    std::vector<quint16> values;
    values.reserve(size_t(*announced));
    for (qsizetype at = 0; at < words.size(); at += kWordDigits) {
        const std::optional<quint32> word = HexDigitsValue(words.mid(at, kWordDigits));
        if (!word)
            return std::nullopt;
        values.push_back(quint16(*word));
    }
    return values;
}

int OldestSampleIndex(int triggerAddress, int preTriggerSamples, int sampleCount)
{
    if (sampleCount <= 0)
        return 0;
    // The remainder keeps the sign of the dividend: trigger 10 less 30 samples in a buffer of 100
    // gives -20, which wraps to 80. The 64-bit subtraction cannot overflow.
    const qint64 start = (qint64(triggerAddress) - preTriggerSamples) % sampleCount;
    return int(start < 0 ? start + sampleCount : start);
}

std::optional<DecodedTrace> DecodeTraceBlocks(const QString& block1, const QString& block2,
                                              const DecodeParameters& parameters)
{
    const std::optional<std::vector<quint16>> words1 = BlockReplyWords(block1);
    const std::optional<std::vector<quint16>> words2 = BlockReplyWords(block2);
    if (!words1 || !words2 || words1->size() != words2->size())
        return std::nullopt;

    DecodedTrace trace;
    const int count = int(words1->size());
    trace.raw.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        trace.raw.push_back(sampleOf(i, (*words1)[size_t(i)], (*words2)[size_t(i)], parameters, trace));
        // Extremes taken in buffer order hold for the ordered samples too, since reordering
        // reassigns the same set of times.
        trace.extremes.include(trace.raw.back());
    }

    trace.ordered.reserve(size_t(count));
    int source = OldestSampleIndex(parameters.triggerAddress, parameters.preTriggerSamples, count);
    const double period = SamplingPeriodMs(parameters.samplingMultiple);
    for (int k = 0; k < count; ++k) {
        TraceSample sample = trace.raw[size_t(source)];
        // The copied time belongs to the buffer position, so it is replaced by the time of the new
        // position.
        sample.timeMs = period * (k + 1);
        trace.ordered.push_back(sample);
        source = source + 1 == count ? 0 : source + 1;
    }
    return trace;
}

} // namespace trace
