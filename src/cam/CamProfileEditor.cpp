/*
 * Rebuilds segments of a profile held by reference, with UpdateSegment as the one place where a
 * segment is generated and stored. RestartSegment feeds it a copy of an existing segment moved to
 * a new start, and the chaining and deleting methods use that for the segment right after the
 * changed one. Segments further on are not regenerated: ShiftMasters changes just their master
 * positions, so their points and counts stay. UpdateSegment leaves the neighbours alone, so
 * ChainFollowing has to be called after it for the next segment to join on.
 */
#include "cam/CamProfileEditor.h"

#include "cam/CamCurveShape.h"
#include "cam/CamPointGeneration.h"

#include <limits>
#include <optional>

namespace cam {

namespace {

bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

ProfileEditor::Result resultOf(Generation generation)
{
    switch (generation) {
    case Generation::Done:
        return ProfileEditor::Result::Done;
    case Generation::StepOutOfRange:
        return ProfileEditor::Result::StepOutOfRange;
    case Generation::InvalidRange:
        return ProfileEditor::Result::InvalidRange;
    case Generation::MissingValues:
        return ProfileEditor::Result::MissingValues;
    }
    return ProfileEditor::Result::InvalidRange;
}

std::vector<int> usedPoints(const CCamSegment& segment)
{
    // Leaves out the entries after nPoints, whose zeros would otherwise pass for array values.
    return {segment.points.begin(), segment.points.begin() + segment.nPoints};
}

} // namespace

// The reference is kept, so the profile must outlive the editor.
ProfileEditor::ProfileEditor(CCamProfile& profile)
    : m_profile(profile)
{}

int ProfileEditor::SegmentCount() const
{
    return static_cast<int>(m_profile.segments.size());
}

ProfileEditor::Result ProfileEditor::UpdateSegment(int index, const CCamSegment& values, bool insert,
                                                   const std::vector<int>* arrayValues)
{
    const std::optional<CurveShape> shape = FindCurveShape(values.curveShape);
    if (!shape)
        return Result::UnknownShape;
    if (index < 0 || index > SegmentCount() || (!insert && index == SegmentCount()))
        return Result::NoSuchSegment;
    if (insert && SegmentCount() >= CCamProfile::MaxSegments)
        return Result::TooManySegments;

    auto segment = std::make_unique<CCamSegment>(values);
    segment->curveShape = CurveShapeName(*shape);
    std::vector<int> oldPoints;
    // oldPoints is declared outside this block because arrayValues still points to it when
    // CalcSegmentPoints runs.
    if (*shape == CurveShape::Array && !insert && !arrayValues) {
        oldPoints = usedPoints(*m_profile.segments[index]);
        arrayValues = &oldPoints;
    }
    const Generation generation = CalcSegmentPoints(*segment, arrayValues);
    if (generation != Generation::Done)
        return resultOf(generation);

    // The profile is unchanged up to here, so a refusal above leaves it intact. A replacement also
    // takes off the old count, before the old segment is destroyed: with a total of 20, replacing
    // 5 points by 9 gives 24.
    m_profile.pointTotal += segment->nPoints;
    if (insert) {
        m_profile.segments.insert(m_profile.segments.begin() + index, std::move(segment));
    } else {
        m_profile.pointTotal -= m_profile.segments[index]->nPoints;
        m_profile.segments[index] = std::move(segment);
    }
    return Result::Done;
}

ProfileEditor::Result ProfileEditor::RestartSegment(int index, qint64 masterStart, int slaveStart)
{
    // The callers have checked index. The end is summed in 64 bits: a length of 1000 restarted at
    // 2147483000 would end at 2147484000, above the int limit of 2147483647, and is refused.
    const CCamSegment& old = *m_profile.segments[index];
    const qint64 masterEnd = masterStart + old.MasterRange();
    if (!fitsInt(masterStart) || !fitsInt(masterEnd))
        return Result::InvalidRange;
    CCamSegment values = old;
    values.masterStart = static_cast<int>(masterStart);
    values.masterEnd = static_cast<int>(masterEnd);
    values.slaveStart = slaveStart;
    std::vector<int> arrayValues = usedPoints(old);
    if (!arrayValues.empty())
        arrayValues.front() = slaveStart;
    const bool isArray = FindCurveShape(old.curveShape) == CurveShape::Array;
    return UpdateSegment(index, values, false, isArray ? &arrayValues : nullptr);
}

ProfileEditor::Result ProfileEditor::SetNextSlaveStart(int index, int slaveStart)
{
    if (index < 0 || index >= SegmentCount())
        return Result::NoSuchSegment;
    if (index + 1 == SegmentCount())
        return Result::Done;
    return RestartSegment(index + 1, m_profile.segments[index + 1]->masterStart, slaveStart);
}

ProfileEditor::Result ProfileEditor::ChainFollowing(int index)
{
    if (index < 0 || index >= SegmentCount())
        return Result::NoSuchSegment;
    if (index + 1 == SegmentCount())
        return Result::Done;
    const CCamSegment& segment = *m_profile.segments[index];
    // The masters are shifted even when the restart is refused, so the master positions still
    // join; the restart's refusal is then the result reported.
    const Result restart = RestartSegment(index + 1, segment.masterEnd, segment.slaveEnd);
    const bool shifted = ShiftMasters(index + 1, segment.masterEnd);
    if (restart != Result::Done)
        return restart;
    return shifted ? Result::Done : Result::InvalidRange;
}

ProfileEditor::Deletion ProfileEditor::DeleteSegment(int index, bool keepSuccessorWhenRefused)
{
    if (index < 0 || index >= SegmentCount())
        return Deletion::NoSuchSegment;
    const CCamSegment& deleted = *m_profile.segments[index];
    bool successorKept = false;
    // Done before the erase, so that a refusal can still leave the profile unchanged. The restart
    // replaces the element at index + 1, so the reference to the deleted segment stays valid.
    if (index + 1 < SegmentCount() &&
        RestartSegment(index + 1, deleted.masterStart, deleted.slaveStart) != Result::Done) {
        if (!keepSuccessorWhenRefused)
            return Deletion::SuccessorRefused;
        successorKept = true;
    }
    // Copied because the erase destroys the segment that deleted refers to.
    const int firstStart = deleted.masterStart;
    m_profile.pointTotal -= deleted.nPoints;
    m_profile.segments.erase(m_profile.segments.begin() + index);
    ShiftMasters(index, firstStart);
    return successorKept ? Deletion::DeletedSuccessorKept : Deletion::Deleted;
}

bool ProfileEditor::ShiftMasters(int index, int firstStart)
{
    // All positions are worked out before the first one is stored, so an overflow halfway moves
    // nothing. From 100, lengths 50 and 30 give 100 to 150 and 150 to 180. With index at the end
    // of the chain there is nothing to move and the result is true.
    std::vector<std::pair<int, int>> moved;
    qint64 start = firstStart;
    for (int i = index; i < SegmentCount(); ++i) {
        const qint64 end = start + m_profile.segments[i]->MasterRange();
        if (!fitsInt(end))
            return false;
        moved.emplace_back(static_cast<int>(start), static_cast<int>(end));
        start = end;
    }
    for (int i = index; i < SegmentCount(); ++i) {
        m_profile.segments[i]->masterStart = moved[i - index].first;
        m_profile.segments[i]->masterEnd = moved[i - index].second;
    }
    return true;
}

} // namespace cam
