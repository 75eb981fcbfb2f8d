// File > Download Program of the whole program against the simulated drive, which spends the wire time
// of every character (7E1: ten bits) at the given baud rate. A full program (as many lines as the drive
// takes) goes from the command to the reply of its last line; reported is that time divided by the pure
// wire time of the same traffic: the start command and every line, each request and its reply.
#include "support/DownloadSetup.h"

#include "comm/ProgramDownload.h"
#include "comm/ProgramLineFormat.h"
#include "fw/ChildFrame.h"
#include "fw/PropertySheet.h"
#include "program/ProgramDoc.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBitsPerCharacter = 10; // start, 7 data, parity, stop
constexpr int kMoveAbsolute = 65;
// "N", node, mode, ID, command, checksum, CR; a line adds its flags byte and its arguments.
constexpr int kCommandRequestCharacters = 10;
constexpr int kFlagsByteCharacters = 2;
constexpr int kStartTailCharacters = 2;
constexpr int kStatusReplyCharacters = 14;

// A new project (as the wizard makes it) whose program the benchmark fills.
class ProgramDownloadSetup
{
public:
    explicit ProgramDownloadSetup(int baud)
        : m_setup({{"--baud", QString::number(baud), "--frame", "7E1"}, {}, [this](CMainFrame& frame) {
                       return newProject(frame);
                   }})
    {
        if (m_setup.ready())
            m_ready = fillProgram();
    }

    bool ready() const { return m_ready; }
    qint64 wireCharacters() const { return m_wireCharacters; }

    // One whole download, from the command to the reply of the last line; false when it does not end.
    bool download()
    {
        m_frame->commandRouter().UpdateAllCommands();
        m_frame->commandRouter().action(res::ID_FILE_DOWNLOAD_PROGRAM)->trigger();
        return bench::waitFor([this] { return !m_frame->Session().m_pProgressDlg && m_frame->isEnabled(); },
                              600000);
    }
    // The drive has stored the program (between the timed downloads).
    bool waitForStored()
    {
        return bench::waitFor([this] { return !m_frame->Session().State().m_bStoring; }, 60000);
    }

private:
    bool newProject(CMainFrame& frame)
    {
        m_frame = &frame;
        CKPXApp* application = GetKPXApp();
        application->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        application->OnFileNewProject();
        m_program = frame.m_pProgramFrame
                        ? qobject_cast<CProgramDoc*>(frame.m_pProgramFrame->GetActiveDocument())
                        : nullptr;
        // The store states come with the status polls.
        frame.Session().SetPollingInterval(100);
        return m_program != nullptr;
    }
    bool fillProgram()
    {
        const int lines = m_frame->Session().ProgramDownload().LineLimit();
        m_wireCharacters = kCommandRequestCharacters + kStartTailCharacters + kStatusReplyCharacters;
        for (int i = 0; i < lines; ++i) {
            CProgramLine line;
            GetKPXApp()->FindCommand(line.m_definition, kMoveAbsolute);
            line.m_nOpCode = kMoveAbsolute;
            line.m_strName = line.m_definition.name;
            line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
            line.m_values = {QString::number(i * 1000 - 50000), QStringLiteral("500"), QStringLiteral("100")};
            const comm::LineFormatResult formatted = comm::FormatCommandLine(line, nullptr);
            if (!formatted.line)
                return false;
            m_wireCharacters += kCommandRequestCharacters + kFlagsByteCharacters + formatted.line->total +
                                kStatusReplyCharacters;
            m_program->m_lines << line;
        }
        return true;
    }

    CMainFrame* m_frame = nullptr;
    CProgramDoc* m_program = nullptr;
    qint64 m_wireCharacters = 0;
    bool m_ready = false;
    bench::DownloadSetup m_setup;
};

void BM_DownloadProgram(benchmark::State& state)
{
    const int baud = int(state.range(0));
    ProgramDownloadSetup setup(baud);
    if (!setup.ready()) {
        state.SkipWithError("the program did not go on-line with the simulated drive");
        return;
    }
    const double wireSeconds = double(setup.wireCharacters()) * kBitsPerCharacter / double(baud);
    // The drive stores the program between the runs, untimed.
    bench::TimeRuns(
        state, wireSeconds, [&setup] { return setup.download(); },
        [&setup] { return setup.waitForStored(); });
}

BENCHMARK(BM_DownloadProgram)->Arg(19200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
