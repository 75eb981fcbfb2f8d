#pragma once

// The whole program in a temporary application folder with a parameters project open and on-line with
// the simulated drive, for File > Download Parameters to be timed. Header-only: each benchmark that
// uses it is its own executable.
#include "app/DriveVersionDlg.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "comm/TerminalEngine.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "fw/DocTemplate.h"
#include "fw/Interaction.h"
#include "parameters/ParametersDoc.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace bench {

// Runs the event loop until the condition holds, looking again after each event it handles. It sleeps
// until the next event instead of spinning, so that the program and the simulated drive keep the
// processor; a timer wakes it now and then only to see whether the time is up (a faster one would take
// the processor from them many times per exchange).
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int kDeadlineCheckMs = 50;
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(kDeadlineCheckMs);
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class DownloadSetup
{
public:
    struct Options
    {
        QStringList driveArguments; // beyond the link, node and database
        // The program's INI file before it starts (COM1 is mapped to the drive already).
        std::function<void(const QString& iniPath)> prepareIni;
        // The program started, before it goes on-line; false gives up.
        std::function<bool(CMainFrame& frame)> beforeOnLine;
        bool transcript = false;    // the drive logs its traffic (transcriptPath())
        bool openParameters = true; // a parameters project is open before going on-line
    };

    explicit DownloadSetup(const Options& options)
    {
        const QDir source(QCoreApplication::applicationDirPath());
        for (const QString& name : source.entryList({"*.mdb", "*.dic", "*.HLP"}, QDir::Files))
            QFile::copy(source.filePath(name), m_folder.filePath(name));
        qputenv("QUINTAVER_HOME", QFile::encodeName(m_folder.path()));

        const QString link = m_folder.filePath("tty");
        QStringList driveArguments{"--link", link,         "--node",
                                   "0",      "--database", m_folder.filePath("Quintaver_300.mdb")};
        if (options.transcript)
            driveArguments << "--transcript" << transcriptPath();
        driveArguments << "--control" << m_folder.filePath("control");
        m_drive.start(source.filePath("drivesim"), driveArguments + options.driveArguments);
        if (!m_drive.waitForReadyRead(10000))
            return;
        m_control.connectToServer(m_folder.filePath("control"));
        if (!m_control.waitForConnected(10000))
            return;
        const QString ini = m_folder.filePath("VUZ.INI");
        WritePrivateProfileString("PortMap", "COM1", link, ini);
        WritePrivateProfileString("LineSetting", "Port", "1", ini);
        if (options.prepareIni)
            options.prepareIni(ini);

        fw::interaction().setScripted(true);
        fw::interaction().answerNextModal([](QDialog& dialog) {
            auto& versionDlg = dynamic_cast<CDriveVersionDlg&>(dialog);
            versionDlg.m_cbVersion->setCurrentIndex(versionDlg.m_cbVersion->findData(300));
            versionDlg.accept();
        });
        m_app = std::make_unique<CKPXApp>();
        if (!m_app->InitInstance())
            return;
        m_frame = m_app->GetMainFrame();
        if (options.beforeOnLine && !options.beforeOnLine(*m_frame))
            return;
        if (options.openParameters && !openParameters())
            return;
        trigger(res::ID_COMM_ONLINE);
        if (!waitFor([this] { return m_frame->Session().State().m_bOnLine; }, 10000))
            return;
        waitFor([] { return false; }, 500); // the rest of the start-up replies
        m_ready = true;
    }
    ~DownloadSetup()
    {
        if (m_app) {
            if (m_frame)
                trigger(res::ID_COMM_OFFLINE);
            m_app->ExitInstance();
        }
        m_drive.kill();
        m_drive.waitForFinished(5000);
        fw::interaction().reset();
    }

    bool ready() const { return m_ready; }
    CMainFrame& frame() const { return *m_frame; }
    QString transcriptPath() const { return m_folder.filePath("transcript.txt"); }
    void trigger(int id)
    {
        m_frame->commandRouter().UpdateAllCommands();
        m_frame->commandRouter().action(id)->trigger();
    }
    int writes() const { return m_rows + 1; } // unlock, rows 1 .. rows-1, lock

    // How much later, in seconds and summed since it started, the simulated drive has sent the last
    // characters of its replies than their wire time: its own lateness on a busy machine, which a real
    // drive does not have. Negative when it does not say.
    double driveLateSeconds()
    {
        m_control.write("dump\n");
        const QByteArray key = "line.late_us=";
        double seconds = -1;
        while (m_control.canReadLine() || m_control.waitForReadyRead(10000)) {
            const QByteArray line = m_control.readLine().trimmed();
            if (line.startsWith(key))
                seconds = line.mid(key.size()).toDouble() / 1e6;
            if (line == "OK" || line.startsWith("ERROR"))
                return seconds;
        }
        return -1;
    }

    // Waits until no request is queued or on the line: what follows one run (the status request after a
    // download) is not timed with the next. False when the line does not settle.
    bool lineSettled()
    {
        const comm::TerminalEngine& engine = m_frame->Session().Engine();
        return waitFor([&engine] { return engine.LineIdle() && engine.Queue().empty(); }, 10000);
    }

    // One whole download after the wizard (every row written); false when it does not end.
    bool download()
    {
        m_frame->Session().StateForTests().m_nWizardParametersPending = 1;
        trigger(res::ID_FILE_DOWNLOAD_PARAMETERS);
        return waitFor(
            [this] {
                return !m_frame->Session().m_pProgressDlg && m_frame->Session().State().m_nRequestTag == 0 &&
                       !m_frame->Session().State().m_nUnlocked;
            },
            600000);
    }

private:
    bool openParameters()
    {
        QFile project(m_folder.filePath("Project.qpj"));
        project.open(QIODevice::WriteOnly);
        project.write("[Versions]\r\n");
        project.close();
        auto* doc = qobject_cast<CParametersDoc*>(
            m_app->GetParametersTemplate()->OpenDocumentFile(m_folder.filePath("Project.qpj")));
        if (!doc || !doc->m_pGrid)
            return false;
        m_rows = int(doc->m_pGrid->GetRows());
        return true;
    }

    QTemporaryDir m_folder;
    QProcess m_drive;
    QLocalSocket m_control;
    std::unique_ptr<CKPXApp> m_app;
    CMainFrame* m_frame = nullptr;
    int m_rows = 0;
    bool m_ready = false;
};

