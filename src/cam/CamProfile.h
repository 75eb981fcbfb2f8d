#pragma once

#include "cam/CamSegment.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// One cam profile: a numbered chain of segments in master order. The profile owns its segments;
// pointTotal is the sum of their point counts.
class CCamProfile
{
public:
    static constexpr int MaxSegments = 16;
    static constexpr int MinNumber = 1;
    static constexpr int MaxNumber = 256;

    CCamProfile() = default;
    ~CCamProfile();
    CCamProfile(const CCamProfile&) = delete;
    CCamProfile& operator=(const CCamProfile&) = delete;
    CCamProfile(CCamProfile&&) noexcept = default;
    CCamProfile& operator=(CCamProfile&&) noexcept = default;

    int number = -1;
    quint16 type = 0;
    int pointTotal = 0;
    std::vector<std::unique_ptr<CCamSegment>> segments;
    bool download = true;

    // The number of point steps: pointTotal minus the number of segments.
    int Size() const { return pointTotal - static_cast<int>(segments.size()); }

    // Appends the segment and counts its points.
    void AppendSegment(std::unique_ptr<CCamSegment> segment);
    // Deletes every segment; pointTotal becomes 0.
    void DeleteSegments();
    // Exchanges the segments and point totals of the two profiles (number, type and download
    // flag stay), so that a profile read from a file can replace the segments of this one.
    void SwapSegments(CCamProfile& other) noexcept;

    // A profile with the same number, flags and copies of the segments, for changes that are tried
    // out before they are taken (SwapSegments).
    std::unique_ptr<CCamProfile> Clone() const;

    // Same numbers, flags and segments.
    bool HasSameContents(const CCamProfile& other) const;
};
