/*
 * Builds the signal in the frequency domain, transforms it to samples and scales these to the
 * requested peak.
 */
#include "analysis/Multisine.h"

#include "analysis/RealTransform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace uxquilo::analysis {

std::vector<double> multisine(int length, int lastBin, double peak)
{
    if (length < 2 || lastBin < 1 || lastBin > length / 2 - 1)
        return {};
    std::vector<std::complex<double>> spectrum(static_cast<size_t>(length / 2 + 1));
    // For lastBin = 4 the phases are 0, -π/2, -3π/2 and -3π. Bin 0 stays zero, so the signal has
    // no mean.
    for (int k = 1; k <= lastBin; ++k)
        spectrum[static_cast<size_t>(k)] = std::polar(1.0, -std::numbers::pi * k * (k - 1) / lastBin);
    std::vector<double> samples = inverseRealTransform(spectrum, length);
    double largest = 0.0;
    for (double s : samples)
        largest = std::max(largest, std::abs(s));
    for (double& s : samples)
        s *= peak / largest;
    return samples;
}

} // namespace uxquilo::analysis
