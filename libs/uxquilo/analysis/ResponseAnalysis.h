#pragma once

#include "analysis/FrequencyResponse.h"
#include "analysis/Resonances.h"

namespace uxquilo::analysis {

// The measured response over the band with its gain, phase and resonance estimates.
struct MeasuredResponse
{
    FrequencyResponse response;
    std::vector<double> gainDb;
    std::vector<double> phaseDeg;
    ResonanceEstimates estimates;
};

// Highest bin of the measurement band: the bin nearest to the measurement frequency, at most one
// below the Nyquist bin; 0 when the band holds no bin.
int lastBinFor(double measurementFrequency, double sampleTime, int recordLength);

// H over bins 1 to lastBin of the summed spectra, its gain and phase, and the estimates.
MeasuredResponse analyseResponse(const CrossSpectra& spectra, double sampleTime, int lastBin);

} // namespace uxquilo::analysis
