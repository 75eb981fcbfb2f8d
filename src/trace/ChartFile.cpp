/*
 * Turns a chart's content into INI text and back. Writing builds the whole text in memory and then
 * replaces the file in one step; reading loads the INI file, collects the grid rows, then parses
 * the numbers and samples, and gives up at the first bad value with a translated message. A
 * refused file yields no content at all, not a partial chart. Both directions share the key names
 * and the comma layout, so a change to one needs the same change in the other.
 */
#include "trace/ChartFile.h"

#include "fw/Translation.h"
#include "platform/IniFile.h"

#include <QSaveFile>

#include <cmath>

namespace trace {

namespace {

// The spellings, odd ones included, are what the reader looks up in the files: correcting one
// would make existing charts lose that section or key. ChartFileText writes the section headings
// as literals of its own, which must match these.
const QString kGraphDataSection = QStringLiteral("GRAPH DATA");
const QString kTriggerSection = QStringLiteral("TRIGER");
const QString kGraphSection = QStringLiteral("GRAPH");
const QString kUnitSection = QStringLiteral("UNIT");
const QString kShowSection = QStringLiteral("SHOW");
const QString kTriggerAddressKey = QStringLiteral("Trigger Adress");
const QString kSamplingCycleKey = QStringLiteral("SamplingCycle");
const QString kOriginIo1Key = QStringLiteral("OriginIO1");
const QString kOriginIo2Key = QStringLiteral("OriginIO2");
const QString kCaptionKey = QStringLiteral("CaptionLabel");
const QString kUnitModeKey = QStringLiteral("DriverUnitMode");
const QString kDriveUnit1Key = QStringLiteral("DriverUnit1");
const QString kDriveUnit2Key = QStringLiteral("DriverUnit2");
const QString kUserUnit1Key = QStringLiteral("UserUnit1");
const QString kUserUnit2Key = QStringLiteral("UserUnit2");

// Time, two channels and two I/O values; sampleLine's format and parseSample's assignments both
// depend on this count.
constexpr int kSampleValues = 5;

// A line break in a cell would end the line early; the file keeps it as a blank.
QString oneLine(QString text)
{
    // Each character is replaced by itself, so a CR LF pair becomes two blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void appendLine(QString& text, const QString& line)
{
    text += line;
    text += QLatin1Char('\n');
}

// Every cell ends with a comma, the last one too: key "Level" with cells 10 and 20 gives
// "Level=10,20,". ChartFileCells relies on that final comma to recover the last cell.
void appendRows(QString& text, const std::vector<ChartFileRow>& rows)
{
    for (const ChartFileRow& row : rows) {
        QString line = oneLine(row.key) + QLatin1Char('=');
        for (const QString& cell : row.cells)
            line += oneLine(cell) + QLatin1Char(',');
        appendLine(text, line);
    }
}

// Full precision: the shortest text that reads back as the same double.
QString factorText(double factor)
{
    // Seventeen significant digits are enough to bring back any finite double exactly; 0.1 is
    // written as 0.10000000000000001.
    return QString::number(factor, 'g', 17);
}

// Gives lines such as "3=0.50,100.00,-20.00,1.00,0.00". Values are rounded to hundredths, so finer
// digits do not survive saving. There is no comma after the last value, unlike in the set-up rows.
QString sampleLine(int number, const TraceSample& sample)
{
    return QString::asprintf("%d=%.2f,%.2f,%.2f,%.2f,%.2f", number, sample.timeMs, sample.channel1,
                             sample.channel2, sample.io1, sample.io2);
}

// Reads one file. The parsing helpers return false after fail() has stored the message in m_error,
// so callers only pass the false on and read() hands the message out.
class ChartFileReader
{
public:
    explicit ChartFileReader(const QString& path)
        : m_path(path)
    {}

    ChartFileReadResult read()
    {
        if (!m_ini.load(m_path))
            return refused(m_ini.tooLarge()
                               ? QStringLiteral("The chart file %1 cannot be loaded: it is larger than the "
                                                "program can read.")
                               : QStringLiteral("The chart file %1 cannot be loaded: it cannot be read."));
        // An empty file or one of another kind would otherwise load as a chart of defaults.
        if (!m_ini.hasAnySection(
                {kGraphDataSection, kTriggerSection, kGraphSection, kUnitSection, kShowSection}))
            return refused(QStringLiteral(
                "The chart file %1 cannot be loaded: it holds none of the sections of a chart file."));
        ChartFileContent content;
        // The keys named here have fields of their own. Were they not left out of the rows,
        // ChartFileText would write them twice, once as a row and once as a field.
        content.triggerRows = rowsOf(kTriggerSection, {kTriggerAddressKey, kSamplingCycleKey});
        content.graphRows = rowsOf(kGraphSection, {kOriginIo1Key, kOriginIo2Key, kCaptionKey});
        content.showRows = rowsOf(kShowSection, {});
        // Taken whole rather than cut into cells, so a caption may contain commas.
        content.captionLabel = m_ini.stringValue(kGraphSection, kCaptionKey);
        // The chain stops at the first failure, so m_error describes the first bad value in this
        // order.
        const bool numbersRead = readInt(kTriggerSection, kTriggerAddressKey, content.triggerAddress) &&
                                 readInt(kTriggerSection, kSamplingCycleKey, content.samplingMultiple) &&
                                 readInt(kGraphSection, kOriginIo1Key, content.originIo1) &&
                                 readInt(kGraphSection, kOriginIo2Key, content.originIo2) &&
                                 readUnits(content) && readSamples(content.samples);
        if (!numbersRead)
            return {std::nullopt, m_error};
        return {std::move(content), {}};
    }

private:
    // message: the whole English text, "%1" the path.
    ChartFileReadResult refused(const QString& message) const
    {
        // The text is translated with its placeholder still in it, since the path would make every
        // message a different one to look up.
        return {std::nullopt, fw::TranslateText(message).arg(m_path)};
    }

    // message: the whole English text, "%1" the path and "%2" what went wrong where.
    bool fail(const QString& message, const QString& where)
    {
        // Both arguments go in with one call: a path that itself contains "%2" is then not taken
        // for a placeholder.
        m_error = fw::TranslateText(message).arg(m_path, where);
        return false;
    }

    std::vector<ChartFileRow> rowsOf(const QString& section, const QStringList& otherKeys) const
    {
        std::vector<ChartFileRow> rows;
        for (const QString& key : m_ini.keys(section)) {
            if (!otherKeys.contains(key, Qt::CaseInsensitive))
                rows.push_back({key, ChartFileCells(m_ini.stringValue(section, key))});
        }
        return rows;
    }

    // The result is false in every case, so that callers can return it directly.
    bool notANumber(const QString& key)
    {
        return fail(QStringLiteral("The chart file %1 cannot be loaded: the value of %2 is not a number."),
                    key);
    }

    // A missing or empty key keeps the default.
    bool readInt(const QString& section, const QString& key, int& value)
    {
        const QString text = m_ini.stringValue(section, key).trimmed();
        if (text.isEmpty())
            return true;
        bool isNumber = false;
        // Accepts whole decimal numbers in the range of int; "1.5" or a number too large is
        // refused. The caller's value is written only after success.
        const int number = text.toInt(&isNumber);
        if (!isNumber)
            return notANumber(key);
        value = number;
        return true;
    }

    bool readFactor(const QString& key, double& value)
    {
        const QString text = m_ini.stringValue(kUnitSection, key).trimmed();
        if (text.isEmpty())
            return true;
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        if (!isNumber || !std::isfinite(number))
            return notANumber(key);
        value = number;
        return true;
    }

    bool readUnits(ChartFileContent& content)
    {
        int unitMode = 0;
        if (!readInt(kUnitSection, kUnitModeKey, unitMode))
            return false;
        // Only 1 means drive units; a missing key or any other whole number means user units.
        content.driveUnitMode = unitMode == 1;
        return readFactor(kDriveUnit1Key, content.factors.drive1) &&
               readFactor(kDriveUnit2Key, content.factors.drive2) &&
               readFactor(kUserUnit1Key, content.factors.user1) &&
               readFactor(kUserUnit2Key, content.factors.user2);
    }

    // Lines numbered from 1; reading stops at the first number that is missing.
    bool readSamples(std::vector<TraceSample>& samples)
    {
        for (int number = 1;; ++number) {
            const QString line = m_ini.stringValue(kGraphDataSection, QString::number(number));
            if (line.isEmpty())
                return true;
            // Tested after the end of the samples, so a file with exactly kTraceBufferSamples of
            // them still loads.
            if (number > kTraceBufferSamples) {
                return fail(
                    QStringLiteral("The chart file %1 cannot be loaded: it holds more than %2 samples."),
                    QString::number(kTraceBufferSamples));
            }
            TraceSample sample;
            if (!parseSample(number, line, sample))
                return false;
            samples.push_back(sample);
        }
    }

    bool parseSample(int number, const QString& line, TraceSample& sample)
    {
        // Empty pieces count: "1,2,3,4,5," splits into six and is refused, and "1,,3,4,5" has five
        // but fails as a number below.
        const QStringList pieces = line.split(QLatin1Char(','));
        if (pieces.size() != kSampleValues) {
            return fail(
                QStringLiteral("The chart file %1 cannot be loaded: sample %2 does not hold five values."),
                QString::number(number));
        }
        double values[kSampleValues] = {};
        for (int i = 0; i < kSampleValues; ++i) {
            bool isNumber = false;
            values[i] = pieces.at(i).trimmed().toDouble(&isNumber);
            if (!isNumber || !std::isfinite(values[i])) {
                return fail(
                    QStringLiteral("The chart file %1 cannot be loaded: sample %2 holds a value that is "
                                   "not a number."),
                    QString::number(number));
            }
        }
        sample.timeMs = values[0];
        sample.channel1 = values[1];
        sample.channel2 = values[2];
        sample.io1 = values[3];
        sample.io2 = values[4];
        return true;
    }

    QString m_path;
    platform::IniFile m_ini;
    QString m_error; // translated, with the path
};

} // namespace

// With duplicate keys the first row wins. The pointer leads into the caller's vector and is valid
// only until that vector is changed or destroyed.
const ChartFileRow* FindChartFileRow(const std::vector<ChartFileRow>& rows, const QString& key)
{
    for (const ChartFileRow& row : rows) {
        if (row.key.compare(key, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

QStringList ChartFileCells(const QString& value)
{
    QStringList cells = value.split(QLatin1Char(','));
    // split gives at least one piece even for an empty value, so there is always one to remove.
    // "a" without a comma therefore gives no cells.
    cells.removeLast(); // the text after the last comma
    return cells;
}

QByteArray ChartFileText(const ChartFileContent& content)
{
    QString text;
    appendLine(text, QStringLiteral("[GRAPH DATA]"));
    // The index starts at 0 but the lines at 1, where readSamples begins to look.
    for (size_t i = 0; i < content.samples.size(); ++i)
        appendLine(text, sampleLine(int(i) + 1, content.samples[i]));

    appendLine(text, QStringLiteral("[TRIGER]"));
    appendRows(text, content.triggerRows);
    appendLine(text, kTriggerAddressKey + QStringLiteral("=%1").arg(content.triggerAddress));
    appendLine(text, kSamplingCycleKey + QStringLiteral("=%1").arg(content.samplingMultiple));

    appendLine(text, QStringLiteral("[GRAPH]"));
    appendRows(text, content.graphRows);
    appendLine(text, kOriginIo1Key + QStringLiteral("=%1").arg(content.originIo1));
    appendLine(text, kOriginIo2Key + QStringLiteral("=%1").arg(content.originIo2));
    appendLine(text, kCaptionKey + QLatin1Char('=') + oneLine(content.captionLabel));

    appendLine(text, QStringLiteral("[UNIT]"));
    appendLine(text, kUnitModeKey + (content.driveUnitMode ? QStringLiteral("=1") : QStringLiteral("=0")));
    appendLine(text, kDriveUnit1Key + QLatin1Char('=') + factorText(content.factors.drive1));
    appendLine(text, kDriveUnit2Key + QLatin1Char('=') + factorText(content.factors.drive2));
    appendLine(text, kUserUnit1Key + QLatin1Char('=') + factorText(content.factors.user1));
    appendLine(text, kUserUnit2Key + QLatin1Char('=') + factorText(content.factors.user2));

    appendLine(text, QStringLiteral("[SHOW]"));
    appendRows(text, content.showRows);
    return text.toUtf8();
}

bool WriteChartFile(const QString& path, const ChartFileContent& content, QString* error)
{
    QSaveFile file(path);
    const QByteArray text = ChartFileText(content);
    // commit() is reached only after every byte was accepted; without it QSaveFile discards the
    // temporary file. The file is opened without text mode, so the byte count can be compared with
    // the text's size.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!written && error)
        *error = fw::TranslateText(QStringLiteral("The chart file %1 could not be written: %2"))
                     .arg(path, file.errorString());
    return written;
}

ChartFileReadResult ReadChartFile(const QString& path)
{
    return ChartFileReader(path).read();
}

} // namespace trace
