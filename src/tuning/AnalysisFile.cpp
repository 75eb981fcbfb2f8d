/*
 * Saves a mechanical analysis as sectioned key=value text, loads it back and exports its curve as
 * comma-separated values. Writing builds the whole text in memory, then replaces the target in one
 * step. Reading goes through a one-use reader that loads the file, checks that it holds a known
 * section and fills a content object section by section; the first fault in the factors or points
 * ends it with a translated message. Conditions and graph settings are taken as they stand, so the
 * caller has to check them. FindCondition matches condition lines to the grid's rows.
 */
#include "tuning/AnalysisFile.h"

#include "fw/Translation.h"
#include "platform/IniFile.h"

#include <QSaveFile>

#include <cmath>
#include <limits>

namespace tuning {

namespace {

// The reader looks sections up by these names, while AnalysisFileText writes its headings as
// literals, so a new name has to change in both.
const QString kGraphDataSection = QStringLiteral("GRAPH DATA");
const QString kConditionSection = QStringLiteral("CONDITION SETTING");
const QString kGraphSettingSection = QStringLiteral("GRAPH SETTING");
const QString kFactorsSection = QStringLiteral("MEASUREMENT FACTORS");
const QString kSizeKey = QStringLiteral("Size");
const QString kGainScaleKey = QStringLiteral("Gain Scale");
const QString kPhaseScaleKey = QStringLiteral("Phase Scale");
const QString kGainColorKey = QStringLiteral("Gain Color");
const QString kPhaseColorKey = QStringLiteral("Phase Color");
const QString kResonanceColorKey = QStringLiteral("Resonance Color");
const QString kAntiResonanceColorKey = QStringLiteral("AntiResonance Color");
const QString kCaptionKey = QStringLiteral("Caption");
const QString kTimeAndDateKey = QStringLiteral("Time&Date");
const QString kAntiResonanceKey = QStringLiteral("AntiResonance");
// Indexed by the position in result.resonance when reading and writing, so this array must have at
// least as many keys as the result has resonances.
const QString kResonanceKeys[] = {QStringLiteral("Resonance"), QStringLiteral("Resonance1"),
                                  QStringLiteral("Resonance2")};
const QString kMinFrequencyKey = QStringLiteral("MinFrequency");
const QString kResolutionKey = QStringLiteral("FrequencyResolution");

// The point count is a 16-bit number wherever it comes from.
constexpr int kMaxPoints = 0xFFFF;

// A line break inside a value would end the line early; the file keeps it as a blank.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

void appendLine(QString& text, const QString& line)
{
    text += line;
    text += QStringLiteral("\r\n");
}

void appendKey(QString& text, const QString& key, const QString& value)
{
    appendLine(text, key + u'=' + oneLine(value));
}

QString pointLine(size_t index, const uxquilo::AnalysisResult& result)
{
    // Keys count from 1, as readPoints asks for them: index 0 with 10 Hz, -3.5 dB and 90 degrees
    // gives "1=10.00,-3.50,90.00".
    return QString::asprintf("%d=%.2f,%.2f,%.2f", int(index) + 1, result.frequency[index],
                             result.gainDb[index], result.phaseDeg[index]);
}

// The second title as one line: trailing white space dropped, carriage returns removed, line breaks "&".
QString joinedTitle(QString title)
{
    // The tail goes first, or a closing line break would leave an "&" at the end: "A\r\nB\r\n"
    // becomes "A&B".
    while (!title.isEmpty() && title.back().isSpace())
        title.chop(1);
    title.remove(u'\r');
    title.replace(u'\n', u'&');
    return title;
}

// message: the text of a failed write, "%1" the path and "%2" the system's reason.
bool writeFile(const QString& path, const QByteArray& text, QString* error, const QString& message)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and only commit puts it in place of the target, so a
    // failure at an earlier step keeps the file that stood there. A short write counts as a
    // failure too.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    // The two-argument arg fills both markers in one pass, so a "%2" inside the path is left as it
    // is.
    if (!written && error)
        *error = fw::TranslateText(message).arg(path, file.errorString());
    return written;
}

// Reads one file once. The helpers return false after fail has put the reason in m_error, and read
// hands that on; refused is for the checks before any content exists.
class AnalysisFileReader
{
public:
    explicit AnalysisFileReader(const QString& path)
        : m_path(path)
    {}

