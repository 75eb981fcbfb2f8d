#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace uxquilo::analysis {

// A local extreme of a curve and how far it stands out from its surroundings.
struct Peak
{
    size_t index = 0;
    double prominence = 0.0; // height above the higher of the two lowest points before a higher one
    double position = 0.0;   // index refined by a parabola through the peak and its neighbours
};

// Local maxima with at least the given prominence, most prominent first. The first and the last point
// are never peaks; neither are points that are not finite.
std::vector<Peak> findPeaks(std::span<const double> values, double minimumProminence);

struct ResonanceEstimates
{
    std::vector<double> resonances;      // Hz, most prominent first, at most kMaxResonances
    std::optional<double> antiResonance; // Hz, the most prominent notch
};

inline constexpr double kMinimumProminenceDb = 3.0;
inline constexpr size_t kMaxResonances = 3;

// Resonances (peaks) and the anti-resonance (notch) of a speed-over-torque gain curve. The rigid
// body's fall of 20 dB per decade is taken out first, so that only the shaft's peaks and notches stand
// out. Frequencies must be positive and increasing.
ResonanceEstimates estimateResonances(std::span<const double> frequencies, std::span<const double> gainDb);

} // namespace uxquilo::analysis
