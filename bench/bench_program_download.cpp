// File > Download Program of the whole program against the simulated drive, which spends the wire time
// of every character (7E1: ten bits) at the given baud rate. A full program (as many lines as the drive
// takes) goes from the command to the reply of its last line; reported is that time divided by the pure
// wire time of the same traffic: the start command and every line, each request and its reply.
#include "support/DriveBenchSession.h"

#include "comm/ProgramDownload.h"
#include "comm/ProgramLineFormat.h"
#include "fw/ChildFrame.h"
#include "fw/PropertySheet.h"
#include "program/ProgramDoc.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMoveAbsolute = 65;
// "N", node, mode, ID, command, checksum, CR; a line adds its flags byte and its arguments.
constexpr int kCommandRequestCharacters = 10;
constexpr int kFlagsByteCharacters = 2;
constexpr int kStartTailCharacters = 2;
constexpr int kStatusReplyCharacters = 14;

class ProgramDownloadSetup
{
public:
    explicit ProgramDownloadSetup(int baud)
        : m_session(baud, [this](DriveBenchSession& session) { return newProject(session); })
    {
        if (!m_session.ready())
            return;
        CMainFrame& frame = m_session.frame();
        const int lines = frame.ProgramDownload().LineLimit();
        m_wireCharacters = kCommandRequestCharacters + kStartTailCharacters + kStatusReplyCharacters;
        for (int i = 0; i < lines; ++i) {
            CProgramLine line;
            m_session.app().FindCommand(line.m_definition, kMoveAbsolute);
            line.m_nOpCode = kMoveAbsolute;
            line.m_strName = line.m_definition.name;
            line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
            line.m_values = {QString::number(i * 1000 - 50000), QStringLiteral("500"), QStringLiteral("100")};
            const comm::LineFormatResult formatted = comm::FormatCommandLine(line, nullptr);
            if (!formatted.line)
                return;
            m_wireCharacters += kCommandRequestCharacters + kFlagsByteCharacters + formatted.line->total +
                                kStatusReplyCharacters;
            m_program->m_lines << line;
        }
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    qint64 wireCharacters() const { return m_wireCharacters; }

    // One whole download, from the command to the reply of the last line; false when it does not end.
    bool download()
    {
        CMainFrame& frame = m_session.frame();
        m_session.trigger(res::ID_FILE_DOWNLOAD_PROGRAM);
        return BenchWaitFor([&frame] { return !frame.m_pProgressDlg && frame.isEnabled(); }, 600000);
    }
    // The drive has stored the program (between the timed downloads).
    bool waitForStored()
    {
        CMainFrame& frame = m_session.frame();
        return BenchWaitFor([&frame] { return !frame.m_drive.m_bStoring; }, 60000);
    }

private:
    bool newProject(DriveBenchSession& session)
    {
        session.app().m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        session.app().OnFileNewProject();
        CMainFrame& frame = session.frame();
        m_program = frame.m_pProgramFrame
                        ? qobject_cast<CProgramDoc*>(frame.m_pProgramFrame->GetActiveDocument())
                        : nullptr;
        // The store states come with the status polls.
        frame.m_nPollingInterval = 100;
        return m_program != nullptr;
    }

    CProgramDoc* m_program = nullptr;
    qint64 m_wireCharacters = 0;
    bool m_ready = false;
    DriveBenchSession m_session;
};

void BM_DownloadProgram(benchmark::State& state)
{
    const int baud = int(state.range(0));
    ProgramDownloadSetup setup(baud);
    if (!setup.ready()) {
        state.SkipWithError("the program did not go on-line with the simulated drive");
        return;
    }
    const double wireSeconds = double(setup.wireCharacters()) * kBenchBitsPerCharacter / double(baud);
    // The drive stores the program between the runs; the time runs from the command to the last line.
    MeasureAgainstWireTime(
        state, wireSeconds, [&setup] { return setup.download(); }, "the download or the store did not end",
        [&setup] { return setup.waitForStored(); });
}

BENCHMARK(BM_DownloadProgram)->Arg(19200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
