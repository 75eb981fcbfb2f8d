// Analysis files and their CSV exports written while the writer is killed: the file is always one whole
// version.
#include "support/KilledWriter.h"
#include "tuning/AnalysisFile.h"

#include <gtest/gtest.h>

namespace {

// A measured response of 2048 points; the versions differ in their values.
uxquilo::AnalysisResult Response(int version)
{
    uxquilo::AnalysisResult result;
    for (int k = 0; k < 2048; ++k) {
        // Frequencies are the same in both versions, 1 to 2048 Hz; the gain, the phase and the
        // resonance tell them apart.
        result.frequency.push_back(1.0 + k);
        // The gain stays between -40 and 39 dB. The version shifts the pattern by 13, so point 0
        // is -40 in version 0 and -27 in version 1.
        result.gainDb.push_back(double((k * 7 + version * 13) % 80) - 40.0);
        result.phaseDeg.push_back(double((k * 11) % 360) - 180.0 * (version ? 1 : -1));
    }
    // The first entry is a point index within the 2048 points; -1 marks the two unused places.
    result.resonance = {version ? 410 : 320, -1, -1};
    return result;
}

// Writes the file on behalf of the crash tests and does nothing in an ordinary run. The caption
// carries the version as well, so the versions differ outside the point list too.
TEST(AnalysisFileWriter, DISABLED_AnalysisFile)
{
    killed_writer::RunWriter([](const QString& path, int version) {
        tuning::AnalysisFileContent content;
        content.result = Response(version);
        content.caption = QStringLiteral("Version %1").arg(version);
        return tuning::WriteAnalysisFile(path, content);
    });
}

TEST(AnalysisFileWriter, DISABLED_Csv)
{
    killed_writer::RunWriter(
        [](const QString& path, int version) { return tuning::WriteAnalysisCsv(path, Response(version)); });
}

// The writer's name must match a TEST above letter for letter, because the test to run is looked
// up by this text.
struct WriterCase
{
    const char* writerTest;
    const char* fileName;
};

class AnalysisFileCrash : public ::testing::TestWithParam<WriterCase>
{};

// The test checks nothing itself: the parameters go to the shared helper, which does the killing
// and the comparing. A new file format needs a writer and a line in the list below.
TEST_P(AnalysisFileCrash, KilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInCi);
}

TEST_P(AnalysisFileCrash, DISABLED_HundredKilledWritesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills(GetParam().writerTest, GetParam().fileName,
                                         killed_writer::kKillsInLongRun);
}

INSTANTIATE_TEST_SUITE_P(Files, AnalysisFileCrash,
                         ::testing::Values(WriterCase{"AnalysisFileWriter.DISABLED_AnalysisFile",
                                                      "response.mai"},
                                           WriterCase{"AnalysisFileWriter.DISABLED_Csv", "response.csv"}));

} // namespace
