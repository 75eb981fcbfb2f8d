/*
 * Defines the text form of segments, one Segment line and one Points line for each, for the files
 * that store profiles. SegmentLines writes the pairs and ReadSegments reads them back in number
 * order until a key is empty. Each pair is checked in two stages: readSegmentFields takes the
 * ends, step and shape and derives nPoints, then readPoints uses that count and those ends to
 * check the points. A segment joins the profile after both stages have passed.
 */
#include "cam/CamSegmentKeys.h"

#include "cam/CamPointGeneration.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <optional>

namespace cam {

namespace {

QString segmentKey(int k)
{
    return QStringLiteral("Segment%1").arg(k);
}

QString pointsKey(int k)
{
    return QStringLiteral("Points%1").arg(k);
}

QString notANumber(const QString& text)
{
    return fw::TranslateText(QStringLiteral("\"%1\" is not a whole number")).arg(text.trimmed());
}

QString segmentText(const CCamSegment& segment)
{
    // The curve shape is put in last, so that a percent sign in it is not taken for a placeholder
    // by a later arg call.
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(segment.masterStart)
        .arg(segment.masterEnd)
        .arg(segment.slaveStart)
        .arg(segment.slaveEnd)
        .arg(segment.masterStep)
        .arg(segment.curveShape);
}

QString pointsText(const CCamSegment& segment)
{
    // The outer values come from slaveStart and slaveEnd, which readPoints compares them with.
    // With 4 points the line holds slaveStart, points[1], points[2] and slaveEnd.
    QStringList values{QString::number(segment.slaveStart)};
    for (int i = 1; i < segment.nPoints - 1; ++i)
        values << QString::number(segment.points[i]);
    values << QString::number(segment.slaveEnd);
    return values.join(u',');
}

// The six fields of a Segment value into the segment; the reason when they are refused.
std::optional<QString> readSegmentFields(const QString& text, CCamSegment& segment)
{
    const QStringList fields = text.split(u',');
    if (fields.size() < 6)
        return fw::TranslateText(QStringLiteral("fewer than six fields"));
    // In the order of the fields in the text, which segmentText must match.
    int* const numbers[] = {&segment.masterStart, &segment.masterEnd, &segment.slaveStart, &segment.slaveEnd,
                            &segment.masterStep};
    for (int i = 0; i < 5; ++i) {
        const std::optional<int> value = WholeNumber(fields[i]);
        if (!value)
            return notANumber(fields[i]);
        *numbers[i] = *value;
    }
    // Any text that is not blank is taken as the shape here; it is not looked up among the known
    // names.
    segment.curveShape = fields[5].trimmed();
    if (segment.curveShape.isEmpty())
        return fw::TranslateText(QStringLiteral("the curve shape is missing"));
    if (segment.masterStep < CCamSegment::MinMasterStep || segment.masterStep > CCamSegment::MaxMasterStep)
        return fw::TranslateText(QStringLiteral("the master step is not from 1 to 65535"));
    if (segment.MasterRange() <= 0)
        return fw::TranslateText(QStringLiteral("the master end is not above the master start"));
    // Kept in 64 bits until it is known to be at most 257, so that the narrowing below cannot
    // change it. The checks above ensure a step of at least 1 and a positive range by this point.
    const qint64 count = PointCount(segment);
    if (count > CCamSegment::MaxPoints)
        return fw::TranslateText(QStringLiteral("the segment needs more than 257 points"));
    segment.nPoints = static_cast<int>(count);
    return std::nullopt;
}

// The Points value into the segment's points; the reason when it is refused.
std::optional<QString> readPoints(const QString& text, CCamSegment& segment)
{
    // Splitting an empty text gives one empty entry, which would be counted as a given point.
    // Values beyond nPoints are ignored.
    const QStringList values = text.isEmpty() ? QStringList() : text.split(u',');
    if (values.size() < segment.nPoints)
        return fw::TranslateText(QStringLiteral("%1 of its %2 points are given"))
            .arg(values.size())
            .arg(segment.nPoints);
    for (int i = 0; i < segment.nPoints; ++i) {
        const std::optional<int> value = WholeNumber(values[i]);
        if (!value)
            return notANumber(values[i]);
        segment.points[i] = *value;
    }
    // Segments are compared with their whole array, so the unused entries must be 0 for equal
    // segments to match.
    std::fill(segment.points.begin() + segment.nPoints, segment.points.end(), 0);
    if (segment.points[0] != segment.slaveStart)
        return fw::TranslateText(QStringLiteral("the first point is not the slave start"));
    if (segment.points[segment.nPoints - 1] != segment.slaveEnd)
        return fw::TranslateText(QStringLiteral("the last point is not the slave end"));
    if (!CheckSlaveSteps(segment))
        return fw::TranslateText(
            QStringLiteral("the difference between two slave positions is out of range (-32,768 to 32,767)"));
    return std::nullopt;
}

} // namespace

std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    // Base 10 is fixed, so "010" is ten and "0x10" is refused. Empty text and values beyond int,
    // such as 2147483648, give no number either.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString ProblemText(const QString& section, const QString& key, const QString& reason)
{
    // One arg call fills all three places at once, so a percent sign in the reason is left as it
    // is.
    return QStringLiteral("[%1] %2: %3").arg(section, key, reason);
}

QStringList SegmentLines(const CCamProfile& profile)
{
    QStringList lines;
    // Numbers run from 1 without a gap, because ReadSegments stops at the first missing one: with
    // Segment1 and Segment3 alone, just the first would be read.
    int k = 0;
    for (const auto& segment : profile.segments) {
        ++k;
        lines << segmentKey(k) + u'=' + segmentText(*segment);
        lines << pointsKey(k) + u'=' + pointsText(*segment);
    }
    return lines;
}

SegmentsRead ReadSegments(const platform::IniFile& ini, const QString& section, CCamProfile& profile)
{
    SegmentsRead read;
    for (int k = 1;; ++k) {
        const QString text = ini.stringValue(section, segmentKey(k));
        if (text.isEmpty())
            return read;
        // Tested after the empty check, so exactly 16 segments end normally at k = 17, and unread
        // is set when a seventeenth is present.
        if (k > CCamProfile::MaxSegments) {
            read.unread =
                ProblemText(section, segmentKey(k),
                            fw::TranslateText(QStringLiteral("a profile holds at most 16 segments")));
            return read;
        }
        auto segment = std::make_unique<CCamSegment>();
        std::optional<QString> problem = readSegmentFields(text, *segment);
        if (problem) {
            read.refused = ProblemText(section, segmentKey(k), *problem);
            return read;
        }
        problem = readPoints(ini.stringValue(section, pointsKey(k)), *segment);
        if (problem) {
            // Earlier segments stay in the profile on a refusal, so the caller must discard it
            // when refused is set.
            read.refused = ProblemText(section, pointsKey(k), *problem);
            return read;
        }
        profile.AppendSegment(std::move(segment));
    }
}

} // namespace cam
