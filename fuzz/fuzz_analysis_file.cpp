// Mechanical-analysis files: reading, the conditions a file brings, the CSV text, and writing it back.
#include "tuning/AnalysisConditions.h"
#include "tuning/AnalysisFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The index of a title is the row number given to FindCondition, IsAllowed and Apply, so the order
// matters as much as the wording.
const QStringList kGridTitles{QStringLiteral("Excitation Signal"),
                              QStringLiteral("Measurement Frequency [Hz]"),
                              QStringLiteral("Excitation Time/Iteration [ms]"),
                              QString::fromUtf8("Sampling Time [\u00b5s]"),
                              QString::fromUtf8("Excitation Amplitude [%]    \u00b1"),
                              QStringLiteral("Allowable Rotations [Rotations]"),
                              QStringLiteral("No.of Executions [Set]")};

// Holds what must be true of every file the reader accepts; a breach aborts, which the fuzzer
// records as a crash with the input that caused it.
void checkContent(const tuning::AnalysisFileContent& content)
{
    const uxquilo::AnalysisResult& result = content.result;
    if (result.gainDb.size() != result.frequency.size() || result.phaseDeg.size() != result.frequency.size())
        std::abort(); // every point has its three values
    for (double frequency : result.frequency)
        if (!std::isfinite(frequency))
            std::abort();
    // Written as a negated comparison so that NaN fails too, which a test for <= 0 would let
    // through.
    if (!(result.resolution > 0.0f))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One folder serves every input of the process; both files in it are reused under the same
    // names.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.mai"));
    {
        // The block closes the file, and so flushes it, before the reader opens it by path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const tuning::AnalysisFileReadResult read = tuning::ReadAnalysisFile(path);
    if (!read.content) {
        if (read.error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const tuning::AnalysisFileContent& content = *read.content;
    checkContent(content);
    tuning::AnalysisConditions conditions;
    for (int row = 0; row < kGridTitles.size(); ++row) {
        if (const std::optional<QString> value =
                tuning::FindCondition(content.conditions, kGridTitles, row)) {
            // A value from the file is applied only once it is allowed for its row; a row that is
            // missing or refused leaves the conditions as they were.
            if (conditions.IsAllowed(row, *value))
                conditions.Apply(row, *value);
        }
    }
    if (!std::isfinite(conditions.measurementFrequency()))
        std::abort(); // allowed conditions always give a frequency
    (void)tuning::AnalysisCsvText(content.result);

    const QString copy = folder.filePath(QStringLiteral("copy.mai"));
    // A write that fails is passed over; after one that succeeds, only readability and the number
    // of points are compared, not the values.
    if (tuning::WriteAnalysisFile(copy, content)) {
        const tuning::AnalysisFileReadResult again = tuning::ReadAnalysisFile(copy);
        if (!again.content || again.content->result.frequency.size() != content.result.frequency.size())
            std::abort(); // what was read writes back readable with all its points
    }
    return 0;
}
