/*
 * Converts a chart time to a sample number and formats the cursor and measurement texts.
 */
#include "trace/TraceReadout.h"

#include <cmath>

namespace trace {

std::optional<int> SampleNumberAt(double timeMs, double firstTimeMs, double periodMs, int sampleCount)
{
    // The negated comparison also rejects a NaN period.
    if (!(periodMs > 0) || sampleCount < 1)
        return std::nullopt;
    // Rounds to the nearest sample: with first time and period 0.25, time 0.6 gives 1.4, then
    // offset 1 and sample 2. The range is tested before the conversion to int, which could
    // otherwise overflow.
    const double offset = std::floor((timeMs - firstTimeMs) / periodMs + 0.5);
    if (!(offset >= 0) || offset >= sampleCount)
        return std::nullopt;
    return int(offset) + 1;
}

QString TimeReadout(const QString& axisName, double timeMs)
{
    return axisName + QString::asprintf(" = %0.3f", timeMs);
}

QString ValueReadout(const QString& variableName, const QString& unitText, double value)
{
    return variableName + unitText + QString::asprintf(" = %0.0f", value);
}

QString TimeDifferenceReadout(const QString& axisName, double firstTimeMs, double secondTimeMs)
{
    // The absolute value makes the order of the two measure points irrelevant.
    return axisName + QString::asprintf("(d=%0.3f)", std::fabs(secondTimeMs - firstTimeMs));
}

QString ValueDifferenceReadout(const QString& variableName, const QString& unitText, double firstValue,
                               double secondValue)
{
    return variableName + unitText + QString::asprintf("(d=%0.0f)", std::fabs(secondValue - firstValue));
}

} // namespace trace
