/*
 * Turns a segment's range, step, slave ends and curve shape into its table of slave points.
 * CalcSegmentPoints refuses unusable input before it touches the segment, fills all points but the
 * last from a formula or from given values, and closes with the slave end. CheckSlaveSteps then
 * looks at the stored points, so StepOutOfRange comes back with the segment already changed, and a
 * caller that wants the old points must work on a copy.
 */
#include "cam/CamPointGeneration.h"

#include "cam/CamCurveShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace cam {

namespace {

constexpr double Pi = 3.141592653589793;

// Toward zero; the formulas stay between slave start and slave end, the clamp only keeps a
// rounding at the edge of 32 bits defined.
int toPoint(double value)
{
    const double clamped = std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    return static_cast<int>(clamped);
}

bool generatable(const CCamSegment& segment, qint64 count)
{
    if (count < 1 || count > CCamSegment::MaxPoints)
        return false;
    // A single point needs no step. Several points need both above 0, as the formulas divide by
    // the range.
    return count == 1 || (segment.MasterRange() > 0 && segment.masterStep > 0);
}

// Point i of a formula shape; x is the master distance from the segment's start.
int shapePoint(CurveShape shape, const CCamSegment& segment, double x)
{
    const double start = segment.slaveStart;
    const double range = double(segment.MasterRange());
    const double slaveRange = double(segment.SlaveRange());
    switch (shape) {
    case CurveShape::StraightLine:
        // Floor and truncation part below zero: -2.5 becomes -3 here but -2 in the sine shapes.
        return toPoint(std::floor(x * (slaveRange / range) + start));
    case CurveShape::SinMinus90To90:
        // The sine runs from -1 to 1, so adding 1 and halving gives 0 to slaveRange; halfway
        // along, the point is start + slaveRange / 2.
        return toPoint(start + (std::sin(-Pi / 2 + x * Pi / range) + 1) * slaveRange / 2);
    case CurveShape::Sin0To90:
        return toPoint(start + std::sin(x * Pi / 2 / range) * slaveRange);
    case CurveShape::SinMinus90To0:
        return toPoint(start + (std::sin(-Pi / 2 + x * Pi / 2 / range) + 1) * slaveRange);
    case CurveShape::Array:
        break;
    }
    return 0;
}

} // namespace

qint64 PointCount(qint64 masterRange, qint64 masterStep)
{
    if (masterStep == 0)
        return 1;
    qint64 count = masterRange / masterStep + 1;
    // Range 100 with step 30 gives 3 + 1, and the remainder of 10 adds the fifth point.
    if (masterRange % masterStep != 0)
        ++count;
    return count;
}

Generation CalcSegmentPoints(CCamSegment& segment, const std::vector<int>* values)
{
    const qint64 count = PointCount(segment);
    if (!generatable(segment, count))
        return Generation::InvalidRange;
    const int last = static_cast<int>(count) - 1;
    const std::optional<CurveShape> shape = FindCurveShape(segment.curveShape);
    const bool takesValues = shape == CurveShape::Array && values;
    // The last point comes from slaveEnd, so one value fewer than there are points is enough.
    if (takesValues && values->size() < std::size_t(last))
        return Generation::MissingValues;

    for (int i = 0; i < last; ++i) {
        if (takesValues)
            segment.points[i] = (*values)[i];
        else if (shape && shape != CurveShape::Array)
            segment.points[i] = shapePoint(*shape, segment, double(qint64(segment.masterStep) * i));
    }
    segment.points[last] = segment.slaveEnd;
    std::fill(segment.points.begin() + last + 1, segment.points.end(), 0);
    segment.nPoints = last + 1;
    return CheckSlaveSteps(segment) ? Generation::Done : Generation::StepOutOfRange;
}

bool CheckSlaveSteps(const CCamSegment& segment)
{
    if (segment.nPoints < 1 || segment.nPoints > CCamSegment::MaxPoints)
        return false;
    for (int i = 1; i < segment.nPoints; ++i) {
        // Two int points can lie further apart than an int holds, hence the 64-bit difference.
        const qint64 step = qint64(segment.points[i]) - segment.points[i - 1];
        if (step < CCamSegment::MinSlaveStep || step > CCamSegment::MaxSlaveStep)
            return false;
    }
    return true;
}

} // namespace cam
