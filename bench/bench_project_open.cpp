// Opening a project with a large program: the program's own open (build check, program, parameters
// and cam documents, project information, layout) of files with 1,000, 5,000 and 20,000 program lines,
// until the program window shows them. Reported per open and as the time per program line, which
// should stay the same whatever the size of the file.
#include "app/DriveVersionDlg.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/Interaction.h"
#include "program/ProgramView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The program started once in a temporary application folder.
class OpenSetup
{
public:
    OpenSetup()
    {
        const QDir source(QCoreApplication::applicationDirPath());
        for (const QString& name : source.entryList({"*.mdb", "*.dic", "*.HLP"}, QDir::Files))
            QFile::copy(source.filePath(name), m_folder.filePath(name));
        qputenv("QUINTAVER_HOME", QFile::encodeName(m_folder.path()));
        fw::interaction().setScripted(true);
        fw::interaction().answerNextModal([](QDialog& dialog) {
            auto& versionDlg = dynamic_cast<CDriveVersionDlg&>(dialog);
            versionDlg.m_cbVersion->setCurrentIndex(versionDlg.m_cbVersion->findData(320));
            versionDlg.accept();
        });
        m_app = std::make_unique<CKPXApp>();
        m_started = m_app->InitInstance();
    }
    ~OpenSetup()
    {
        if (m_app)
            m_app->ExitInstance();
        fw::interaction().reset();
    }

    bool started() const { return m_started; }
    CKPXApp& app() const { return *m_app; }

    // A project of the size, written once: program lines of the catalogue's commands with arguments.
    QString project(int lines)
    {
        const QString path = m_folder.filePath(QStringLiteral("Program%1.VUZ").arg(lines));
        if (QFile::exists(path))
            return path;
        QByteArray text = "[Versions]\r\nBuild=320\r\n[ProjectInfo]\r\nProjectName=Large\r\n[Program]\r\n";
        const QList<comm::CommandDefinition>& catalogue = *m_app->CommandCatalogue();
        for (int i = 0; i < lines; ++i) {
            const comm::CommandDefinition& command = catalogue.at(i % catalogue.size());
            QString line = QString::number(i + 1) + u'=' + command.name;
            for (int argument = 0; argument < command.argumentCount; ++argument)
                line += u',' + QString::number((i + argument) % 1000);
            text += line.toLatin1() + "\r\n";
        }
        text += "[GENERAL]\r\nScreenPos=PROGPOS\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        return path;
    }

    // The rows of the program window (one more than the lines: the empty last row).
    long programRows() const
    {
        CMainFrame* frame = m_app->GetMainFrame();
        auto* view = frame && frame->m_pProgramFrame
                         ? qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView())
                         : nullptr;
        return view && view->GetGrid() ? view->GetGrid()->GetRows() : 0;
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<CKPXApp> m_app;
    bool m_started = false;
};

// Made by main, between the application and the end of the run.
OpenSetup* g_setup = nullptr;

OpenSetup& setup()
{
    return *g_setup;
}

void BM_OpenProjectWithProgramLines(benchmark::State& state)
{
    OpenSetup& program = setup();
    const int lines = int(state.range(0));
    const QString path = program.started() ? program.project(lines) : QString();
    if (path.isEmpty()) {
        state.SkipWithError("the program did not start");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        program.app().CloseProject();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const bool opened = program.app().OpenProject(path);
        QCoreApplication::processEvents();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!opened || program.programRows() != lines + 1) {
            state.SkipWithError("the project did not open with every line");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["lines"] = lines;
    state.counters["us_per_line"] = total / double(state.iterations()) / lines * 1e6;
}
BENCHMARK(BM_OpenProjectWithProgramLines)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    OpenSetup program;
    g_setup = &program;
    benchmark::RunSpecifiedBenchmarks();
    g_setup = nullptr;
    benchmark::Shutdown();
    return 0;
}
