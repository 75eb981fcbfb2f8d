/*
 * Finds resonances and a notch in a gain curve. estimateResonances first adds 20 log10 f to level
 * the curve, then runs findPeaks on it for the resonances and on its negative for the notch.
 * findPeaks works in index units, and frequencyAt converts its refined positions to Hz.
 */
#include "analysis/Resonances.h"

#include <algorithm>
#include <cmath>

namespace uxquilo::analysis {

namespace {

// A peak at i when the curve rises into i and, past any run of equal values, falls after it.
bool isPeak(std::span<const double> v, size_t i)
{
    // Written as a negated comparison so that a NaN on the left also rejects the point. In 1, 3,
    // 3, 2 only the first 3 is a peak.
    if (i == 0 || !std::isfinite(v[i]) || !(v[i] > v[i - 1]))
        return false;
    size_t next = i + 1;
    while (next < v.size() && v[next] == v[i])
        ++next;
    return next < v.size() && v[next] < v[i];
}

// Lowest value from i in one direction until a higher value than v[i] or the end.
double lowestBeforeHigher(std::span<const double> v, size_t i, int direction)
{
    double lowest = v[i];
    for (auto j = static_cast<std::ptrdiff_t>(i) + direction;
         j >= 0 && j < static_cast<std::ptrdiff_t>(v.size()); j += direction) {
        const double value = v[static_cast<size_t>(j)];
        if (value > v[i])
            break;
        lowest = std::min(lowest, value);
    }
    return lowest;
}

// Needs a neighbour on each side, which the loop in findPeaks ensures. For 1, 4, 3 the curvature
// is -4 and the offset 0.5 · (1 - 3) / -4 = 0.25, towards the higher neighbour. An infinite
// neighbour leaves the plain index.
double refinedPosition(std::span<const double> v, size_t i)
{
    const double left = v[i - 1], middle = v[i], right = v[i + 1];
    const double curvature = left - 2.0 * middle + right;
    if (!std::isfinite(curvature) || curvature >= 0.0)
        return static_cast<double>(i);
    const double offset = std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5);
    return static_cast<double>(i) + offset;
}

// Interpolates linearly: position 2.25 between 10 Hz and 14 Hz gives 11 Hz.
double frequencyAt(std::span<const double> frequencies, double position)
{
    const auto below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, frequencies.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return frequencies[below] + fraction * (frequencies[above] - frequencies[below]);
}

} // namespace

std::vector<Peak> findPeaks(std::span<const double> values, double minimumProminence)
{
    std::vector<Peak> peaks;
    for (size_t i = 1; i + 1 < values.size(); ++i) {
        if (!isPeak(values, i))
            continue;
        // In 0, 5, 2, 9, 1 the peak 5 has lowest values 0 on the left and 2 on the right, where 9
        // ends the search. The base is 2 and the prominence 3.
        const double base = std::max(lowestBeforeHigher(values, i, -1), lowestBeforeHigher(values, i, +1));
        const double prominence = values[i] - base;
        if (prominence >= minimumProminence)
            peaks.push_back({i, prominence, refinedPosition(values, i)});
    }
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Peak& a, const Peak& b) { return a.prominence > b.prominence; });
    return peaks;
}

ResonanceEstimates estimateResonances(std::span<const double> frequencies, std::span<const double> gainDb)
{
    const size_t count = std::min(frequencies.size(), gainDb.size());
    std::vector<double> levelled(count);
    // A gain falling as 1 / f, -20 dB at 10 Hz and -40 dB at 100 Hz, becomes 0 dB at both.
    for (size_t i = 0; i < count; ++i)
        levelled[i] = gainDb[i] + 20.0 * std::log10(frequencies[i]);

    ResonanceEstimates estimates;
    for (const Peak& peak : findPeaks(levelled, kMinimumProminenceDb)) {
        if (estimates.resonances.size() == kMaxResonances)
            break;
        estimates.resonances.push_back(frequencyAt(frequencies, peak.position));
    }
    std::vector<double> inverted(count);
    // A gain of minus infinity turns into plus infinity here, which isPeak rejects, so a bin
    // without a response is never taken for the notch.
    std::transform(levelled.begin(), levelled.end(), inverted.begin(), [](double v) { return -v; });
    const auto notches = findPeaks(inverted, kMinimumProminenceDb);
    if (!notches.empty())
        estimates.antiResonance = frequencyAt(frequencies, notches.front().position);
    return estimates;
}

} // namespace uxquilo::analysis
