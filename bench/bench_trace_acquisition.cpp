// One whole trace against the simulated drive, which spends the wire time of every character (7E1: ten
// bits) at the given baud rate: Start Trace arms the recorder, the drive records 1000 samples at 250 us,
// the poll sees the end, the set-up is read back and both buffers of 1000 words are uploaded, decoded and
// charted. Reports the time from Start Trace to the chart divided by the time the drive cannot go faster
// than: the wire time of every character exchanged meanwhile (taken from the drive's transcript) plus
// the recording itself.
#include "app/DriveVersionDlg.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"
#include "trace/ChartsView.h"
#include "trace/TraceAcquisition.h"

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
constexpr double kRecordingSeconds = 1000 * 0.000250;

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

class AcquisitionSetup
{
public:
    explicit AcquisitionSetup(int baud)
    {
        const QDir source(QCoreApplication::applicationDirPath());
        for (const QString& name : source.entryList({"*.mdb", "*.dic", "*.HLP"}, QDir::Files))
            QFile::copy(source.filePath(name), m_folder.filePath(name));
        qputenv("QUINTAVER_HOME", QFile::encodeName(m_folder.path()));

        const QString link = m_folder.filePath("tty");
        m_drive.start(source.filePath("drivesim"),
                      {"--link", link, "--node", "0", "--baud", QString::number(baud), "--frame", "7E1",
                       "--transcript", transcriptPath(), "--database",
                       m_folder.filePath("Quintaver_300.mdb")});
        if (!m_drive.waitForReadyRead(10000))
            return;
        const QString ini = m_folder.filePath("VUZ.INI");
        WritePrivateProfileString("PortMap", "COM1", link, ini);
        WritePrivateProfileString("LineSetting", "Port", "1", ini);
        WritePrivateProfileString("General", "PollingInterval", "20", ini);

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
        m_app->EnsureChartWindow(); // made once the frame is shown otherwise
        m_view = qobject_cast<CChartsView*>(m_frame->m_pChartView.data());
        if (!m_view)
            return;
        trigger(res::ID_COMM_ONLINE);
        if (!waitFor([this] { return m_frame->m_drive.m_bOnLine; }, 10000))
            return;
        waitFor([] { return false; }, 500); // the rest of the start-up replies
        trigger(res::ID_VIEW_CHART);
        m_ready = true;
    }
    ~AcquisitionSetup()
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

    // Characters on the wire so far, both directions, each line with its CR.
    qint64 wireCharacters() const
    {
        QFile file(transcriptPath());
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
            [](QDialog& dialog) { waitFor([&dialog] { return !dialog.isVisible(); }, 60000); });
        trigger(res::ID_TRACE_START);
        return waitFor([&] { return decoded > 0 && !m_view->UploadDialog(); }, 60000);
    }

private:
    QString transcriptPath() const { return m_folder.filePath("transcript.txt"); }
    void trigger(int id)
    {
        m_frame->commandRouter().UpdateAllCommands();
        m_frame->commandRouter().action(id)->trigger();
    }

    QTemporaryDir m_folder;
    QProcess m_drive;
    std::unique_ptr<CKPXApp> m_app;
    CMainFrame* m_frame = nullptr;
    CChartsView* m_view = nullptr;
    bool m_ready = false;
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
