// The Mechanical Analysis window measuring the simulated drive's mechanical axis through the tuning
// library, as the user runs it: Start, the motor warning, the progress window, the results on the chart.
#include "AnalysisDialogFixture.h"

#include "drivesim/DriveProcess.h"
#include "support/FatalFailure.h"
#include "support/TestAppFolder.h"

#include "controls/VSFlexGrid.h"
#include "support/GridInput.h"
#include "support/MouseInput.h"
#include "tuning/MechMeasureDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QTimer>

#include <functional>
#include <numbers>

namespace {

using namespace std::chrono_literals;

constexpr quint16 kPort = 7;
constexpr quint16 kAxis = 1;

// How long a measurement may take before the library has given it up: each of its exchanges with the
// drive (the reference's 1024 writes; per direction the record's 1024 x 4 words in blocks of 128, the
// servo, the start and the state reads while the axis plays 1280 samples) may use its whole reply time,
// 300 ms and twice the wire time of a block at 115200 baud, three times over. A loaded machine stretches
// every exchange; the measurement ends, with its result or the library's error, before this.
constexpr int kMeasurementExchanges = 1024 + 20 + 2 * (1024 * 4 / 128 + 10);
constexpr auto kExchangeGiveUp = 3 * (300ms + 2 * 50ms);
constexpr auto kExcitation = 2 * 1280 * 500us;
constexpr auto kMeasurementTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(
    kMeasurementExchanges * kExchangeGiveUp + kExcitation);

// The drive's default axis: motor 1e-4, load 2e-4 kg m^2, shaft 200 N m/rad.
const double kResonanceHz = std::sqrt(200.0 * 3e-4 / 2e-8) / (2 * std::numbers::pi);
const double kAntiResonanceHz = std::sqrt(200.0 / 2e-4) / (2 * std::numbers::pi);

// Descriptors of this process that lead to the drive's line.
int openDescriptorsTo(const QString& device)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    int count = 0;
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        if (QFileInfo(entry.symLinkTarget()).canonicalFilePath() == target)
            ++count;
    }
    return count;
}

class MechanicalAnalysisDriveTest : public AnalysisDialogFixture
{
protected:
    // The drive on COM7 of the program's INI file, and the window connected to it.
    void connectTo(const QStringList& driveArguments = {})
    {
        connectWindowTo(driveArguments);
        EndTestOnFatalFailure("the simulated drive did not start or the window did not connect");
    }
    void connectWindowTo(const QStringList& driveArguments)
    {
        drive = std::make_unique<DriveProcess>(driveArguments);
        ASSERT_TRUE(drive->startError().isEmpty()) << drive->startError().toStdString();
        drive->closePort(); // the line is the library's
        home.writeFile(
            QStringLiteral("VUZ.INI"),
            "[LineSetting]\r\nPort=7\r\nBaudRate=115200\r\nDataBits=7\r\nParity=EVEN\r\nStopBits=1\r\n"
            "[PortMap]\r\nCOM7=" +
                drive->linkPath().toLocal8Bit() + "\r\n");
        tuning::AnalysisConnection connection;
        connection.port = kPort;
        connection.settings = QStringLiteral("115200,E,7,1");
        connection.axis = kAxis;
        open(true, connection);
        ASSERT_TRUE(dialog->IsConnected()) << fw::interaction().shownTexts().join(u'\n').toStdString();
        ASSERT_TRUE(startEnabled());
    }

    // Start as the user presses it: the motor warning is confirmed and the progress window runs the
    // measurement. While it runs, whenever the window pumps messages, duringRun looks at the progress
    // window until it returns true.
    void start(const std::function<bool(tuning::CMechMeasureDlg&)>& duringRun = {})
    {
        fw::interaction().answerNextModal([this, duringRun](QDialog& shown) {
            auto& progress = dynamic_cast<tuning::CMechMeasureDlg&>(shown);
            QTimer watch;
            if (duringRun) {
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (duringRun(progress))
                        watch.stop();
                });
                watch.start(0);
            }
            finished = waitFor([&] { return !progress.isVisible(); }, kMeasurementTimeout);
        });
        qobject_cast<QPushButton*>(dialog->GetDlgItem(res::IDC_MECH_START))->click();
        ASSERT_TRUE(finished) << "the measurement ends its progress window";
    }

    void setSamplingTime(const QString& value)
    {
        auto* grid = item<CVSFlexGrid>(res::IDC_MECH_CONDITIONS);
        grid->SetCellText(tuning::SamplingTimeRow, 1, value);
        dialog->OnAfterEditConditions(tuning::SamplingTimeRow, 1);
    }

    QString transcript() const { return drive->transcript().join(u'\n'); }

    TestAppFolder home{QStringList{QStringLiteral("VUZ.INI")}};
    std::unique_ptr<DriveProcess> drive;
    bool finished = false;
};

