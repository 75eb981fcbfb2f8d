/*
 * Moves and copies a profile's segments while keeping pointTotal in step with them.
 */
#include "cam/CamProfile.h"

#include <algorithm>
#include <utility>

CCamProfile::~CCamProfile() = default;

void CCamProfile::AppendSegment(std::unique_ptr<CCamSegment> segment)
{
    // The count is read before the move below, which leaves segment null; the caller must pass a
    // segment, not null.
    pointTotal += segment->nPoints;
    segments.push_back(std::move(segment));
}

void CCamProfile::DeleteSegments()
{
    segments.clear();
    pointTotal = 0;
}

void CCamProfile::SwapSegments(CCamProfile& other) noexcept
{
    std::swap(segments, other.segments);
    std::swap(pointTotal, other.pointTotal);
}

std::unique_ptr<CCamProfile> CCamProfile::Clone() const
{
    auto copy = std::make_unique<CCamProfile>();
    copy->number = number;
    copy->type = type;
    copy->download = download;
    for (const auto& segment : segments)
        copy->AppendSegment(std::make_unique<CCamSegment>(*segment));
    // AppendSegment has already summed the points; this makes the copy carry the source's total as
    // it stands, which HasSameContents compares.
    copy->pointTotal = pointTotal;
    return copy;
}

bool CCamProfile::HasSameContents(const CCamProfile& other) const
{
    // Compares the segments themselves: comparing the pointers would make a clone with segments
    // differ from its source.
    const auto sameSegment = [](const std::unique_ptr<CCamSegment>& a,
                                const std::unique_ptr<CCamSegment>& b) { return *a == *b; };
    return number == other.number && type == other.type && pointTotal == other.pointTotal &&
           download == other.download &&
           std::equal(segments.begin(), segments.end(), other.segments.begin(), other.segments.end(),
                      sameSegment);
}
