// File > Download Parameters of the whole program against the simulated drive, which spends the wire
// time of every character (7E1: ten bits) at the given baud rate. Reports the download time divided by
// the pure wire time of the same traffic (the unlock write, one write per row and the lock write, each
// request and its echo fourteen characters).
#include "support/DriveBenchSession.h"

#include "controls/VSFlexGrid.h"
#include "fw/DocTemplate.h"
#include "parameters/ParametersDoc.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWriteExchangeCharacters = 28;

// On-line with a project of every parameter row.
class DownloadSetup
{
public:
    explicit DownloadSetup(int baud)
        : m_session(baud, [this](DriveBenchSession& session) { return openProject(session); })
    {}

    bool ready() const { return m_session.ready(); }
    int writes() const { return m_rows + 1; } // unlock, rows 1 .. rows-1, lock

    // One whole download after the wizard (every row written); false when it does not end.
    bool download()
    {
        CMainFrame& frame = m_session.frame();
        frame.m_drive.m_nWizardParametersPending = 1;
        m_session.trigger(res::ID_FILE_DOWNLOAD_PARAMETERS);
        return BenchWaitFor(
            [&frame] {
                return !frame.m_pProgressDlg && frame.m_drive.m_nRequestTag == 0 &&
                       !frame.m_drive.m_nUnlocked;
            },
            600000);
    }

private:
    bool openProject(DriveBenchSession& session)
    {
        QFile project(session.filePath("Project.qpj"));
        project.open(QIODevice::WriteOnly);
        project.write("[Versions]\r\n");
        project.close();
        auto* doc = qobject_cast<CParametersDoc*>(
            session.app().GetParametersTemplate()->OpenDocumentFile(session.filePath("Project.qpj")));
        if (!doc || !doc->m_pGrid)
            return false;
        m_rows = int(doc->m_pGrid->GetRows());
        return true;
    }

    int m_rows = 0;
    DriveBenchSession m_session;
};

void BM_DownloadParameters(benchmark::State& state)
{
    const int baud = int(state.range(0));
    DownloadSetup setup(baud);
    if (!setup.ready()) {
        state.SkipWithError("the program did not go on-line with the simulated drive");
        return;
    }
    const double wireSeconds =
        double(setup.writes()) * kWriteExchangeCharacters * kBenchBitsPerCharacter / double(baud);
    MeasureAgainstWireTime(
        state, wireSeconds, [&setup] { return setup.download(); }, "the download did not end");
}

BENCHMARK(BM_DownloadParameters)
    ->Arg(19200)
    ->Arg(115200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