struct SamplingCase
{
    const char* name;
    const char* samplingTime;
    double sampleTime; // seconds
};

class MeasuredEstimatesTest : public MechanicalAnalysisDriveTest,
                              public testing::WithParamInterface<SamplingCase>
{};

TEST_P(MeasuredEstimatesTest, LandWithinOneFrequencyBin)
{
    connectTo();
    setSamplingTime(QString::fromLatin1(GetParam().samplingTime));
    start();
    ASSERT_TRUE(fw::interaction().shownTexts().endsWith("Pay attention that motor starts moving"))
        << fw::interaction().shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1)
        << fw::interaction().shownTexts().join(u'\n').toStdString();

    const double bin = 1.0 / (1024 * GetParam().sampleTime);
    const uxquilo::AnalysisResult& result = graph().response();
    ASSERT_EQ(graph().pointCount(), 410);
    EXPECT_NEAR(result.resolution, bin, 1e-3);
    EXPECT_NEAR(result.resonance[0], kResonanceHz, bin);
    EXPECT_NEAR(result.antiResonance, kAntiResonanceHz, bin);
    EXPECT_EQ(chart().GetChartGroups().GetItem(1).GetTextList6().GetItem(2).GetText(),
              QStringLiteral("Estimated Resonance Frequency = %1 [Hz]").arg(result.resonance[0]));
    EXPECT_DOUBLE_EQ(data(1).GetX(1, 411), result.resonance[0]) << "the resonance line";
    EXPECT_DOUBLE_EQ(data(2).GetX(1, 411), result.antiResonance) << "the anti-resonance line";
    EXPECT_DOUBLE_EQ(axis("x").GetMax().GetValue(), 0.8 / (2 * GetParam().sampleTime) + 400);
    EXPECT_TRUE(chart().GetTitle1().GetText().GetText().contains(
        QStringLiteral("Sampling Time[\u00b5s]=%1").arg(QString::fromLatin1(GetParam().samplingTime))));
    EXPECT_FALSE(graph().DateTitle().isEmpty());

    // The progress window counted both directions of the execution.
    tuning::CMechMeasureDlg& progress = dialog->MeasureDlg();
    EXPECT_EQ(progress.GetDlgItemText(res::IDC_MECH_EXECUTION_CAPTION), "1 From 1 Executions");
    EXPECT_EQ(progress.ProgressGrid()->GetRows(), 2);
    EXPECT_TRUE(startEnabled());
    EXPECT_TRUE(transcript().contains(QLatin1String("W1120001081")));
    EXPECT_TRUE(transcript().contains(QLatin1String("W1120001082")));
}

INSTANTIATE_TEST_SUITE_P(Sampling, MeasuredEstimatesTest,
                         testing::Values(SamplingCase{"every250us", "250", 250e-6},
                                         SamplingCase{"every500us", "500", 500e-6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechanicalAnalysisDriveTest, AStiffShaftShowsNoResonanceInTheBand)
{
    connectTo({QStringLiteral("--axis-stiffness"), QStringLiteral("2000000")});
    start();
    ASSERT_EQ(graph().pointCount(), 410);
    EXPECT_EQ(graph().response().resonance[0], -1);
    EXPECT_EQ(graph().response().antiResonance, -1);
    EXPECT_EQ(chart().GetChartGroups().GetItem(1).GetTextList6().GetItem(2).GetText(),
              "Estimated Resonance Frequency");
    for (long point = 411; point <= 416; ++point)
        EXPECT_EQ(data(1).GetY(2, point), kChartNoValue) << point;
}

TEST_F(MechanicalAnalysisDriveTest, TurningBeyondTheAllowedRotationsFailsWithTheLibrarysError)
{
    // Without a speed loop the full amplitude carries the axis away.
    connectTo({QStringLiteral("--axis-speed-loop"), QStringLiteral("0")});
    setSamplingTime(QStringLiteral("500"));
    auto* grid = item<CVSFlexGrid>(res::IDC_MECH_CONDITIONS);
    grid->SetCellText(tuning::AmplitudeRow, 1, QStringLiteral("300"));
    dialog->OnAfterEditConditions(tuning::AmplitudeRow, 1);
    start();
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{QStringLiteral("Pay attention that motor starts moving"),
                           QStringLiteral("%1 - Error in process operation").arg(UX_ERROR_ROTATION_LIMIT)}));
    EXPECT_FALSE(startEnabled()) << "Start stays disabled after a failed measurement";
    EXPECT_EQ(graph().pointCount(), 0) << "the graph keeps what it showed";
    EXPECT_EQ(drive->dumped(QStringLiteral("excitation.state")), QStringLiteral("4"));
}

