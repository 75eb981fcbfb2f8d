/*
 * Builds cam segments and profiles from plain numbers, with points computed by the production code
 * in cam::CalcSegmentPoints. segmentValues feeds generated, which in turn feeds chainedProfile.
 * The functions are inline because several test sources include this header.
 */
#pragma once

#include "cam/CamPointGeneration.h"
#include "cam/CamProfile.h"

#include <QString>

#include <memory>
#include <vector>

// Segments and profiles for the cam tests.
namespace camtest {

// Sets only the inputs and computes no points; the editor tests pass the result to UpdateSegment.
inline CCamSegment segmentValues(const QString& shape, int masterStart, int masterEnd, int slaveStart,
                                 int slaveEnd, int masterStep)
{
    CCamSegment segment;
    segment.masterStart = masterStart;
    segment.masterEnd = masterEnd;
    segment.slaveStart = slaveStart;
    segment.slaveEnd = slaveEnd;
    segment.masterStep = masterStep;
    segment.curveShape = shape;
    return segment;
}

// A generated segment; the array values are used for "Array".
inline std::unique_ptr<CCamSegment> generated(const QString& shape, int masterStart, int masterEnd,
                                              int slaveStart, int slaveEnd, int masterStep,
                                              const std::vector<int>& values = {})
{
    auto segment = std::make_unique<CCamSegment>(
        segmentValues(shape, masterStart, masterEnd, slaveStart, slaveEnd, masterStep));
    // Null stands for no values given. Array values leave out the last point, which is the slave
    // end: 1000, 1020, 1090 and then 1100.
    cam::CalcSegmentPoints(*segment, values.empty() ? nullptr : &values);
    return segment;
}

// Only the first nPoints entries of the point storage count; the rest is left out of comparisons.
inline std::vector<int> usedPoints(const CCamSegment& segment)
{
    return {segment.points.begin(), segment.points.begin() + segment.nPoints};
}

// A chained profile of a straight line, an array and a sine, 11 + 4 + 5 points.
inline std::unique_ptr<CCamProfile> chainedProfile(int number = 1)
{
    auto profile = std::make_unique<CCamProfile>();
    profile->number = number;
    profile->AppendSegment(generated("Straight Line", 0, 100, 0, 1000, 10));
    profile->AppendSegment(generated("Array", 100, 130, 1000, 1100, 10, {1000, 1020, 1090}));
    profile->AppendSegment(generated("sin(-90 to 90)", 130, 210, 1100, 600, 20));
    return profile;
}

} // namespace camtest
