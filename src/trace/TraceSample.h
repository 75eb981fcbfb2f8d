#pragma once

#include <vector>

namespace trace {

// Words a channel of the drive's recorder holds; one block read uploads them all.
inline constexpr int kTraceBufferSamples = 1000;

// One decoded sample of the two-channel recorder.
struct TraceSample
{
    double timeMs = 0;
    double channel1 = 0; // drive counts, signed 15-bit
    double channel2 = 0;
    double io1 = 0; // the I/O trace as charted: its level plus the trace's origin
    double io2 = 0;
    int io1Level = 0; // 0 while the signal is off, the I/O scale while it is on
    int io2Level = 0;
};

// Smallest and largest time and channel values of a trace (channels in drive counts). An empty
// trace leaves the starting values: maxima -2147483648, minima 2147483647.
struct TraceExtremes
{
    double minTime = 2147483647.0;
    double maxTime = -2147483648.0;
    double minChannel1 = 2147483647.0;
    double maxChannel1 = -2147483648.0;
    double minChannel2 = 2147483647.0;
    double maxChannel2 = -2147483648.0;

    void include(const TraceSample& sample);
};

TraceExtremes ExtremesOf(const std::vector<TraceSample>& samples);

enum class IoTrace { First, Second };

// Moves an I/O trace by whole scale steps (direction 0 only applies a new scale): every sample's
// value loses its old level and gains direction x scale, a level that is on becomes the scale, and
// the value gets the new level back.
void ShiftIoTrace(std::vector<TraceSample>& samples, IoTrace which, int direction, int scale);

// The I/O levels of samples whose values were stored with their origins: a value whose whole part
// equals the origin is off (level 0), any other is on at the I/O scale.
void AssignIoLevels(std::vector<TraceSample>& samples, int origin1, int origin2, int scale1, int scale2);

} // namespace trace