TEST_F(MechanicalAnalysisDriveTest, AServoThatDoesNotComeOnFailsTheRun)
{
    connectTo();
    drive->control(QStringLiteral("alarm 230"));
    start();
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{QStringLiteral("Pay attention that motor starts moving"),
                           QStringLiteral("%1 - Error in process operation").arg(UX_ERROR_SERVO)}));
    EXPECT_FALSE(startEnabled());
    EXPECT_FALSE(transcript().contains(QLatin1String("W1120001081"))) << "no excitation without the servo";
}

TEST_F(MechanicalAnalysisDriveTest, AStopInTheFirstDirectionKeepsTheSecondFromStarting)
{
    connectTo();
    start([this](tuning::CMechMeasureDlg& progress) {
        if (progress.GetDlgItemText(res::IDC_MECH_PHASE_CAPTION) != "Start vibration in one direction")
            return false;
        dialog->RequestStop(); // F9
        return true;
    });
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{QStringLiteral("Pay attention that motor starts moving")});
    EXPECT_TRUE(transcript().contains(QLatin1String("W1120001081")));
    EXPECT_FALSE(transcript().contains(QLatin1String("W1120001082"))) << "second direction started";
    EXPECT_EQ(graph().pointCount(), 0) << "no results after a Stop";
    EXPECT_TRUE(startEnabled());
}

TEST_F(MechanicalAnalysisDriveTest, TheProgressWindowsStopOnlyAsksTheRunToStop)
{
    connectTo();
    bool stayedOpen = false;
    start([&](tuning::CMechMeasureDlg& progress) {
        if (progress.GetDlgItemText(res::IDC_MECH_PHASE_CAPTION) != "Transferring Reference Conditions")
            return false;
        progress.reject(); // Escape or the close box
        stayedOpen = progress.isVisible();
        qobject_cast<QPushButton*>(progress.GetDlgItem(fw::IDCANCEL))->click();
        return true;
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dialog->m_bStopRequest);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{QStringLiteral("Pay attention that motor starts moving")});
    EXPECT_FALSE(transcript().contains(QLatin1String("W1120001081")))
        << "no excitation after a Stop in the transfer";
    EXPECT_EQ(graph().pointCount(), 0);
}

// A servo that is on keeps Start from measuring, with the reason; Start asks the drive again at every
// click, so once the servo is off it measures.
TEST_F(MechanicalAnalysisDriveTest, AServoThatIsOnKeepsStartFromRunningUntilItIsOff)
{
    connectTo();
    drive->control(QStringLiteral("status servo on"));
    qobject_cast<QPushButton*>(dialog->GetDlgItem(res::IDC_MECH_START))->click();
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(fw::interaction().shownTexts().front().startsWith("The servo is currently ON."));
    EXPECT_EQ(fw::interaction().modalRunCount(), 0) << "no progress window";
    EXPECT_TRUE(startEnabled());

    drive->control(QStringLiteral("status servo off"));
    fw::interaction().reset();
    start();
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{QStringLiteral("Pay attention that motor starts moving")});
    EXPECT_EQ(graph().pointCount(), 410);
}

TEST_F(MechanicalAnalysisDriveTest, ASecondRunAsksToSaveTheGraphAndReplacesIt)
{
    connectTo();
    start();
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDOK);
    fw::interaction().answerNextMessageBox(fw::IDNO);
    setSamplingTime(QStringLiteral("500"));
    start();
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{QStringLiteral("Pay attention that motor starts moving"),
                           QStringLiteral("The graph was not saved.\nDo you want to save the graph ? ")}));
    EXPECT_NEAR(graph().response().resolution, 1.0 / (1024 * 500e-6), 1e-3);
}

