/*
 * Checks the text built from trace samples for a CSV file, and the writing of such a text to disk.
 */
#include "trace/TraceCsvExport.h"

#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

trace::CsvExportTitles titles(const char* unit1, const char* unit2)
{
    return {"Time[ms]", "Motor Speed", unit1, "Position Error", unit2, "I/O-1", "Input A", "I/O-2", "Ready"};
}

TEST(TraceCsvExport, HeaderAndIoColumns)
{
    std::vector<trace::TraceSample> samples(2);
    // The last four values are both I/O positions, then both levels. The columns follow the
    // levels: in the second sample I/O-1 sits at 1500 but its level is 0, so it is written as
    // 0.00.
    samples[0] = {0.25, 100, -3, 500, 0, 500, 0};   // I/O-1 on at a scale of 500
    samples[1] = {0.5, -7, 4, 1500, 1000, 0, 1000}; // I/O-1 off above its origin, I/O-2 on
    struct Case
    {
        const char* name;
        trace::CsvExportTitles titles;
        double factor1;
        double factor2;
        const char* text;
    };
    // Factors apply to the channels only: 100 * 0.22887 gives 22.89 and -3 * 0.5 gives -1.50,
    // while I/O stays 0 or 1. A unit is appended to its channel's title.
    const Case cases[] = {
        {"user units", titles("", ""), 1.0, 1.0,
         "Time[ms],Motor Speed,Position Error,I/O-1-Input A,I/O-2-Ready\n"
         "0.25,100.00,-3.00,1.00,0.00\n"
         "0.50,-7.00,4.00,0.00,1.00\n"},
        {"drive units", titles("[Enc/ms]", "[Enc]"), 0.2288748512313467, 0.5,
         "Time[ms],Motor Speed[Enc/ms],Position Error[Enc],I/O-1-Input A,I/O-2-Ready\n"
         "0.25,22.89,-1.50,1.00,0.00\n"
         "0.50,-1.60,2.00,0.00,1.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trace::TraceCsvText(c.titles, samples, c.factor1, c.factor2), QString::fromLatin1(c.text));
    }
}

TEST(TraceCsvExport, WritesTheFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trace.CSV"));
    ASSERT_TRUE(trace::WriteTraceCsv(path, QStringLiteral("a,b\n1,2\n")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a,b\n1,2\n"));
    // A missing folder is not created; the call reports failure.
    EXPECT_FALSE(
        trace::WriteTraceCsv(folder.filePath(QStringLiteral("missing/trace.CSV")), QStringLiteral("x")));
}

} // namespace
