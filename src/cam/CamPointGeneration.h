#pragma once

#include "cam/CamSegment.h"

#include <QtGlobal>

#include <vector>

namespace cam {

// The number of points of a segment, both ends included: 1 for a master step of 0, otherwise
// range / step (truncating) + 1, and one more when the step does not divide the range, so that
// the last step is the shorter one. Computed in 64 bits; the result may lie outside the point
// limits (0 or less for a range against the step), which callers check.
qint64 PointCount(qint64 masterRange, qint64 masterStep);
inline qint64 PointCount(const CCamSegment& segment)
{
    return PointCount(segment.MasterRange(), segment.masterStep);
}

enum class Generation {
    Done,           // points generated, every step fits 16 bits
    StepOutOfRange, // points generated, but two consecutive ones differ by more than a 16-bit step
    InvalidRange,   // no points: the count lies outside 1..257, or a segment of several points
                    // has a master range or step that is not above 0; the segment is unchanged
    MissingValues,  // no points: an "Array" segment was given fewer values than it has steps
};

// Generates the points of the segment from its master range and step, its slave start and end
// and its curve shape, and sets nPoints. Point i (i < nPoints - 1) lies at master
// masterStart + i * masterStep; the last point is slaveEnd for every shape and the entries after
// it become 0. "Array" takes points 0 .. nPoints - 2 from values when they are given and keeps
// them otherwise; an unknown shape keeps them.
Generation CalcSegmentPoints(CCamSegment& segment, const std::vector<int>* values = nullptr);

// True when every two consecutive points of the segment differ by -32768 to 32767.
bool CheckSlaveSteps(const CCamSegment& segment);

} // namespace cam