    AnalysisFileReadResult read()
    {
        if (!m_ini.load(m_path))
            return refused(
                m_ini.tooLarge()
                    ? QStringLiteral("The analysis file %1 cannot be loaded: it is larger than the "
                                     "program can read.")
                    : QStringLiteral("The analysis file %1 cannot be loaded: it cannot be read."));
        // An empty file or one of another kind would otherwise load as an analysis of defaults.
        if (!m_ini.hasAnySection(
                {kGraphDataSection, kConditionSection, kGraphSettingSection, kFactorsSection}))
            return refused(QStringLiteral(
                "The analysis file %1 cannot be loaded: it holds none of the sections of an analysis file."));
        AnalysisFileContent content;
        readConditions(content.conditions);
        readGraphSettings(content);
        // The factors come first and || stops at the first failure, so m_error holds the reason of
        // the step that failed.
        if (!readFactors(content.result) || !readPoints(content.result))
            return {std::nullopt, m_error};
        return {std::move(content), {}};
    }

private:
    // message: the whole English text, "%1" the path.
    AnalysisFileReadResult refused(const QString& message) const
    {
        return {std::nullopt, fw::TranslateText(message).arg(m_path)};
    }

    // message: the whole English text, "%1" the path, "%2" and "%3" what went wrong where.
    bool fail(const QString& message, const QString& where)
    {
        m_error = fw::TranslateText(message).arg(m_path, where);
        return false;
    }
    bool fail(const QString& message, const QString& where, const QString& what)
    {
        m_error = fw::TranslateText(message).arg(m_path, where, what);
        return false;
    }

    QString text(const QString& section, const QString& key, const QString& defaultValue = {}) const
    {
        return m_ini.stringValue(section, key, defaultValue);
    }

    void readConditions(std::vector<ConditionLine>& conditions) const
    {
        for (const QString& line : m_ini.sectionLines(kConditionSection)) {
            // Only the first "=" splits the line, so the value may hold more of them.
            // "Rotations=1," gives the title "Rotations" and the cell "1". Lines are kept in the
            // order they arrive, which FindCondition falls back on.
            const qsizetype equals = line.indexOf(u'=');
            const QString value = line.mid(equals + 1).trimmed();
            // The text up to the first comma is the cell.
            conditions.push_back({line.left(equals).trimmed(), value.section(u',', 0, 0)});
        }
    }

    void readGraphSettings(AnalysisFileContent& content) const
    {
        // A default-made object supplies the fallbacks, so the defaults stand in the type alone.
        const AnalysisFileContent defaults;
        content.gainScale = text(kGraphSettingSection, kGainScaleKey, defaults.gainScale);
        content.phaseScale = text(kGraphSettingSection, kPhaseScaleKey, defaults.phaseScale);
        content.gainColor = text(kGraphSettingSection, kGainColorKey, defaults.gainColor);
        content.phaseColor = text(kGraphSettingSection, kPhaseColorKey, defaults.phaseColor);
        content.resonanceColor = text(kGraphSettingSection, kResonanceColorKey, defaults.resonanceColor);
        content.antiResonanceColor =
            text(kGraphSettingSection, kAntiResonanceColorKey, defaults.antiResonanceColor);
        content.caption = text(kGraphSettingSection, kCaptionKey);
        // Undoes joinedTitle: each "&" becomes a line break again.
        content.timeAndDate = text(kGraphSettingSection, kTimeAndDateKey).replace(u'&', u'\n');
    }

