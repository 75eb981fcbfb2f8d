#pragma once

#include "trace/TraceSample.h"

#include <QString>

#include <vector>

namespace trace {

// The column titles of a trace export, as the graph set-up names them.
struct CsvExportTitles
{
    QString time;         // the time axis's variable
    QString channel1;     // channel 1 variable
    QString channel1Unit; // empty in user units
    QString channel2;
    QString channel2Unit;
    QString io1Axis; // "I/O-1"
    QString io1Signal;
    QString io2Axis;
    QString io2Signal;
};

// The export's text: a header line and one line per sample with the time, both channels in the
// active unit (drive counts times the factor) and 1 or 0 for each I/O signal being on.
QString TraceCsvText(const CsvExportTitles& titles, const std::vector<TraceSample>& samples, double factor1,
                     double factor2);

// Writes the text through a temporary file renamed over the old one; false leaves any old file.
bool WriteTraceCsv(const QString& path, const QString& text);

} // namespace trace
