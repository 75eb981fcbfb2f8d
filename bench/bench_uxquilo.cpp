// The tuning library's analysis after a measurement: from the uploaded record words of every excitation
// to gain, phase and resonance estimates; and on to the Mechanical Analysis window's chart. The largest
// measurement the conditions allow is five executions, each in both directions: ten records of 1024
// samples over 410 bins.
#include "analysis/Multisine.h"
#include "analysis/ResponseAnalysis.h"
#include "library/RecordWords.h"
#include "loader/AnalysisSession.h"
#include "tuning/AnalysisGraph.h"

#include <QScrollBar>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kRecordLength = 1024;
constexpr int kLastBin = 410;
constexpr double kSampleTime = 250e-6;

// A record pair in upload form: a multisine and a lightly damped resonant response to it.
std::vector<uint16_t> uploadedRecord(double sign)
{
    const auto torque = uxquilo::analysis::multisine(kRecordLength, kLastBin, 50.0 * sign);
    uxquilo::Record record{torque, std::vector<double>(torque.size())};
    double previous = 0.0, beforePrevious = 0.0;
    for (int pass = 0; pass < 2; ++pass) { // the second pass is in steady state
        for (size_t n = 0; n < torque.size(); ++n) {
            const double speed = torque[n] + 1.8 * std::cos(0.9) * previous - 0.81 * beforePrevious;
            beforePrevious = previous;
            previous = speed;
            record.speed[n] = speed;
        }
    }
    return uxquilo::encodeRecord(record);
}

// The records of the executions, each in both directions.
std::vector<std::vector<uint16_t>> uploadedRecords(int executions)
{
    std::vector<std::vector<uint16_t>> uploads;
    for (int i = 0; i < 2 * executions; ++i)
        uploads.push_back(uploadedRecord(i % 2 == 0 ? 1.0 : -1.0));
    return uploads;
}

void BM_AnalyseUploadedRecords(benchmark::State& state)
{
    const auto uploads = uploadedRecords(static_cast<int>(state.range(0)));

    for (auto _ : state) {
        uxquilo::analysis::CrossSpectra spectra(kRecordLength);
        for (const auto& words : uploads) {
            const uxquilo::Record record = uxquilo::decodeRecord(words);
            spectra.add(record.torque, record.speed);
        }
        const auto measured = uxquilo::analysis::analyseResponse(spectra, kSampleTime, kLastBin);
        benchmark::DoNotOptimize(measured.estimates.resonances.data());
    }
    state.SetLabel(std::to_string(uploads.size()) + " records");
}
BENCHMARK(BM_AnalyseUploadedRecords)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The same, then what the window adds: the response's gain and phase from its real and imaginary parts
// as the program reads them from the library, and the chart's curves, scales and marker lines.
void BM_UploadedRecordsToAnalysisGraph(benchmark::State& state)
{
    const auto uploads = uploadedRecords(static_cast<int>(state.range(0)));
    CChart2D chart;
    chart.resize(600, 440);
    QScrollBar scroll;
    QSlider gainSlider;
    QSlider phaseSlider;
    tuning::AnalysisGraph graph(chart, scroll, gainSlider, phaseSlider);
    graph.Init();

    for (auto _ : state) {
        uxquilo::analysis::CrossSpectra spectra(kRecordLength);
        for (const auto& words : uploads) {
            const uxquilo::Record record = uxquilo::decodeRecord(words);
            spectra.add(record.torque, record.speed);
        }
        const auto measured = uxquilo::analysis::analyseResponse(spectra, kSampleTime, kLastBin);
        std::vector<double> real, imaginary;
        for (const std::complex<double>& value : measured.response.values) {
            real.push_back(value.real());
            imaginary.push_back(value.imag());
        }
        uxquilo::AnalysisResult result = uxquilo::AnalysisSession::responseOf(
            float(measured.response.minimumFrequency), float(measured.response.resolution), real, imaginary);
        for (size_t k = 0; k < measured.estimates.resonances.size() && k < result.resonance.size(); ++k)
            result.resonance[k] = int32_t(std::lround(measured.estimates.resonances[k]));
        result.antiResonance =
            measured.estimates.antiResonance ? int32_t(std::lround(*measured.estimates.antiResonance)) : -1;
        graph.ShowResponse(result);
        benchmark::DoNotOptimize(graph.chartPointCount());
    }
    state.SetLabel(std::to_string(uploads.size()) + " records");
}
BENCHMARK(BM_UploadedRecordsToAnalysisGraph)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
