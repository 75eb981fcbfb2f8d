// File > Download Parameters of the whole program against the simulated drive, which spends the wire
// time of every character (7E1: ten bits) at the given baud rate. Reports the download time divided by
// the pure wire time of the same traffic (the unlock write, one write per row and the lock write, each
// request and its echo fourteen characters).
#include "app/DriveVersionDlg.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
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
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kBitsPerCharacter = 10; // start, 7 data, parity, stop
constexpr int kWriteExchangeCharacters = 28;

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The program in a temporary application folder, its COM1 on a simulated drive, on-line with a project.
class DownloadSetup
{
public:
    explicit DownloadSetup(int baud)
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
        QFile project(m_folder.filePath("Project.qpj"));
        project.open(QIODevice::WriteOnly);
        project.write("[Versions]\r\n");
        project.close();
        auto* doc = qobject_cast<CParametersDoc*>(
            m_app->GetParametersTemplate()->OpenDocumentFile(m_folder.filePath("Project.qpj")));
        if (!doc || !doc->m_pGrid)
            return;
        m_rows = int(doc->m_pGrid->GetRows());
        trigger(res::ID_COMM_ONLINE);
        if (!waitFor([this] { return m_frame->m_drive.m_bOnLine; }, 10000))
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
    int writes() const { return m_rows + 1; } // unlock, rows 1 .. rows-1, lock

    // One whole download after the wizard (every row written); false when it does not end.
    bool download()
    {
        m_frame->m_drive.m_nWizardParametersPending = 1;
        trigger(res::ID_FILE_DOWNLOAD_PARAMETERS);
        return waitFor(
            [this] {
                return !m_frame->m_pProgressDlg && m_frame->m_drive.m_nRequestTag == 0 &&
                       !m_frame->m_drive.m_nUnlocked;
            },
            600000);
    }

private:
    void trigger(int id)
    {
        m_frame->commandRouter().UpdateAllCommands();
        m_frame->commandRouter().action(id)->trigger();
    }

    QTemporaryDir m_folder;
    QProcess m_drive;
    std::unique_ptr<CKPXApp> m_app;
    CMainFrame* m_frame = nullptr;
    int m_rows = 0;
    bool m_ready = false;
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
        double(setup.writes()) * kWriteExchangeCharacters * kBitsPerCharacter / double(baud);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!setup.download()) {
            state.SkipWithError("the download did not end");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["wire_s"] = wireSeconds;
    state.counters["time_per_wire"] = total / double(state.iterations()) / wireSeconds;
}

BENCHMARK(BM_DownloadParameters)
    ->Arg(19200)
    ->Arg(115200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
