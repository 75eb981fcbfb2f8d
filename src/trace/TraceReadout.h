#pragma once

#include <QString>

#include <optional>

// The cursor read-outs and measurements that the chart's axis titles show.
namespace trace {

// The number (from 1) of the recorded sample nearest to a time on the chart, or nothing when the
// time lies more than half a sample period outside the recording. firstTimeMs is the time of
// sample 1.
std::optional<int> SampleNumberAt(double timeMs, double firstTimeMs, double periodMs, int sampleCount);

// "Time[ms] = 12.375": the time with three decimals.
QString TimeReadout(const QString& axisName, double timeMs);
// The channel's name, its unit text and " = " with the value as a whole number.
QString ValueReadout(const QString& variableName, const QString& unitText, double value);
// Between two measure points: "(d=%0.3f)" of the time and "(d=%0.0f)" of the value difference.
QString TimeDifferenceReadout(const QString& axisName, double firstTimeMs, double secondTimeMs);
QString ValueDifferenceReadout(const QString& variableName, const QString& unitText, double firstValue,
                               double secondValue);

} // namespace trace