    // A missing or empty key keeps the default; any other text must be a whole number of at least -1.
    bool readFrequency(const QString& key, int32_t& value)
    {
        const QString number = text(kFactorsSection, key).trimmed();
        if (number.isEmpty())
            return true;
        bool isNumber = false;
        // toInt takes the whole text or nothing: "12.5", "12 Hz" and numbers beyond 32 bits are
        // refused. The value is written only after the check.
        const int read = number.toInt(&isNumber);
        if (!isNumber || read < -1)
            return fail(QStringLiteral("The analysis file %1 cannot be loaded: %2 is not a frequency."), key);
        value = read;
        return true;
    }

    bool readReal(const QString& key, float& value, bool positive)
    {
        const QString number = text(kFactorsSection, key).trimmed();
        if (number.isEmpty())
            return true;
        bool isNumber = false;
        const double read = number.toDouble(&isNumber);
        // The range is tested while the number is still a double, because converting one beyond
        // float's range is undefined.
        if (!isNumber || !std::isfinite(read) || std::abs(read) > std::numeric_limits<float>::max() ||
            (positive && !(read > 0.0)))
            return fail(QStringLiteral("The analysis file %1 cannot be loaded: %2 is not a valid number."),
                        key);
        value = static_cast<float>(read);
        return true;
    }

    bool readFactors(uxquilo::AnalysisResult& result)
    {
        if (!readFrequency(kAntiResonanceKey, result.antiResonance))
            return false;
        for (size_t k = 0; k < result.resonance.size(); ++k) {
            if (!readFrequency(kResonanceKeys[k], result.resonance[k]))
                return false;
        }
        return readReal(kMinFrequencyKey, result.minimumFrequency, false) &&
               readReal(kResolutionKey, result.resolution, true);
    }

    bool readPoints(uxquilo::AnalysisResult& result)
    {
        const QString sizeText = text(kGraphDataSection, kSizeKey).trimmed();
        // A missing or empty Size counts as a number and means no points, so a file with
        // conditions alone still loads.
        bool isNumber = sizeText.isEmpty();
        const int size = isNumber ? 0 : sizeText.toInt(&isNumber);
        if (!isNumber || size < 0 || size > kMaxPoints)
            return fail(QStringLiteral("The analysis file %1 cannot be loaded: its %2 is not a point count."),
                        kSizeKey);
        for (int point = 1; point <= size; ++point) {
            // Points are looked up by number and none up to Size may be missing: with Size 3 and
            // no key 2 the message says 1 of 3.
            const QString line = text(kGraphDataSection, QString::number(point));
            if (line.isEmpty())
                return fail(
                    QStringLiteral("The analysis file %1 cannot be loaded: it holds %2 of its %3 points."),
                    QString::number(point - 1), QString::number(size));
            if (!readPoint(point, line, result))
                return false;
        }
        return true;
    }

    bool readPoint(int point, const QString& line, uxquilo::AnalysisResult& result)
    {
        const QStringList pieces = line.split(u',');
        double values[3] = {};
        bool numbers = pieces.size() == 3;
        for (int i = 0; numbers && i < 3; ++i)
            values[i] = pieces.at(i).trimmed().toDouble(&numbers);
        // A gain or phase that is not finite is a point without a value; the frequency must be one.
        if (!numbers || !std::isfinite(values[0]))
            return fail(QStringLiteral("The analysis file %1 cannot be loaded: point %2 does not hold three "
                                       "numbers."),
                        QString::number(point));
        // Added only once all three have been read, which keeps the three lists the same length.
        result.frequency.push_back(values[0]);
        result.gainDb.push_back(values[1]);
        result.phaseDeg.push_back(values[2]);
        return true;
    }

    QString m_path;
    platform::IniFile m_ini;
    QString m_error; // translated, with the path
};

} // namespace

