/*
 * Estimates a transfer function from pairs of recorded input and output. CrossSpectra sums
 * conj(X)·Y and |X|² record by record, and response() divides the sums, so records are averaged
 * before the division and a stronger record weighs more. A caller adds records first and then asks
 * for a band of bins. gainDb and phaseDeg turn the resulting complex values into curves.
 */
#include "analysis/FrequencyResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace uxquilo::analysis {

namespace {

constexpr double kUnexcitedRatio = 1e-12; // of the strongest bin's input energy

} // namespace

std::vector<double> FrequencyResponse::frequencies() const
{
    std::vector<double> result(values.size());
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = frequency(i);
    return result;
}

std::vector<std::complex<double>> spectrum(std::span<const double> record)
{
    // The bins are a view into the local transform's buffer, so they are copied out before it is
    // destroyed.
    RealTransform transform(static_cast<int>(record.size()));
    const auto bins = transform.transform(record);
    return {bins.begin(), bins.end()};
}

CrossSpectra::CrossSpectra(int recordLength)
    : m_transform(recordLength)
    , m_syx(static_cast<size_t>(recordLength / 2 + 1))
    , m_sxx(static_cast<size_t>(recordLength / 2 + 1))
{}

void CrossSpectra::add(std::span<const double> input, std::span<const double> output)
{
    const auto x = m_transform.transform(input);
    // Both transforms write to the same output buffer, so X must be copied before the transform of
    // the output overwrites it.
    m_inputSpectrum.assign(x.begin(), x.end());
    const auto y = m_transform.transform(output);
    for (size_t k = 0; k < m_syx.size(); ++k) {
        // With X = 2 and Y = 4i this adds 8i here and 4 to Sxx, giving H = 2i.
        m_syx[k] += std::conj(m_inputSpectrum[k]) * y[k];
        m_sxx[k] += std::norm(m_inputSpectrum[k]);
    }
    ++m_records;
}

void CrossSpectra::clear()
{
    std::fill(m_syx.begin(), m_syx.end(), std::complex<double>());
    std::fill(m_sxx.begin(), m_sxx.end(), 0.0);
    m_records = 0;
}

FrequencyResponse CrossSpectra::response(double sampleTime, int firstBin, int lastBin) const
{
    const int bins = static_cast<int>(m_syx.size());
    if (sampleTime <= 0.0 || firstBin < 0 || lastBin >= bins || firstBin > lastBin)
        throw std::invalid_argument("bins outside the record's spectrum");
    FrequencyResponse response;
    response.resolution = 1.0 / (sampleTime * recordLength());
    response.minimumFrequency = firstBin * response.resolution;
    // Rounding leaves a trace of energy in bins that were not excited; their ratio means nothing.
    const double floor = *std::max_element(m_sxx.begin(), m_sxx.end()) * kUnexcitedRatio;
    response.values.reserve(static_cast<size_t>(lastBin - firstBin + 1));
    for (int k = firstBin; k <= lastBin; ++k) {
        const auto at = static_cast<size_t>(k);
        response.values.push_back(m_sxx[at] > floor ? m_syx[at] / m_sxx[at] : std::complex<double>());
    }
    return response;
}

std::vector<double> gainDb(std::span<const std::complex<double>> values)
{
    std::vector<double> gain(values.size());
    std::transform(values.begin(), values.end(), gain.begin(),
                   [](std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); });
    return gain;
}

std::vector<double> phaseDeg(std::span<const std::complex<double>> values)
{
    std::vector<double> phase(values.size());
    std::transform(values.begin(), values.end(), phase.begin(),
                   [](std::complex<double> h) { return std::arg(h) * 180.0 / std::numbers::pi; });
    return phase;
}

} // namespace uxquilo::analysis