// "Yes" to saving the graph before a new run: a save that did not happen starts no measurement.
TEST_F(MechanicalAnalysisDriveTest, AGraphThatWasNotSavedIsNotReplaced)
{
    connectTo();
    start();
    const float resolution = graph().response().resolution;
    setSamplingTime(QStringLiteral("500"));
    const QString unwritable = home.filePath(QStringLiteral("missing/graph.mai"));
    for (const QString& path : {unwritable, QString()}) {
        SCOPED_TRACE(path.isEmpty() ? "dialog cancelled" : "folder gone");
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(fw::IDOK);
        fw::interaction().answerNextMessageBox(fw::IDYES);
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            if (path.isEmpty())
                return dialog.reject();
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        qobject_cast<QPushButton*>(dialog->GetDlgItem(res::IDC_MECH_START))->click();
        EXPECT_EQ(fw::interaction().modalRunCount(), 1) << "no progress window";
        EXPECT_EQ(fw::interaction().shownTexts().size(), path.isEmpty() ? 2 : 3);
        EXPECT_EQ(graph().response().resolution, resolution);
        EXPECT_EQ(graph().pointCount(), 410);
        EXPECT_TRUE(startEnabled());
    }
}

// A file measured with conditions this drive cannot measure with: its graph and settings are shown with
// the conditions they were measured with, the user is told which differs, and Start measures only once
// the conditions are ones the drive offers.
TEST_F(MechanicalAnalysisDriveTest, AFileWithConditionsTheDriveCannotMeasureIsShownAndStartWaitsForOthers)
{
    home.writeFile(QStringLiteral("limits.txt"), "6004=00C8\n"); // an amplitude limit of 200 %
    connectTo({QStringLiteral("--registers"), home.filePath(QStringLiteral("limits.txt"))});
    CVSFlexGrid* grid = item<CVSFlexGrid>(res::IDC_MECH_CONDITIONS);
    const QModelIndex amplitude = grid->model()->index(tuning::AmplitudeRow, 1);
    mouseinput::doubleClick(grid->viewport(), grid->visualRect(amplitude).center());
    auto* list = qobject_cast<QComboBox*>(grid->indexWidget(amplitude));
    ASSERT_NE(list, nullptr);
    int largest = 0;
    for (int i = 0; i < list->count(); ++i)
        largest = std::max(largest, list->itemText(i).toInt());
    EXPECT_EQ(largest, 200) << "the list ends at the drive's limit";
    gridinput::pressEscape(*grid);
    struct Case
    {
        const char* name;
        QByteArray condition;
        long row;
        const char* value;
        const char* offered; // what the grid held before
        QString told;
    };
    const Case cases[] = {
        {"a sampling time the list does not offer", "Sampling Time [\xc2\xb5s]=300,", tuning::SamplingTimeRow,
         "300", "250", QString::fromUtf8("Sampling Time [\xc2\xb5s]: 300")},
        {"an amplitude above the drive's limit", "Excitation Amplitude [%]    \xc2\xb1=250,",
         tuning::AmplitudeRow, "250", "50", QString::fromUtf8("Excitation Amplitude [%]    \xc2\xb1: 250")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::interaction().reset();
        const QString path = home.filePath(QStringLiteral("conditions.mai"));
        home.writeFile(QStringLiteral("conditions.mai"),
                       "[CONDITION SETTING]\r\n" + c.condition + "\r\n[GRAPH SETTING]\r\nCaption=Other\r\n");
        chooseFile(path);
        dialog->ToolBarAction(res::ID_MECH_OPEN)->trigger();
        EXPECT_EQ(
            fw::interaction().shownTexts(),
            QStringList{QString::fromLatin1(tuning::kFileConditionsNotOfferedMessage).arg(path, c.told)});
        EXPECT_EQ(grid->GetCellText(c.row, 1), QString::fromLatin1(c.value));
        EXPECT_EQ(graph().Caption(), "Other");

        fw::interaction().reset();
        qobject_cast<QPushButton*>(dialog->GetDlgItem(res::IDC_MECH_START))->click();
        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{QString::fromLatin1(tuning::kConditionsNotOfferedMessage).arg(c.told)});
        EXPECT_EQ(fw::interaction().modalRunCount(), 0) << "no measurement";
        EXPECT_TRUE(startEnabled());
        grid->SetCellText(c.row, 1, QString::fromLatin1(c.offered));
        dialog->OnAfterEditConditions(c.row, 1);
    }
    // Conditions the drive offers measure.
    fw::interaction().reset();
    start();
    EXPECT_EQ(graph().pointCount(), 410);
    EXPECT_TRUE(startEnabled());
}