// Times runs as the benchmark's iterations (ready, when given, runs untimed before each) and reports the
// wire time of one run and the mean time divided by it. With driveLate (DownloadSetup::driveLateSeconds),
// the time by which the simulated drive was late with its replies during a run is taken off that run:
// time_per_wire is the program's, raw_time_per_wire the measured one.
inline void TimeRuns(benchmark::State& state, double wireSeconds, const std::function<bool()>& run,
                     const std::function<bool()>& ready = {}, const std::function<double()>& driveLate = {})
{
    double total = 0;
    double rawTotal = 0;
    for (auto _ : state) {
        if (ready && !ready()) {
            state.SkipWithError("the drive did not get ready for the next run");
            return;
        }
        const double lateBefore = driveLate ? driveLate() : 0;
        QElapsedTimer clock;
        clock.start();
        if (!run()) {
            state.SkipWithError("the download did not end");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const double lateAfter = driveLate ? driveLate() : 0;
        const double late = lateBefore >= 0 && lateAfter >= lateBefore ? lateAfter - lateBefore : 0;
        state.SetIterationTime(seconds - late);
        total += seconds - late;
        rawTotal += seconds;
    }
    state.counters["wire_s"] = wireSeconds;
    state.counters["time_per_wire"] = total / double(state.iterations()) / wireSeconds;
    if (driveLate)
        state.counters["raw_time_per_wire"] = rawTotal / double(state.iterations()) / wireSeconds;
}

// Times whole parameter downloads, each begun on a quiet line.
inline void TimeDownloads(benchmark::State& state, DownloadSetup& setup, double wireSeconds)
{
    TimeRuns(
        state, wireSeconds, [&setup] { return setup.download(); }, [&setup] { return setup.lineSettled(); },
        [&setup] { return setup.driveLateSeconds(); });
}

} // namespace bench
