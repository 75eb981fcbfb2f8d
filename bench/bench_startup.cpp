// Start-up time: from process start until the program's start-up has finished (the drive-version
// dialog answered at once), against a process that only shows a bare Qt main window. Each
// measurement starts a child process of this executable and stops when the child reports that it
// is ready; the child's exit is not counted. Prints the ratio of the two at the end.

#include "app/KPXApp.h"
#include "fw/Interaction.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kChildOption = "--startup-child=";
const char* const kReady = "ready";

int runChild(const std::string& kind, int argc, char** argv)
{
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

void startChild(benchmark::State& state, const char* kind)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QUINTAVER_HOME", childAppFolder());
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        const auto begin = std::chrono::steady_clock::now();
        child.start(QCoreApplication::applicationFilePath(), {QString(kChildOption) + kind});
        QByteArray output;
        while (!output.contains('\n') && child.waitForReadyRead(30000))
            output += child.readAllStandardOutput();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        child.waitForFinished(30000);
        if (!output.startsWith(kReady)) {
            state.SkipWithError("the child did not start");
            break;
        }
    }
}

void BM_StartupBareMainWindow(benchmark::State& state)
{
    startChild(state, "bare");
}

void BM_StartupQuintaver(benchmark::State& state)
{
    startChild(state, "quintaver");
}

BENCHMARK(BM_StartupBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupQuintaver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Keeps the mean time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const
    {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_seconds;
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
    return 0;
}
