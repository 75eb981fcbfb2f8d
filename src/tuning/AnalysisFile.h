#pragma once

#include "loader/AnalysisSession.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Mechanical-analysis files (*.mai): a measured response with its conditions, graph settings and
// resonance estimates, in INI layout; and the CSV export of the response.
namespace tuning {

// One line of [CONDITION SETTING]: a conditions grid row's title and its value cell.
struct ConditionLine
{
    QString title;
    QString value;
};

struct AnalysisFileContent
{
    // Points, estimates, minimum frequency and resolution. A gain or phase that is not a number
    // (the gain of a zero response is minus infinity) is written as printf writes it.
    uxquilo::AnalysisResult result;
    std::vector<ConditionLine> conditions; // grid row order
    QString gainScale = QStringLiteral("AUTO");
    QString phaseScale = QStringLiteral("AUTO");
    QString gainColor = QStringLiteral("Lime");
    QString phaseColor = QStringLiteral("Yellow");
    QString resonanceColor = QStringLiteral("Red");
    QString antiResonanceColor = QStringLiteral("Aqua");
    QString caption;
    QString timeAndDate; // the chart's second title; its lines are joined by "&" in the file
};

// The value of the condition with that title (letter case ignored); otherwise, when the file holds a
// line at the row's own position whose title is none of the grid's, that line's value (a file written
// under another language); nothing when neither.
std::optional<QString> FindCondition(const std::vector<ConditionLine>& lines, const QStringList& gridTitles,
                                     int row);

QByteArray AnalysisFileText(const AnalysisFileContent& content);
// Through a temporary file renamed over the old one; false (with the message for the user, translated)
// leaves any old file.
bool WriteAnalysisFile(const QString& path, const AnalysisFileContent& content, QString* error = nullptr);

struct AnalysisFileReadResult
{
    std::optional<AnalysisFileContent> content; // nothing: the file was refused and nothing loads
    QString error;                              // why, for the user
};

// Reads a file. Missing keys take their defaults. A file that cannot be read, that holds fewer point
// lines than its Size, a point line without three numbers, a frequency that is not finite, or a
// measurement factor that is not a number, is refused.
AnalysisFileReadResult ReadAnalysisFile(const QString& path);

// The CSV export: a header line and one line per point, frequency, gain and phase with two decimals.
QByteArray AnalysisCsvText(const uxquilo::AnalysisResult& result);
bool WriteAnalysisCsv(const QString& path, const uxquilo::AnalysisResult& result, QString* error = nullptr);

} // namespace tuning
