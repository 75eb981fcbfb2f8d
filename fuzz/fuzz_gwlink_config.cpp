// Configuration strings: the input is configuration, group, key and value separated by NUL bytes.
// A value that was set reads back, and the text stays a valid configuration within its limit.
#include "gwlink/ConfigString.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gwlink;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    QByteArray text = parts.value(0);
    const QByteArray group = parts.value(1, "NET");
    const QByteArray key = parts.value(2, "TMO");
    const QByteArray value = parts.value(3, "1000");

    (void)config::validate(text);
    QByteArray found;
    (void)config::value(text, group, key, &found);
    if (!gwlFailed(config::setValue(text, group, key, value))) {
        if (gwlFailed(config::validate(text)) || gwlFailed(config::value(text, group, key, &found)) ||
            found != value)
            std::abort();
    }
    return 0;
}
