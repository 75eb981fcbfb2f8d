#pragma once

#include <complex>
#include <span>
#include <vector>

namespace uxquilo::analysis {

// Real-to-complex transform of records of one length, with the plan and buffers kept for reuse.
class RealTransform
{
public:
    explicit RealTransform(int length);
    ~RealTransform();
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    int length() const { return m_length; }
    // Bins 0 to length / 2 of the record (unnormalised). The record must have `length` samples.
    std::span<const std::complex<double>> transform(std::span<const double> record);

private:
    int m_length;
    double* m_in;
    std::complex<double>* m_out;
    void* m_plan;
};

// Unnormalised inverse of a half spectrum (bins 0 to length / 2) into `length` real samples.
std::vector<double> inverseRealTransform(std::span<const std::complex<double>> halfSpectrum, int length);

} // namespace uxquilo::analysis
