// One whole trace against the simulated drive, which spends the wire time of every character (7E1: ten
// bits) at the given baud rate: Start Trace arms the recorder, the drive records 1000 samples at 250 us,
// the poll sees the end, the set-up is read back and both buffers of 1000 words are uploaded, decoded and
// charted. Reports the time from Start Trace to the chart divided by the time the drive cannot go faster
// than: the wire time of every character exchanged meanwhile (taken from the drive's transcript) plus
// the recording itself.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "fw/Interaction.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"
#include "support/DownloadSetup.h"
#include "trace/ChartsView.h"
#include "trace/TraceAcquisition.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBitsPerCharacter = 10; // start, 7 data, parity, stop
constexpr double kRecordingSeconds = 1000 * 0.000250;

// The program on-line with the simulated drive at the baud rate, its chart window open.
class AcquisitionSetup
{
public:
    explicit AcquisitionSetup(int baud)
        : m_setup(options(baud))
    {
        if (!m_setup.ready())
            return;
        m_view = qobject_cast<CChartsView*>(m_setup.frame().m_pChartView.data());
        m_setup.trigger(res::ID_VIEW_CHART);
    }

    bool ready() const { return m_setup.ready() && m_view; }

    // Characters on the wire so far, both directions, each line with its CR.
    qint64 wireCharacters() const
    {
        QFile file(m_setup.transcriptPath());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        qint64 characters = 0;
        while (!file.atEnd()) {
            const QList<QByteArray> parts = file.readLine().trimmed().split(' ');
            if (parts.size() >= 3 && (parts[1] == "RX" || parts[1] == "TX"))
                characters += parts[2].size() + 1;
        }
        return characters;
    }

    // One trace from Start Trace to the chart; false when it does not end.
    bool acquire()
    {
        int decoded = 0;
        QObject context;
        QObject::connect(&m_view->Acquisition(), &trace::TraceAcquisition::traceDecoded, &context,
                         [&decoded] { ++decoded; });
        fw::interaction().answerNextModal(
            [](QDialog& dialog) { bench::waitFor([&dialog] { return !dialog.isVisible(); }, 60000); });
        m_setup.trigger(res::ID_TRACE_START);
        return bench::waitFor([&] { return decoded > 0 && !m_view->UploadDialog(); }, 60000);
    }

private:
    static bench::DownloadSetup::Options options(int baud)
    {
        bench::DownloadSetup::Options options;
        options.driveArguments = {"--baud", QString::number(baud), "--frame", "7E1"};
        options.transcript = true;
        options.openParameters = false;
        options.prepareIni = [](const QString& ini) {
            WritePrivateProfileString("General", "PollingInterval", "20", ini);
        };
        // The chart window is made once the frame is shown otherwise.
        options.beforeOnLine = [](CMainFrame& frame) {
            GetKPXApp()->EnsureChartWindow();
            return frame.m_pChartView != nullptr;
        };
        return options;
    }

    bench::DownloadSetup m_setup;
    CChartsView* m_view = nullptr;
};

void BM_TraceAcquisition(benchmark::State& state)
{
    const int baud = int(state.range(0));
    AcquisitionSetup setup(baud);
    if (!setup.ready()) {
        state.SkipWithError("the program did not go on-line with the simulated drive");
        return;
    }
    double ratios = 0;
    double wireTotal = 0;
    for (auto _ : state) {
        const qint64 before = setup.wireCharacters();
        QElapsedTimer clock;
        clock.start();
        if (!setup.acquire()) {
            state.SkipWithError("the trace did not reach the chart");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const double wireSeconds = double(setup.wireCharacters() - before) * kBitsPerCharacter / double(baud);
        state.SetIterationTime(seconds);
        ratios += seconds / (wireSeconds + kRecordingSeconds);
        wireTotal += wireSeconds;
    }
    state.counters["wire_s"] = wireTotal / double(state.iterations());
    state.counters["recording_s"] = kRecordingSeconds;
    state.counters["time_per_wire"] = ratios / double(state.iterations());
}

BENCHMARK(BM_TraceAcquisition)->Arg(115200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
