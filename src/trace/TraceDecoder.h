#pragma once

#include "trace/TraceSample.h"

#include <QString>

#include <optional>
#include <vector>

namespace trace {

// What decoding needs besides the two uploaded blocks.
struct DecodeParameters
{
    int samplingMultiple = 2; // sampling time / 125 us
    int io1Scale = 100;       // the level an I/O trace shows while its signal is on
    int io2Scale = 100;
    int triggerAddress = 0;    // buffer index at which the trigger fell (register 5006)
    int preTriggerSamples = 0; // samples recorded before the trigger (register 5003)
};

struct DecodedTrace
{
    std::vector<TraceSample> raw;     // drive-buffer order
    std::vector<TraceSample> ordered; // time order: the oldest pre-trigger sample first
    TraceExtremes extremes;           // of this trace only
    bool io1SeenOff = false;          // an I/O signal that was off at least once puts its origin back to 0
    bool io2SeenOff = false;
};

// One word of a sample buffer: bit 15 is the I/O signal, bits 0 to 14 the channel value as a
// signed 15-bit number.
struct TraceWord
{
    int value = 0;
    bool ioOn = false;
};

TraceWord DecodeTraceWord(quint16 word);

inline constexpr char kDamagedTraceMessage[] =
    "The trace data from the drive are incomplete or damaged.\nThe previous trace is kept.";

// The sample words of a block-read reply: "W", node, mode "2", the address, the word count and
// the checksum (13 characters), then four hexadecimal digits a word; a closing CR is allowed.
// Nothing unless the reply has that form and carries exactly the word count it announces (at least
// one word).
std::optional<std::vector<quint16>> BlockReplyWords(const QString& reply);

// The index of the buffer's oldest sample: the trigger address less the pre-trigger samples,
// wrapped into the buffer, so that reordering never leaves the samples.
int OldestSampleIndex(int triggerAddress, int preTriggerSamples, int sampleCount);

// Decodes the replies of the channel 1 and channel 2 block reads into samples and puts them into
// time order around the trigger. Nothing (kDamagedTraceMessage is the caller's to show) when either
// reply is not a complete block or the two differ in length.
std::optional<DecodedTrace> DecodeTraceBlocks(const QString& block1, const QString& block2,
                                              const DecodeParameters& parameters);

} // namespace trace
