// Chart files, CSV exports and bitmap exports written while the writer is killed: the file is always
// one whole version.
#include "controls/Chart2D.h"
#include "support/KilledWriter.h"
#include "trace/ChartFile.h"
#include "trace/TraceCsvExport.h"

#include <gtest/gtest.h>

namespace {

// A full recording; the versions differ in their values.
std::vector<trace::TraceSample> Samples(int version)
{
    std::vector<trace::TraceSample> samples(trace::kTraceBufferSamples);
    for (size_t k = 0; k < samples.size(); ++k) {
        samples[k].timeMs = double(k) * 0.25;
        // The version shifts the channel-1 pattern by 101 counts: sample 0 is -15000 in version 0
        // and 101 - 15000 = -14899 in version 1. The remainder keeps the values between -15000 and
        // 14999.
        samples[k].channel1 = double(int(k * 13 + size_t(version) * 101) % 30000 - 15000);
        samples[k].channel2 = double(int(k * 7) % 20000 - 10000) * (version ? -1 : 1);
        samples[k].io1Level = k % 3 == 0 ? 1 : 0;
    }
    return samples;
}

// GoogleTest skips DISABLED_ tests unless told to run them, so the writers stay out of an ordinary
// run. The crash tests below select them by full name.
TEST(TraceFileWriter, DISABLED_ChartFile)
{
    killed_writer::RunWriter([](const QString& path, int version) {
        trace::ChartFileContent content;
        content.samples = Samples(version);
        content.captionLabel = QStringLiteral("Version %1").arg(version);
        return trace::WriteChartFile(path, content);
    });
}

TEST(TraceFileWriter, DISABLED_Csv)
{
    killed_writer::RunWriter([](const QString& path, int version) {
        trace::CsvExportTitles titles;
        titles.time = QStringLiteral("Time [ms]");
        titles.channel1 = QStringLiteral("Speed");
        titles.channel2 = QStringLiteral("Torque");
        return trace::WriteTraceCsv(path, trace::TraceCsvText(titles, Samples(version), 0.5, 2.0));
    });
}

TEST(TraceFileWriter, DISABLED_Bitmap)
{
    // One chart, captured by reference, serves all the writes of this run. Its size is set before
    // each export and is what tells the versions apart: 800 x 600 for version 0, 640 x 480
    // otherwise.
    CChart2D chart;
    killed_writer::RunWriter([&chart](const QString& path, int version) {
        chart.resize(version ? QSize(640, 480) : QSize(800, 600));
        return chart.Method20(path, 1);
    });
}

// Pairs a writer with the file it is to produce. The writer is given as text, "suite.test", so
// renaming a TEST above means changing the string too; the compiler cannot notice a mismatch.
struct WriterCase
{
    const char* writerTest;
    const char* fileName;
};

class TraceFileCrash : public ::testing::TestWithParam<WriterCase>
{};

TEST_P(TraceFileCrash, KilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInCi);
}

// The same check with the larger kill count. It has to be asked for explicitly, which keeps the
// ordinary run short.
TEST_P(TraceFileCrash, DISABLED_HundredKilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInLongRun);
}

INSTANTIATE_TEST_SUITE_P(Files, TraceFileCrash,
                         ::testing::Values(WriterCase{"TraceFileWriter.DISABLED_ChartFile", "trace.dat"},
                                           WriterCase{"TraceFileWriter.DISABLED_Csv", "trace.csv"},
                                           WriterCase{"TraceFileWriter.DISABLED_Bitmap", "trace.bmp"}));

} // namespace
