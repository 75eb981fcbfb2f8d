// The uploaded sample buffers: the two block-read replies (separated by a line feed) decoded and put
// into time order around a trigger address and pre-trigger count taken from the first line.
#include "trace/TraceDecoder.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return 0;
    const QStringList numbers = lines.at(0).split(QLatin1Char(' '));
    trace::DecodeParameters parameters;
    parameters.triggerAddress = numbers.value(0).toInt();
    parameters.preTriggerSamples = numbers.value(1).toInt();
    parameters.samplingMultiple = numbers.value(2, QStringLiteral("2")).toInt();
    const std::optional<trace::DecodedTrace> trace =
        trace::DecodeTraceBlocks(lines.at(1), lines.at(2), parameters);
    if (trace && (trace->raw.size() != trace->ordered.size() || trace->raw.empty()))
        std::abort();
    (void)trace::BlockReplyWords(lines.at(1));
    return 0;
}
