// Translation dictionaries.
#include "controls/Dictionary.h"

#include <cstddef>
#include <cstdint>

// Parses the input as a dictionary and, only when that succeeds, looks up one text; both results
// are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dictionary dictionary;
    QString error;
    if (dictionary.parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error))
        (void)dictionary.lookup(QStringLiteral("File"));
    return 0;
}
