// Chart files: reading, the I/O levels and extremes of what was read, and writing it back.
#include "trace/ChartFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    trace::ChartFileReadResult result = trace::ReadChartFile(path);
    if (!result.content) {
        if (result.error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    trace::ChartFileContent& content = *result.content;
    if (content.samples.size() > size_t(trace::kTraceBufferSamples))
        std::abort();
    trace::AssignIoLevels(content.samples, content.originIo1, content.originIo2, 100, 1000);
    (void)trace::ExtremesOf(content.samples);
    const QString copy = folder.filePath(QStringLiteral("copy.dat"));
    if (trace::WriteChartFile(copy, content)) {
        const trace::ChartFileReadResult again = trace::ReadChartFile(copy);
        if (!again.content || again.content->factors != content.factors)
            std::abort(); // what was read writes back readable, factors unchanged
    }
    return 0;
}
