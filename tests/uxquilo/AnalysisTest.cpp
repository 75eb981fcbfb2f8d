/*
 * Checks the frequency-response mathematics on signals whose answers are known beforehand. The
 * early tests take the excitation, the cross spectra, the gain and phase conversion, the peak
 * search and the bin limit one by one. The two-mass tests then chain them: a multisine drives a
 * simulated axis in both directions, the recorded torque and speed are accumulated as spectra, and
 * the estimated resonances are compared with the closed-form frequencies. Records have to match
 * the length their accumulator was built for, and responses start at bin 1, so index 0 of a result
 * is not the constant component.
 */
#include "TwoMassSimulation.h"

#include "analysis/FrequencyResponse.h"
#include "analysis/Multisine.h"
#include "analysis/ResponseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace uxquilo::analysis;

namespace {

// One period in samples. The multisine and the CrossSpectra that takes its records are both built
// with this length and have to agree.
constexpr int kLength = 1024;
// 256 samples passed to the simulation ahead of the recorded period, so that the start-up
// transient can fade first.
constexpr int kLeadIn = kLength / 4;
constexpr double kPi = std::numbers::pi;

// Upper band edge in hertz at 80 % of Nyquist: 0.8 / (2 * 250e-6) = 1600 Hz, and 800 Hz at 500 us.
// In bins this is 0.4 * 1024 = 409.6 whatever the sampling time.
double measurementBand(double sampleTime)
{
    return 0.8 / (2.0 * sampleTime);
}

// -------------------------------------------------------------------------------------------------
struct MultisineCase
{
    int length;
    int lastBin;
    double peak;
};

class MultisineTest : public testing::TestWithParam<MultisineCase>
{};

// The peak is held to a relative tolerance, since the cases run from 1 to 30000 and an absolute
// one would not suit both ends.
TEST_P(MultisineTest, PeaksAtTheAmplitudeWithEqualLinesOnlyInTheBand)
{
    const auto c = GetParam();
    const auto samples = multisine(c.length, c.lastBin, c.peak);
    ASSERT_EQ(samples.size(), static_cast<size_t>(c.length));
    double largest = 0.0;
    for (double s : samples)
        largest = std::max(largest, std::abs(s));
    EXPECT_NEAR(largest, c.peak, 1e-9 * c.peak);

    const auto bins = spectrum(samples);
    // Bin 1 is excited in every case here, so its magnitude serves as the yardstick for the other
    // lines and as the scale for what counts as zero.
    const double line = std::abs(bins[1]);
    // An empty bin 0 means the excitation has no mean value that would push an axis steadily one
    // way.
    EXPECT_NEAR(std::abs(bins[0]), 0.0, 1e-9 * line);
    for (int k = 1; k <= c.lastBin; ++k)
        EXPECT_NEAR(std::abs(bins[static_cast<size_t>(k)]), line, 1e-9 * line) << "bin " << k;
    // Runs to the end of what spectrum() returns. A real signal mirrors its lines into the upper
    // half, so this passes only if that mirrored half is left out.
    for (size_t k = static_cast<size_t>(c.lastBin) + 1; k < bins.size(); ++k)
        EXPECT_NEAR(std::abs(bins[k]), 0.0, 1e-9 * line) << "bin " << k;
}

// The last case excites bin 31 of a 64-sample record, the highest one below its Nyquist bin 32.
INSTANTIATE_TEST_SUITE_P(Periods, MultisineTest,
                         testing::Values(MultisineCase{1024, 410, 5000.0}, MultisineCase{1024, 1, 1.0},
                                         MultisineCase{1000, 400, 30000.0}, MultisineCase{64, 31, 2.5}));

// Three ways to have no usable band: a last bin of 0, the Nyquist bin 512 itself, and a one-sample
// record that has no bin below Nyquist. The answer is an empty vector, not an exception.
TEST(MultisineTest, BandOutsideTheRecordGivesNothing)
{
    EXPECT_TRUE(multisine(1024, 0, 1.0).empty());
    EXPECT_TRUE(multisine(1024, 512, 1.0).empty());
    EXPECT_TRUE(multisine(1, 1, 1.0).empty());
}

// -------------------------------------------------------------------------------------------------
// A known filter y[n] = x[n] - a x[n-1] (circular) has H = 1 - a e^{-jw}: the estimate must match it,
// with the sign of the phase (a delay lags).
TEST(CrossSpectraTest, EstimatesAKnownFilterAndItsDelay)
{
    const auto x = multisine(kLength, 200, 1.0);
    constexpr double a = 0.5;
    std::vector<double> y(x.size());
    // The size is added before subtracting 1 so the unsigned index cannot wrap below zero: n = 0
    // reads sample 1023. The circular shift keeps the signal periodic in the record, so the
    // expected response holds exactly without leakage.
    for (size_t n = 0; n < x.size(); ++n)
        y[n] = x[n] - a * x[(n + x.size() - 1) % x.size()];
    std::vector<double> delayed(x.size());
    for (size_t n = 0; n < x.size(); ++n)
        delayed[n] = x[(n + x.size() - 1) % x.size()];

    CrossSpectra filter(kLength);
    filter.add(x, y);
    CrossSpectra delay(kLength);
    delay.add(x, delayed);
    const double sampleTime = 1e-3;
    const auto h = filter.response(sampleTime, 1, 200);
    const auto d = delay.response(sampleTime, 1, 200);
    EXPECT_DOUBLE_EQ(h.resolution, 1.0 / (kLength * sampleTime));
    // The first bin asked for is 1, so the lowest frequency equals one bin width, 1 / (1024 *
    // 0.001) = 0.9765625 Hz.
    EXPECT_DOUBLE_EQ(h.minimumFrequency, h.resolution);
    for (int k = 1; k <= 200; ++k) {
        const double w = 2 * kPi * k / kLength;
        const std::complex<double> expected = 1.0 - a * std::polar(1.0, -w);
        // The response begins at bin 1, hence the k - 1.
        EXPECT_NEAR(std::abs(h.values[static_cast<size_t>(k - 1)] - expected), 0.0, 1e-9) << "bin " << k;
        // A delay of one sample lags by the bin's angle: bin 200 gives -360 * 200 / 1024 =
        // -70.3125 degrees. The range stays within half a turn, so no phase wrapping enters the
        // comparison.
        EXPECT_NEAR(phaseDeg(d.values)[static_cast<size_t>(k - 1)], -w * 180 / kPi, 1e-6) << "bin " << k;
    }
}

TEST(CrossSpectraTest, ABinWithoutExcitationGivesZeroAndRecordsAverage)
{
    // Lines stop at bin 10 while the response below is read up to bin 20, which leaves bins 11 to
    // 20 without input.
    const auto x = multisine(kLength, 10, 1.0);
    std::vector<double> y(x.size());
    std::transform(x.begin(), x.end(), y.begin(), [](double v) { return 2.0 * v; });
    std::vector<double> minusX(x.size()), minusY(x.size());
    std::transform(x.begin(), x.end(), minusX.begin(), [](double v) { return -v; });
    std::transform(y.begin(), y.end(), minusY.begin(), [](double v) { return -v; });

    CrossSpectra spectra(kLength);
    spectra.add(x, y);
    // Negating both signals leaves the products Syx and Sxx unchanged, so the two records
    // reinforce each other and the gain stays 2.
    spectra.add(minusX, minusY); // the reverse direction adds the same estimate
    EXPECT_EQ(spectra.records(), 2);
    const auto h = spectra.response(1e-3, 1, 20);
    EXPECT_NEAR(h.values[0].real(), 2.0, 1e-12);
    // Index 15 is bin 16, which has no excitation. The comparison is exact: rounding residue in
    // the input must not be divided into an arbitrary gain.
    EXPECT_EQ(h.values[15], std::complex<double>());
    spectra.clear();
    EXPECT_EQ(spectra.records(), 0);
    // Bin 513 lies past the Nyquist bin 512 of a 1024-sample record.
    EXPECT_THROW(spectra.response(1e-3, 1, kLength / 2 + 1), std::invalid_argument);
}

// -------------------------------------------------------------------------------------------------
struct GainPhaseCase
{
    std::complex<double> h;
    double gainDb;
    double phaseDeg;
};

class GainPhaseTest : public testing::TestWithParam<GainPhaseCase>
{};

TEST_P(GainPhaseTest, DecibelsAndDegrees)
{
    const auto c = GetParam();
    // The conversions work on a sequence, so the single value is wrapped in an array of one.
    const std::complex<double> values[] = {c.h};
    EXPECT_NEAR(gainDb(values)[0], c.gainDb, 1e-9);
    EXPECT_NEAR(phaseDeg(values)[0], c.phaseDeg, 1e-9);
}

// Gain is 20 log10 of the magnitude: a magnitude of 10 gives 20 dB, and 0.1 + 0.1j has magnitude
// 0.1414, about -17 dB. The value -1 gives +180 and not -180 because its imaginary part is
// positive zero.
INSTANTIATE_TEST_SUITE_P(Points, GainPhaseTest,
                         testing::Values(GainPhaseCase{{1, 0}, 0, 0}, GainPhaseCase{{0, 1}, 0, 90},
                                         GainPhaseCase{{-1, 0}, 0, 180}, GainPhaseCase{{0, -10}, 20, -90},
                                         GainPhaseCase{
                                             {0.1, 0.1}, 20 * std::log10(0.1 * std::sqrt(2.0)), 45}));

TEST(GainPhaseTest, ZeroResponseIsMinusInfinity)
{
    const std::complex<double> zero[] = {{0, 0}};
    EXPECT_EQ(gainDb(zero)[0], -std::numeric_limits<double>::infinity());
}

// -------------------------------------------------------------------------------------------------
struct PeakCase
{
    const char* name;
    std::vector<double> values;
    // Indices into values. The order is part of the expectation, as the vectors are compared
    // element by element.
    std::vector<size_t> peaks; // most prominent first
};

class FindPeaksTest : public testing::TestWithParam<PeakCase>
{};

TEST_P(FindPeaksTest, ProminentLocalMaxima)
{
    const auto& c = GetParam();
    const auto peaks = findPeaks(c.values, 3.0);
    std::vector<size_t> found;
    for (const Peak& p : peaks)
        found.push_back(p.index);
    EXPECT_EQ(found, c.peaks);
}

// Stands for an infinite gain, which a curve in decibels can contain.
const double kInf = std::numeric_limits<double>::infinity();

// With the threshold of 3, a top of 2.5 over zero is dropped. Of tops 4 and 9 the 9 at index 4
// comes first. A plateau is reported at its first sample and needs a fall after it, so one that
// runs to the end is no peak. The infinite sample is skipped without hiding the finite peak at
// index 3.
INSTANTIATE_TEST_SUITE_P(
    Curves, FindPeaksTest,
    testing::Values(PeakCase{"single", {0, 1, 5, 1, 0}, {2}},
                    PeakCase{"belowProminence", {0, 1, 2.5, 1, 0}, {}},
                    // 8 stands only 2 above the higher of its bases (2 and 6); 12 stands 10 above 2
                    PeakCase{"higherBase", {10, 2, 8, 6, 12, 0}, {4}},
                    PeakCase{"twoByProminence", {0, 4, 0, 0, 9, 0}, {4, 1}},
                    PeakCase{"edgesAreNotPeaks", {9, 0, 0, 0, 9}, {}},
                    PeakCase{"plateau", {0, 6, 6, 6, 0}, {1}},
                    PeakCase{"risingPlateauToEnd", {0, 6, 6, 6}, {}},
                    PeakCase{"infiniteIsNoPeak", {0, kInf, 0, 5, 0}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindPeaksTest, RefinesBetweenSamples)
{
    // A parabola sampled off its top: the vertex lies a quarter sample right of the largest sample.
    std::vector<double> v;
    // Samples 3, 4 and 5 are 18.4375, 19.9375 and 19.4375. A parabola through them has its vertex
    // at 4 + 0.5 * (18.4375 - 19.4375) / (18.4375 - 2 * 19.9375 + 19.4375) = 4.25, exact but for
    // rounding.
    for (int i = 0; i < 9; ++i)
        v.push_back(20.0 - (i - 4.25) * (i - 4.25));
    const auto peaks = findPeaks(v, 3.0);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_NEAR(peaks[0].position, 4.25, 1e-12);
}

// -------------------------------------------------------------------------------------------------
struct BandCase
{
    double frequency;
    double sampleTime;
    int length;
    int lastBin;
};

class LastBinTest : public testing::TestWithParam<BandCase>
{};

TEST_P(LastBinTest, NearestBinBelowNyquist)
{
    const auto c = GetParam();
    EXPECT_EQ(lastBinFor(c.frequency, c.sampleTime, c.length), c.lastBin);
}

// The bin is frequency * sampling time * length, rounded: 1600 * 250e-6 * 1024 = 409.6 gives 410.
// 5000 Hz would be bin 1280 and is capped at 511, one below Nyquist. A zero frequency or sampling
// time gives 0, which multisine() answers with an empty vector.
INSTANTIATE_TEST_SUITE_P(Bands, LastBinTest,
                         testing::Values(BandCase{1600, 250e-6, 1024, 410}, BandCase{800, 500e-6, 1024, 410},
                                         BandCase{160, 2500e-6, 1024, 410}, BandCase{5000, 250e-6, 1024, 511},
                                         BandCase{0, 250e-6, 1024, 0}, BandCase{1600, 0, 1024, 0}));

// -------------------------------------------------------------------------------------------------
// Two-mass axes simulated here, measured as the library measures them: a multisine over the band in
// both directions, torque and speed recorded, H = Syx / Sxx.
struct TwoMassCase
{
    const char* name;
    double sampleTime;
    TwoMassAxis axis;
    bool flexible; // resonance and anti-resonance inside the band
};

class TwoMassTest : public testing::TestWithParam<TwoMassCase>
{};

// Plays the band's multisine and its negative once per execution, so the spectra hold two records
// for each.
MeasuredResponse measure(const TwoMassAxis& axis, double sampleTime, int executions = 1)
{
    const int lastBin = lastBinFor(measurementBand(sampleTime), sampleTime, kLength);
    std::vector<double> forward = multisine(kLength, lastBin, 0.5);
    std::vector<double> reverse(forward.size());
    std::transform(forward.begin(), forward.end(), reverse.begin(), [](double v) { return -v; });
    CrossSpectra spectra(kLength);
    for (int i = 0; i < executions; ++i) {
        for (const auto* period : {&forward, &reverse}) {
            const auto record = simulateExcitation(axis, *period, kLeadIn, sampleTime);
            // The recorded torque is the input, not the excitation that was played. With a speed
            // loop closed the two differ, and dividing by the torque keeps the loop out of the
            // estimate.
            spectra.add(record.torque, record.speed);
        }
    }
    return analyseResponse(spectra, sampleTime, lastBin);
}

TEST_P(TwoMassTest, EstimatesWithinOneBin)
{
    const auto& c = GetParam();
    const auto measured = measure(c.axis, c.sampleTime);
    const auto& a = c.axis;
    // The masses swing against each other at sqrt(k (Jm + Jl) / (Jm Jl)), while the load alone
    // against a still motor gives the anti-resonance sqrt(k / Jl). The first is therefore the
    // higher one.
    const double resonance =
        std::sqrt(a.stiffness * (a.motorInertia + a.loadInertia) / (a.motorInertia * a.loadInertia)) /
        (2 * kPi);
    const double antiResonance = std::sqrt(a.stiffness / a.loadInertia) / (2 * kPi);
    // The tolerance follows the sampling time: 3.90625 Hz at 250 us, 1.953125 Hz at 500 us.
    const double bin = measured.response.resolution;
    const auto& e = measured.estimates;
    if (!c.flexible) {
        // The message operands are evaluated only when the expectation fails, which is when there
        // is a value to read.
        EXPECT_TRUE(e.resonances.empty()) << "first at " << e.resonances.front();
        EXPECT_FALSE(e.antiResonance.has_value()) << "at " << *e.antiResonance;
        return;
    }
    // Has to stop the test on a mismatch, as the next line indexes the first element.
    ASSERT_EQ(e.resonances.size(), 1u);
    EXPECT_NEAR(e.resonances[0], resonance, bin);
    ASSERT_TRUE(e.antiResonance.has_value());
    EXPECT_NEAR(*e.antiResonance, antiResonance, bin);
}

// Works on its own copy. Above the loop's bandwidth the inertia dominates: gain / (J w) reaches 1
// at w = 2 pi * 20. The result depends on the inertias and not on the stiffness, so it can be
// combined with stiff() in either order.
TwoMassAxis withLoop(TwoMassAxis axis)
{
    axis.loopGain = 2 * kPi * 20 * (axis.motorInertia + axis.loadInertia); // about 20 Hz of bandwidth
    return axis;
}

TwoMassAxis stiff(TwoMassAxis axis)
{
    // Frequencies grow with the root of the stiffness, so this raises them a hundredfold; one
    // above 16 Hz leaves even the 1600 Hz band.
    axis.stiffness *= 1e4;
    return axis;
}

TwoMassAxis moreDamped(TwoMassAxis axis)
{
    axis.damping = 0.01;
    return axis;
}

INSTANTIATE_TEST_SUITE_P(
    Axes, TwoMassTest,
    testing::Values(TwoMassCase{"flexible250us", 250e-6, TwoMassAxis{}, true},
                    TwoMassCase{"flexible500us", 500e-6, TwoMassAxis{}, true},
                    TwoMassCase{"speedLoop250us", 250e-6, withLoop(TwoMassAxis{}), true},
                    TwoMassCase{"speedLoop500us", 500e-6, withLoop(TwoMassAxis{}), true},
                    TwoMassCase{"moreDamped500us", 500e-6, moreDamped(TwoMassAxis{}), true},
                    TwoMassCase{"stiff250us", 250e-6, stiff(TwoMassAxis{}), false},
                    TwoMassCase{"stiffSpeedLoop500us", 500e-6, withLoop(stiff(TwoMassAxis{})), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwoMassTest, GainIsTheRigidBodyBelowTheAntiResonance)
{
    // Far below the shaft's frequencies the axis is one inertia: |H| = 1 / (J w).
    const TwoMassAxis axis;
    const auto measured = measure(axis, 500e-6);
    // Asked of the response itself, so the frequency belongs to the same index as the gain and
    // phase checked below.
    const double f = measured.response.frequency(4);
    const double expected = -20 * std::log10((axis.motorInertia + axis.loadInertia) * 2 * kPi * f);
    EXPECT_NEAR(measured.gainDb[4], expected, 0.5);
    // A pure inertia integrates torque into speed, and an integrator lags by 90 degrees.
    EXPECT_NEAR(measured.phaseDeg[4], -90.0, 5.0);
}

} // namespace
