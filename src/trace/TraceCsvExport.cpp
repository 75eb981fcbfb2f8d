/*
 * Formats decoded samples as comma-separated text and saves that text as UTF-8. Formatting and
 * writing are separate steps, so a caller passes the result of the first to the second.
 */
#include "trace/TraceCsvExport.h"

#include <QSaveFile>

namespace trace {

QString TraceCsvText(const CsvExportTitles& titles, const std::vector<TraceSample>& samples, double factor1,
                     double factor2)
{
    const QChar comma = QLatin1Char(',');
    const QChar dash = QLatin1Char('-');
    QString text = titles.time + comma + titles.channel1 + titles.channel1Unit + comma + titles.channel2 +
                   titles.channel2Unit + comma + titles.io1Axis + dash + titles.io1Signal + comma +
                   titles.io2Axis + dash + titles.io2Signal + QLatin1Char('\n');
    text.reserve(text.size() + qsizetype(samples.size()) * 48);
    for (const TraceSample& sample : samples) {
        // asprintf writes a decimal point whatever the locale, so the commas stay column
        // separators. A count of 100 with factor 0.5 becomes "50.00".
        text += QString::asprintf("%.2f,%.2f,%.2f,%.2f,%.2f\n", sample.timeMs, sample.channel1 * factor1,
                                  sample.channel2 * factor2, sample.io1Level != 0 ? 1.0 : 0.0,
                                  sample.io2Level != 0 ? 1.0 : 0.0);
    }
    return text;
}

bool WriteTraceCsv(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The && chain skips commit() after a failed open or short write, and QSaveFile then discards
    // its temporary file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace trace
