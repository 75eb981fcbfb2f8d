/*
 * Chooses the measurement band and turns summed spectra into a response with gain, phase and
 * resonance estimates.
 */
#include "analysis/ResponseAnalysis.h"

#include <algorithm>
#include <cmath>

namespace uxquilo::analysis {

int lastBinFor(double measurementFrequency, double sampleTime, int recordLength)
{
    if (!(measurementFrequency > 0.0) || !(sampleTime > 0.0) || recordLength < 4)
        return 0;
    // 100 Hz at 0.001 s over 1000 samples gives bin 100. The limit is applied before the cast, so
    // a huge frequency can't overflow the int.
    const double bin = std::round(measurementFrequency * sampleTime * recordLength);
    return static_cast<int>(std::min(bin, static_cast<double>(recordLength / 2 - 1)));
}

MeasuredResponse analyseResponse(const CrossSpectra& spectra, double sampleTime, int lastBin)
{
    MeasuredResponse result;
    // Bin 0 is left out because levelling takes the logarithm of the frequency. A lastBin of 0
    // makes response() throw.
    result.response = spectra.response(sampleTime, 1, lastBin);
    result.gainDb = gainDb(result.response.values);
    result.phaseDeg = phaseDeg(result.response.values);
    result.estimates = estimateResonances(result.response.frequencies(), result.gainDb);
    return result;
}

} // namespace uxquilo::analysis
