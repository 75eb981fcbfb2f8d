/*
 * Keeps the value ranges of a trace and moves its I/O curves on the chart. An I/O value is an
 * origin plus a level, where level 0 means off. ShiftIoTrace subtracts the stored level to find
 * the origin, so level and value must agree.
 */
#include "trace/TraceSample.h"

#include <algorithm>
#include <cmath>

namespace trace {

void TraceExtremes::include(const TraceSample& sample)
{
    minTime = std::min(minTime, sample.timeMs);
    maxTime = std::max(maxTime, sample.timeMs);
    minChannel1 = std::min(minChannel1, sample.channel1);
    maxChannel1 = std::max(maxChannel1, sample.channel1);
    minChannel2 = std::min(minChannel2, sample.channel2);
    maxChannel2 = std::max(maxChannel2, sample.channel2);
}

TraceExtremes ExtremesOf(const std::vector<TraceSample>& samples)
{
    TraceExtremes extremes;
    for (const TraceSample& sample : samples)
        extremes.include(sample);
    return extremes;
}

namespace {

void shiftOne(double& value, int& level, int direction, int scale)
{
    // The base is the new origin. Value 300 with level 100, direction 1 and scale 50 gives base
    // 250, level 50 and value 300.
    const double base = value + double(direction) * scale - level;
    if (level != 0)
        level = scale;
    value = base + level;
}

} // namespace

void ShiftIoTrace(std::vector<TraceSample>& samples, IoTrace which, int direction, int scale)
{
    for (TraceSample& sample : samples) {
        if (which == IoTrace::First)
            shiftOne(sample.io1, sample.io1Level, direction, scale);
        else
            shiftOne(sample.io2, sample.io2Level, direction, scale);
    }
}

void AssignIoLevels(std::vector<TraceSample>& samples, int origin1, int origin2, int scale1, int scale2)
{
    auto levelOf = [](double value, int origin, int scale) {
        // A value whose whole part equals the origin counts as off; anything else is on and gets
        // the scale as its level.
        return std::trunc(value) == origin ? 0 : scale;
    };
    for (TraceSample& sample : samples) {
        sample.io1Level = levelOf(sample.io1, origin1, scale1);
        sample.io2Level = levelOf(sample.io2, origin2, scale2);
    }
}

} // namespace trace
