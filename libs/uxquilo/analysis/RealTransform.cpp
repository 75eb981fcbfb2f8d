/*
 * Wraps FFTW's one-dimensional real transforms. The forward class plans once and copies each
 * record into its own buffer, while the inverse function plans, runs and frees everything in one
 * call. Neither direction scales, so going forward and back multiplies the samples by the length.
 */
#include "analysis/RealTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <stdexcept>

namespace uxquilo::analysis {

static_assert(sizeof(std::complex<double>) == sizeof(fftw_complex));

// The plan is tied to both buffers, so the members must stay declared in this order, with the plan
// last.
RealTransform::RealTransform(int length)
    : m_length(length)
    , m_in(static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<size_t>(length))))
    , m_out(static_cast<std::complex<double>*>(
          fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(length / 2 + 1))))
    , m_plan(fftw_plan_dft_r2c_1d(length, m_in, reinterpret_cast<fftw_complex*>(m_out), FFTW_ESTIMATE))
{
    // The destructor doesn't run when a constructor throws, so the buffers are freed here.
    if (!m_plan) {
        fftw_free(m_in);
        fftw_free(m_out);
        throw std::invalid_argument("no transform for this record length");
    }
}

RealTransform::~RealTransform()
{
    fftw_destroy_plan(static_cast<fftw_plan>(m_plan));
    fftw_free(m_in);
    fftw_free(m_out);
}

// The returned span points into m_out: the next call overwrites it, and it ends with this object.
std::span<const std::complex<double>> RealTransform::transform(std::span<const double> record)
{
    if (record.size() != static_cast<size_t>(m_length))
        throw std::invalid_argument("record length differs from the transform's");
    std::copy(record.begin(), record.end(), m_in);
    fftw_execute(static_cast<fftw_plan>(m_plan));
    return {m_out, static_cast<size_t>(m_length / 2 + 1)};
}

std::vector<double> inverseRealTransform(std::span<const std::complex<double>> halfSpectrum, int length)
{
    const size_t bins = static_cast<size_t>(length / 2 + 1);
    auto* in = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * bins));
    auto* out = static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<size_t>(length)));
    const fftw_plan plan = fftw_plan_dft_c2r_1d(length, in, out, FFTW_ESTIMATE);
    // Planning may use the arrays, so they are filled afterwards.
    for (size_t k = 0; k < bins; ++k) {
        // Bins beyond a short half spectrum count as zero, and surplus ones are ignored.
        const std::complex<double> value = k < halfSpectrum.size() ? halfSpectrum[k] : 0.0;
        in[k][0] = value.real();
        in[k][1] = value.imag();
    }
    fftw_execute(plan);
    std::vector<double> samples(out, out + length);
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    return samples;
}

} // namespace uxquilo::analysis
