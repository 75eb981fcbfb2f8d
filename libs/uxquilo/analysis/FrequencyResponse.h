#pragma once

#include "analysis/RealTransform.h"

#include <complex>
#include <span>
#include <vector>

namespace uxquilo::analysis {

// A frequency response at equally spaced frequencies.
struct FrequencyResponse
{
    double minimumFrequency = 0.0; // Hz, of the first point
    double resolution = 0.0;       // Hz between points
    std::vector<std::complex<double>> values;

    double frequency(size_t point) const
    {
        return minimumFrequency + resolution * static_cast<double>(point);
    }
    std::vector<double> frequencies() const;
};

// Bins 0 to length / 2 of a record (unnormalised discrete Fourier transform).
std::vector<std::complex<double>> spectrum(std::span<const double> record);

// Sums over records of the cross spectrum Syx = conj(X) Y and the input's auto spectrum Sxx = |X|^2.
class CrossSpectra
{
public:
    explicit CrossSpectra(int recordLength);

    // One record of input x (the excitation) and output y (the response), recordLength samples each.
    void add(std::span<const double> input, std::span<const double> output);
    void clear();

    int recordLength() const { return m_transform.length(); }
    int records() const { return m_records; }

    // H = Syx / Sxx at bins firstBin to lastBin, for records sampled every sampleTime seconds. A bin
    // without input energy (below 1e-12 of the strongest) gives 0.
    FrequencyResponse response(double sampleTime, int firstBin, int lastBin) const;

private:
    RealTransform m_transform;
    std::vector<std::complex<double>> m_inputSpectrum;
    std::vector<std::complex<double>> m_syx;
    std::vector<double> m_sxx;
    int m_records = 0;
};

// 20 log10 |H|; minus infinity where H is 0.
std::vector<double> gainDb(std::span<const std::complex<double>> values);
// arg H in degrees, -180 to 180.
std::vector<double> phaseDeg(std::span<const std::complex<double>> values);

} // namespace uxquilo::analysis