// Finds a row's value by title first, ignoring case, the first of equal titles winning. Failing
// that, the line at the row's own position is taken, unless its title belongs to the grid. With
// grid titles A and B and lines "X=5" and "B=2", row 0 gets 5 by position. The row must be a valid
// index of gridTitles.
std::optional<QString> FindCondition(const std::vector<ConditionLine>& lines, const QStringList& gridTitles,
                                     int row)
{
    const QString& title = gridTitles.at(row);
    for (const ConditionLine& line : lines) {
        if (line.title.compare(title, Qt::CaseInsensitive) == 0)
            return line.value;
    }
    if (row < int(lines.size()) && !gridTitles.contains(lines[size_t(row)].title, Qt::CaseInsensitive))
        return lines[size_t(row)].value;
    return std::nullopt;
}

QByteArray AnalysisFileText(const AnalysisFileContent& content)
{
    const uxquilo::AnalysisResult& result = content.result;
    QString text;
    appendLine(text, QStringLiteral("[GRAPH DATA]"));
    // Lists of unequal length are cut to the shortest, so Size matches the point lines that follow
    // and the reader finds each of them.
    const size_t points = std::min({result.frequency.size(), result.gainDb.size(), result.phaseDeg.size()});
    appendKey(text, kSizeKey, QString::number(points));
    for (size_t i = 0; i < points; ++i)
        appendLine(text, pointLine(i, result));

    appendLine(text, QStringLiteral("[CONDITION SETTING]"));
    // The closing comma ends the cell for readConditions, which takes the text before the first
    // comma.
    for (const ConditionLine& line : content.conditions)
        appendLine(text, oneLine(line.title) + u'=' + oneLine(line.value) + u',');

    appendLine(text, QStringLiteral("[GRAPH SETTING]"));
    appendKey(text, kGainScaleKey, content.gainScale);
    appendKey(text, kPhaseScaleKey, content.phaseScale);
    appendKey(text, kGainColorKey, content.gainColor);
    appendKey(text, kPhaseColorKey, content.phaseColor);
    appendKey(text, kResonanceColorKey, content.resonanceColor);
    appendKey(text, kAntiResonanceColorKey, content.antiResonanceColor);
    appendKey(text, kCaptionKey, content.caption);
    // Joined before appendKey, whose oneLine would turn the line breaks into blanks and lose them.
    appendKey(text, kTimeAndDateKey, joinedTitle(content.timeAndDate));

    appendLine(text, QStringLiteral("[MEASUREMENT FACTORS]"));
    appendKey(text, kAntiResonanceKey, QString::number(result.antiResonance));
    for (size_t k = 0; k < result.resonance.size(); ++k)
        appendKey(text, kResonanceKeys[k], QString::number(result.resonance[k]));
    appendKey(text, kMinFrequencyKey, QString::asprintf("%0.3f", double(result.minimumFrequency)));
    appendKey(text, kResolutionKey, QString::asprintf("%0.3f", double(result.resolution)));
    return text.toUtf8();
}

// error may be null; it is set only when writing fails.
bool WriteAnalysisFile(const QString& path, const AnalysisFileContent& content, QString* error)
{
    return writeFile(path, AnalysisFileText(content), error,
                     QStringLiteral("The analysis file %1 could not be written: %2"));
}

AnalysisFileReadResult ReadAnalysisFile(const QString& path)
{
    return AnalysisFileReader(path).read();
}

QByteArray AnalysisCsvText(const uxquilo::AnalysisResult& result)
{
    QString text = QStringLiteral("Frequency[Hz],Gain[db],Phase[deg]\n");
    // The same cut to the shortest list as in the analysis file; with no points only the heading
    // line is written.
    const size_t points = std::min({result.frequency.size(), result.gainDb.size(), result.phaseDeg.size()});
    for (size_t i = 0; i < points; ++i)
        text +=
            QString::asprintf("%.2f,%.2f,%.2f\n", result.frequency[i], result.gainDb[i], result.phaseDeg[i]);
    return text.toUtf8();
}

bool WriteAnalysisCsv(const QString& path, const uxquilo::AnalysisResult& result, QString* error)
{
    return writeFile(path, AnalysisCsvText(result), error,
                     QStringLiteral("The graph data file %1 could not be written: %2"));
}

} // namespace tuning
