#pragma once

#include "trace/TraceSample.h"
#include "trace/UnitFactors.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Chart files (*.dat): a trace with its whole set-up, in INI layout.
namespace trace {

// One line of a set-up section: a grid row's key and its cells. Written as "key=cell,cell,";
// read back as the pieces before each comma.
struct ChartFileRow
{
    QString key;
    QStringList cells;
};

struct ChartFileContent
{
    std::vector<TraceSample> samples; // time order; channels in drive counts, I/O values with origins
    std::vector<ChartFileRow> triggerRows;
    int triggerAddress = 0;
    int samplingMultiple = 0;
    std::vector<ChartFileRow> graphRows;
    int originIo1 = 0;
    int originIo2 = 0;
    QString captionLabel;
    bool driveUnitMode = false;
    UnitFactors factors;
    std::vector<ChartFileRow> showRows;
};

// The row of that key (letter case ignored), or null.
const ChartFileRow* FindChartFileRow(const std::vector<ChartFileRow>& rows, const QString& key);

// The comma-terminated pieces of a value ("a,b," gives a and b; text after the last comma is not a
// piece).
QStringList ChartFileCells(const QString& value);

// The file's text: [GRAPH DATA], [TRIGER], [GRAPH], [UNIT] and [SHOW] as the chart files have
// always been laid out; the unit factors in full precision.
QByteArray ChartFileText(const ChartFileContent& content);

// Writes the file through a temporary file renamed over the old one. False (with the message for the
// user, translated, in error when given) leaves any old file as it was.
bool WriteChartFile(const QString& path, const ChartFileContent& content, QString* error = nullptr);

struct ChartFileReadResult
{
    std::optional<ChartFileContent> content; // nothing: the file was refused and nothing loads
    QString error;                           // why, for the user
};

// Reads a chart file. Missing keys take their defaults (no samples, user units with all factors 1).
// A file that cannot be read, whose sample lines are incomplete or hold something other than
// numbers, whose set-up numbers are not numbers, or that holds more samples than the recorder
// records, is refused.
ChartFileReadResult ReadChartFile(const QString& path);

} // namespace trace
