// The drive's reply to the watch's variables request, and the request in flight it answers. The first
// byte is the number of values the request asked for; the rest is the reply's text from its count on.
#include "program/WatchValues.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int expected = data[0] % 8;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<QList<qint32>> values = program::DecodeWatchReply(text, expected);
    if (values && values->size() != expected)
        std::abort();
    if (values) {
        for (const qint32 value : *values) {
            for (const auto base :
                 {program::DisplayBase::Dec, program::DisplayBase::Hex, program::DisplayBase::Bin})
                (void)program::FormatWatchValue(value, base);
        }
    }
    // The same text read as a request: what it asks for is a prefix of what follows its code.
    const QString asked = program::RequestedWatch(text);
    if (!asked.isEmpty() && !text.mid(7).startsWith(asked))
        std::abort();
    return 0;
}
