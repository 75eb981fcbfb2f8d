#pragma once

// The whole program in a temporary application folder with its COM1 on a simulated drive that spends
// the wire time of every character (7E1: ten bits) at the given baud rate, on-line.
#include "app/DriveVersionDlg.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

inline constexpr int kBenchBitsPerCharacter = 10; // start, 7 data, parity, stop

// Runs the event loop until the condition holds; it sleeps between events (a 1 ms timer wakes it to look
// again), so that the program and the simulated drive have the processor to themselves.
inline bool BenchWaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Times every run (manual time) and reports the wire time of one run and the mean time per wire time.
// ready (optional) runs untimed before each run. A step that fails skips the benchmark with the error text.
inline void MeasureAgainstWireTime(benchmark::State& state, double wireSeconds,
                                   const std::function<bool()>& run, const char* error,
                                   const std::function<bool()>& ready = {})
{
    double total = 0;
    for (auto _ : state) {
        if (ready && !ready()) {
            state.SkipWithError(error);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        if (!run()) {
            state.SkipWithError(error);
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["wire_s"] = wireSeconds;
    state.counters["time_per_wire"] = total / double(state.iterations()) / wireSeconds;
}

class DriveBenchSession
{
public:
    // prepare runs after the start of the program, before it goes on-line; false stops there.
    DriveBenchSession(int baud, const std::function<bool(DriveBenchSession&)>& prepare)
    {
        const QDir source(QCoreApplication::applicationDirPath());
        for (const QString& name : source.entryList({"*.mdb", "*.dic", "*.HLP"}, QDir::Files))
            QFile::copy(source.filePath(name), m_folder.filePath(name));
        qputenv("QUINTAVER_HOME", QFile::encodeName(m_folder.path()));

        const QString link = m_folder.filePath("tty");
        m_drive.start(source.filePath("drivesim"),
                      {"--link", link, "--node", "0", "--baud", QString::number(baud), "--frame", "7E1",
                       "--database", m_folder.filePath("Quintaver_300.mdb")});
        if (!m_drive.waitForReadyRead(10000))
            return;
        const QString ini = m_folder.filePath("VUZ.INI");
        WritePrivateProfileString("PortMap", "COM1", link, ini);
        WritePrivateProfileString("LineSetting", "Port", "1", ini);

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
        if (!prepare(*this))
            return;
        trigger(res::ID_COMM_ONLINE);
        if (!BenchWaitFor([this] { return m_frame->m_drive.m_bOnLine; }, 10000))
            return;
        BenchWaitFor([] { return false; }, 500); // the rest of the start-up replies
        m_ready = true;
    }
    ~DriveBenchSession()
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
    DriveBenchSession(const DriveBenchSession&) = delete;
    DriveBenchSession& operator=(const DriveBenchSession&) = delete;

    bool ready() const { return m_ready; }
    CKPXApp& app() { return *m_app; }
    CMainFrame& frame() { return *m_frame; }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    void trigger(int id)
    {
        m_frame->commandRouter().UpdateAllCommands();
        m_frame->commandRouter().action(id)->trigger();
    }

private:
    QTemporaryDir m_folder;
    QProcess m_drive;
    std::unique_ptr<CKPXApp> m_app;
    CMainFrame* m_frame = nullptr;
    bool m_ready = false;
};