TEST_F(MechanicalAnalysisDriveTest, TheProgressWindowShownAgainStartsNoSecondMeasurement)
{
    connectTo();
    int shownAgain = 0;
    start([&shownAgain](tuning::CMechMeasureDlg& progress) {
        // Hidden and shown again while it measures (minimised and restored).
        progress.hide();
        progress.show();
        return ++shownAgain == 3;
    });
    EXPECT_EQ(shownAgain, 3);
    // The requests the drive received that start an excitation: one each way.
    const auto received = [this](const char* request) {
        const QStringList lines = drive->transcript();
        return std::count_if(lines.begin(), lines.end(), [request](const QString& line) {
            return line.section(u' ', 1, 1) == u"RX" &&
                   line.section(u' ', 2, 2).startsWith(QLatin1String(request));
        });
    };
    EXPECT_EQ(received("W1120001081"), 1);
    EXPECT_EQ(received("W1120001082"), 1);
    EXPECT_EQ(graph().pointCount(), 410);
    EXPECT_TRUE(startEnabled());
}

// Closing the window any way lets go of the library's port, so that the program can go on-line again.
struct CloseCase
{
    const char* name;
    std::function<void(std::unique_ptr<tuning::CMechanicalAnalysisDlg>&)> close;
};

class ClosingReleasesThePortTest : public MechanicalAnalysisDriveTest,
                                   public testing::WithParamInterface<CloseCase>
{};

TEST_P(ClosingReleasesThePortTest, AnyWay)
{
    connectTo();
    EXPECT_EQ(openDescriptorsTo(drive->linkPath()), 1);
    GetParam().close(dialog);
    EXPECT_EQ(openDescriptorsTo(drive->linkPath()), 0);
    EXPECT_TRUE(drive->openPort()) << "the line is free again";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingReleasesThePortTest,
                         testing::Values(CloseCase{"closeBox", [](auto& dialog) { dialog->close(); }},
                                         CloseCase{"escape", [](auto& dialog) { dialog->reject(); }},
                                         CloseCase{"enterThenClose",
                                                   [](auto& dialog) {
                                                       dialog->accept();
                                                       ASSERT_TRUE(dialog->isVisible())
                                                           << "Enter does not close the window";
                                                       dialog->OnClose();
                                                   }},
                                         CloseCase{"destroyed", [](auto& dialog) { dialog.reset(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drive refuses a register of the measurement at its first step (the conditions), a middle one (the
// second direction's excitation) or its last (the second direction's record), or falls silent while the
// motor turns: the run ends with the library's error, the progress window closes, Start stays disabled
// and the graph keeps what it showed.
struct FailedRunCase
{
    const char* name;
    const char* phase; // the progress window's phase at which the fault is set; empty: before Start
    const char* fault;
    int error;     // the library's error the user is told
    bool linkLost; // the communication error follows
};

class FailedRunTest : public MechanicalAnalysisDriveTest, public testing::WithParamInterface<FailedRunCase>
{};

TEST_P(FailedRunTest, EndsWithTheReasonAndStartStaysDisabled)
{
    const FailedRunCase& c = GetParam();
    connectTo();
    if (!*c.phase)
        drive->control(QString::fromLatin1(c.fault));
    bool faultSet = !*c.phase;
    start([&](tuning::CMechMeasureDlg& progress) {
        if (progress.GetDlgItemText(res::IDC_MECH_PHASE_CAPTION) != QLatin1String(c.phase))
            return false;
        drive->control(QString::fromLatin1(c.fault));
        faultSet = true;
        return true;
    });
    ASSERT_TRUE(faultSet);
    QStringList expected{QStringLiteral("Pay attention that motor starts moving"),
                         QStringLiteral("%1 - Error in process operation").arg(c.error)};
    if (c.linkLost)
        expected << QStringLiteral("%1 - A communication error occurred.\nCheck the communication cable and "
                                   "power supply.")
                        .arg(UX_ERROR_NO_REPLY);
    EXPECT_EQ(fw::interaction().shownTexts(), expected);
    EXPECT_FALSE(startEnabled());
    EXPECT_EQ(graph().pointCount(), 0) << "no result from a failed run";
    EXPECT_TRUE(dialog->isVisible() && dialog->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedRunTest,
    testing::Values(FailedRunCase{"ConditionsRefused", "", "alarm refuse 6010 6", UX_ERROR_DRIVE, false},
                    FailedRunCase{"SecondExcitationRefused", "Start vibration in one direction",
                                  "alarm refuse 2001 6", UX_ERROR_DRIVE, false},
                    FailedRunCase{"LastRecordRefused", "Start vibration in second direction",
                                  "alarm refuse 6006 6", UX_ERROR_DRIVE, false},
                    FailedRunCase{"DriveSilent", "Start vibration in one direction", "drop 100000",
                                  UX_ERROR_NO_REPLY, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
