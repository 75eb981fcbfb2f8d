// Start-up time: from process start until the program's start-up has finished (the drive-version
// dialog answered at once), against a process that only shows a bare Qt main window. Each
// measurement starts a child process of this executable and stops when the child reports that it
// is ready; the child's exit is not counted. Prints the ratio of the two at the end, from the mean
// times and from the medians of alternating runs (which a shared machine's load disturbs less).

#include "app/KPXApp.h"
#include "app/StartupWarmUp.h"
#include "fw/Interaction.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kChildOption = "--startup-child=";
const char* const kReady = "ready";

int runChild(const std::string& kind, int argc, char** argv)
{
    // As the program's main does.
    auto warmUp = kind == "bare" ? nullptr : CKPXApp::BeginStartupWarmUp();
    QApplication application(argc, argv);
    if (kind == "bare") {
        QMainWindow window;
        window.setWindowTitle("Quintaver");
        window.show();
        std::puts(kReady);
        std::fflush(stdout);
        return 0;
    }
    fw::interaction().setScripted(true);
    fw::interaction().answerNextModal([](QDialog& dialog) { dialog.accept(); });
    CKPXApp program;
    program.SetStartupWarmUp(std::move(warmUp));
    const bool started = program.InitInstance();
    std::puts(started ? kReady : "failed");
    std::fflush(stdout);
    program.ExitInstance();
    return started ? 0 : 1;
}

// The application folder of the children: a copy of the build's data files.
QString childAppFolder()
{
    static QTemporaryDir folder;
    static bool filled = false;
    if (!filled) {
        const QDir source(QCoreApplication::applicationDirPath());
        for (const QString& name : source.entryList({"*.mdb", "*.dic", "*.HLP"}, QDir::Files))
            QFile::copy(source.filePath(name), folder.filePath(name));
        filled = true;
    }
    return folder.path();
}

// Seconds from the start of a child until it reports that it is ready; negative when it does not.
double childSeconds(const char* kind)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QUINTAVER_HOME", childAppFolder());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const auto begin = std::chrono::steady_clock::now();
    child.start(QCoreApplication::applicationFilePath(), {QString(kChildOption) + kind});
    QByteArray output;
    while (!output.contains('\n') && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    const auto end = std::chrono::steady_clock::now();
    child.waitForFinished(30000);
    return output.startsWith(kReady) ? std::chrono::duration<double>(end - begin).count() : -1.0;
}

void startChild(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        const double seconds = childSeconds(kind);
        if (seconds < 0) {
            state.SkipWithError("the child did not start");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StartupBareMainWindow(benchmark::State& state)
{
    startChild(state, "bare");
}

void BM_StartupQuintaver(benchmark::State& state)
{
    startChild(state, "quintaver");
}

// The two children one after the other in each iteration, so that a change in the load of a shared
// machine falls on both; the ratio of the medians is what the program adds to a bare window.
void BM_StartupAlternating(benchmark::State& state)
{
    std::vector<double> bare;
    std::vector<double> quintaver;
    for (auto _ : state) {
        const double bareSeconds = childSeconds("bare");
        const double quintaverSeconds = childSeconds("quintaver");
        if (bareSeconds < 0 || quintaverSeconds < 0) {
            state.SkipWithError("a child did not start");
            return;
        }
        bare.push_back(bareSeconds);
        quintaver.push_back(quintaverSeconds);
        state.SetIterationTime(quintaverSeconds);
    }
    state.counters["bare_ms"] = median(bare) * 1e3;
    state.counters["quintaver_ms"] = median(quintaver) * 1e3;
    state.counters["ratio"] = median(quintaver) / median(bare);
}

BENCHMARK(BM_StartupBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupQuintaver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupAlternating)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Keeps the mean time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                m_alternatingRatio = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const
    {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? 0.0 : found->second;
    }
    double alternatingRatio() const { return m_alternatingRatio; }

private:
    std::map<std::string, double> m_seconds;
    double m_alternatingRatio = 0;
};

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(kChildOption, 0) == 0)
            return runChild(argument.substr(std::string(kChildOption).size()), argc, argv);
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double bare = reporter.time("BM_StartupBareMainWindow/iterations:20/manual_time");
    const double quintaver = reporter.time("BM_StartupQuintaver/iterations:20/manual_time");
    if (bare > 0 && quintaver > 0)
        std::printf("start-up ratio (Quintaver / bare main window): %.2f\n", quintaver / bare);
    if (reporter.alternatingRatio() > 0)
        std::printf("start-up ratio of the medians, children alternating: %.2f\n",
                    reporter.alternatingRatio());
    return 0;
}
