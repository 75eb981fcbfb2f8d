// The charts window against the simulated drive's trace recorder: arming, recording, upload, decoding,
// chart files, CSV export and zoom.
#include "OnlineDriveFixture.h"

#include "TraceWaveform.h"
#include "comm/AbsoluteEncoderSetup.h"
#include "comm/AlarmsDlg.h"
#include "comm/JogDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "support/GridInput.h"
#include "support/MouseInput.h"
#include "trace/ChartsView.h"
#include "trace/TraceAcquisition.h"
#include "trace/TraceEntryCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <utility>

namespace {

using drivesim::waveform::ioSignal;
using drivesim::waveform::variableValue;

constexpr double kPeriodMs = 0.25; // sampling multiple 2
// Unit factors the simulated drive reports for Smoothed Target Speed (channel 1) and Position Error.
constexpr double kDriveFactor1 = 3.0 / 13.0;
constexpr double kDriveFactor2 = 1.0 / 2.0;
constexpr double kUserFactor1 = 10.0 * kDriveFactor1 / 4.0;
constexpr double kUserFactor2 = 10.0 * kDriveFactor2 / 4.0;

class TraceDrive : public OnlineDrive
{
protected:
    void startOnLine()
    {
        startWith({});
        ASSERT_TRUE(goOnLine());
        ASSERT_TRUE(waitFor([this] { return ReceivedRequests(drive->transcript()).size() >= 7; }));
        view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
        ASSERT_NE(view, nullptr);
        command(res::ID_VIEW_CHART); // the chart window becomes the active one
        fw::interaction().reset();
    }

    // Trigger set-up by its drive values (the grid's hidden column).
    void setTrigger(const QString& slope, const QString& level)
    {
        view->TriggerGrid()->SetCellText(trace::TriggerSlopeRow, 2, slope);
        view->TriggerGrid()->SetCellText(trace::TriggerLevelRow, 2, level);
    }

    // Start Trace and wait until the recording is on the chart; the upload window stays open until
    // its data came. afterThePress runs once Start Trace is pressed.
    bool recordTrace(const std::function<void()>& afterThePress = {})
    {
        fw::interaction().answerNextModal(
            [this](QDialog& dialog) { waitFor([&dialog] { return !dialog.isVisible(); }, 20000ms); });
        int decoded = 0;
        QObject context;
        QObject::connect(&view->Acquisition(), &trace::TraceAcquisition::traceDecoded, &context,
                         [&decoded] { ++decoded; });
        command(res::ID_TRACE_START);
        if (afterThePress)
            afterThePress();
        return waitFor(
            [this, &decoded] {
                return decoded > 0 && !view->UploadDialog() && frame->Session().State().m_nRequestTag == 0;
            },
            20000ms);
    }

    // Start Trace with a level the signal never reaches: the recorder waits for its trigger and the
    // poll reads its state.
    void startWaitingForTrigger()
    {
        m_triggerBefore = {view->TriggerGrid()->GetCellText(trace::TriggerSlopeRow, 2),
                           view->TriggerGrid()->GetCellText(trace::TriggerLevelRow, 2)};
        setTrigger(QStringLiteral("01"), QStringLiteral("2000"));
        command(res::ID_TRACE_START);
        ASSERT_TRUE(waitFor([this] {
            return view->Acquisition().IsRecording() && frame->Session().State().m_nRequestTag == 0;
        })) << fw::interaction().shownTexts().join(u'|').toStdString();
        const int armed = requestCount();
        ASSERT_TRUE(waitFor([&] { return !requestsAfter(armed).filter(readRequest("2000")).isEmpty(); }));
        ASSERT_TRUE(startTraceChecked());
        ASSERT_TRUE(waitingLabel().IsShown());
    }
    CChartLabel waitingLabel() const
    {
        return view->Chart()->GetChartLabels().GetItem(QStringLiteral("Trace"));
    }
    // A command as its tool-bar button or menu item shows it now.
    bool enabled(int id) const
    {
        QAction* action = frame->commandRouter().action(id);
        frame->commandRouter().UpdateAllCommands();
        return action->isEnabled();
    }
    bool startTraceChecked() const
    {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(res::ID_TRACE_START)->isChecked();
    }
    // The session has ended the trace: nothing of it runs or shows, the main window is usable and the
    // request tag is back to 0.
    void expectTraceEnded() const
    {
        EXPECT_FALSE(view->Acquisition().IsRunning());
        EXPECT_FALSE(startTraceChecked()) << "Start Trace comes up";
        EXPECT_FALSE(waitingLabel().IsShown()) << "no longer waiting for the trigger";
        EXPECT_EQ(view->UploadDialog(), nullptr);
        EXPECT_FALSE(frame->Session().State().m_bOnLine);
        EXPECT_FALSE(frame->Session().PollTimer().isActive());
        EXPECT_EQ(frame->Session().State().m_nRequestTag, 0);
        EXPECT_TRUE(frame->isEnabled());
    }
    // The one message that says why the connection ended (what the line reported may follow).
    static void expectOneMessage(const char* message)
    {
        const QStringList shown = fw::interaction().shownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.front().startsWith(QLatin1String(message))) << shown.front().toStdString();
    }
    // The drive's process ended: a new one on a new line, as the user would start it.
    void restartDrive()
    {
        drive = std::make_unique<DriveProcess>(QStringList{"--node", "0"});
        drive->closePort();
        mapCom1To(drive->linkPath());
    }
    // On-line again: the status polls go on without reading the recorder, and a trace is recorded.
    void expectPollingWithoutTheRecorder(bool driveEnded = false)
    {
        if (driveEnded)
            restartDrive();
        else
            control(QStringLiteral("drop 0"));
        fw::interaction().reset();
        ASSERT_TRUE(goOnLine());
        const int settled = requestCount();
        ASSERT_TRUE(pollsGoBy(settled, 3));
        EXPECT_TRUE(requestsAfter(settled).filter(readRequest("2000")).isEmpty()) << "no stale wait";
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
        EXPECT_TRUE(enabled(res::ID_TRACE_START));
        EXPECT_FALSE(startTraceChecked());
        EXPECT_TRUE(enabled(res::ID_TRACE_UPLOAD));
        if (m_triggerBefore)
            setTrigger(m_triggerBefore->first, m_triggerBefore->second);
        EXPECT_TRUE(recordTrace()) << "the next trace is recorded and uploaded";
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    }

    QStringList requestsAfter(int n) const { return ReceivedRequests(drive->transcript()).mid(n); }
    int requestCount() const { return int(ReceivedRequests(drive->transcript()).size()); }

    // The chart's Y of a series point of a group.
    double chartY(int group, long series, long point) const
    {
        return view->Chart()->GetChartGroups().GetItem(group).GetData().GetY(series, point);
    }

    void sendMouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons)
    {
        const QPointF at(x, y);
        QMouseEvent event(type, at, view->Chart()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->Chart(), &event);
    }
    // A pixel of the plot whose nearest recorded sample is that sample (the chart's own mapping).
    int pixelOfSample(int sample) const
    {
        const QRect plot = view->PlotRect();
        const CChartGroup group = view->Chart()->GetChartGroups().GetItem(1);
        for (int x = plot.left(); x <= plot.right(); ++x) {
            long series = 0;
            long point = 0;
            long distance = 0;
            if (group.Method11(x, plot.center().y(), 1, &series, &point, &distance) && point == sample)
                return x;
        }
        ADD_FAILURE() << "no pixel shows sample " << sample;
        return plot.left();
    }
    void drag(int fromX, int toX)
    {
        const int y = view->PlotRect().center().y();
        sendMouse(QEvent::MouseButtonPress, fromX, y, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, toX, y, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, toX, y, Qt::NoButton);
    }

    // Measure on: the two points placed by a press, a drag and a release on the chart.
    void measureBetween(QPoint from, QPoint to)
    {
        if (!view->IsMeasureMode())
            command(res::ID_CHART_MEASURE);
        CChart2D* chart = view->Chart();
        mouseinput::press(chart, from);
        mouseinput::move(chart, (from + to) / 2);
        mouseinput::move(chart, to);
        mouseinput::release(chart, to);
    }
    // The axis titles read the differences of the two points in the data of each group, as the chart
    // maps its pixels now.
    void expectDifferencesRead(QPoint from, QPoint to) const
    {
        CChart2D* chart = view->Chart();
        const auto valueAt = [chart](long group, QPoint pixel) {
            double x = 0;
            double y = 0;
            chart->GetChartGroups().GetItem(group).Method9(pixel.x(), pixel.y(), &x, &y);
            return QPointF(x, y);
        };
        const QPointF d1 = valueAt(1, to) - valueAt(1, from);
        const QPointF d2 = valueAt(2, to) - valueAt(2, from);
        const CChartAxes axes = chart->GetChartArea().GetAxes();
        EXPECT_EQ(axes.GetItem(QStringLiteral("x")).GetTitle().GetText(),
                  QString::asprintf("Time[ms](d=%0.3f)", std::abs(d1.x())));
        EXPECT_EQ(axes.GetItem(QStringLiteral("y")).GetTitle().GetText(),
                  QString::asprintf("Smoothed Target Speed(d=%0.0f)", std::abs(d1.y())));
        EXPECT_EQ(axes.GetItem(QStringLiteral("y2")).GetTitle().GetText(),
                  QString::asprintf("Position Error(d=%0.0f)", std::abs(d2.y())));
    }
    QString axisTitle(const char* axis) const
    {
        return view->Chart()
            ->GetChartArea()
            .GetAxes()
            .GetItem(QString::fromLatin1(axis))
            .GetTitle()
            .GetText();
    }

    // The chart frame's Open Chart or Save Chart with the path chosen in its file dialog.
    void chartFileCommand(int id, const QString& path)
    {
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            chooser.selectFile(path);
            QMetaObject::invokeMethod(&chooser, "accept");
        });
        command(id);
    }

    CChartsView* view = nullptr;
    QTemporaryDir files;
    // The trigger's slope and level before a trace was set to wait for it.
    std::optional<std::pair<QString, QString>> m_triggerBefore;
};

TEST_F(TraceDrive, StartTraceArmsTheRecorderInOrderAndTheUploadFollowsTheEndOfTheRecording)
{
    startOnLine();
    const int before = requestCount();
    ASSERT_TRUE(recordTrace());
    QStringList requests;
    for (const QString& request : requestsAfter(before)) {
        if (!request.startsWith(QLatin1String("N01"))) // the idle polling
            requests << request;
    }
    // The level 100 in user units: 100 / (10/4 x 3/13) = 173.3, so 173 = 00ADh.
    const QStringList arming = {"W015000A005", "W015001A106", "W0150020002",
                                "W0150030064", "W015004000D", "N06005D010400000002",
                                "W01500500AD", "W0120002000", "W0120010001"};
    ASSERT_GE(requests.size(), arming.size());
    EXPECT_EQ(requests.mid(0, int(arming.size())), arming);
    // The poll waits for the end of the recording, then the read-back and the two block reads.
    const QStringList rest = requests.mid(int(arming.size()));
    const QString readState = readRequest("2000");
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.first(), readState);
    QStringList afterPolls = rest;
    while (!afterPolls.isEmpty() && afterPolls.first() == readState)
        afterPolls.removeFirst();
    EXPECT_EQ(afterPolls.mid(0, 5),
              QStringList({readRequest("5006"), readRequest("5002"), readRequest("5003"), "W02300003E8",
                           "W02380003E8"})); // block reads of 03E8h words
    EXPECT_FALSE(view->Acquisition().IsRunning());
}

TEST_F(TraceDrive, AKnownWaveformIsChartedAroundItsTriggerInUserUnits)
{
    startOnLine();
    setTrigger(QStringLiteral("01"), QStringLiteral("0")); // channel 1 rising through 0
    ASSERT_TRUE(recordTrace());
    ASSERT_EQ(view->SampleCount(), 1000);
    EXPECT_EQ(view->Chart()->GetChartGroups().GetItem(1).GetData().GetPointCount(1), 1000);
    // The sine of period 100 ms rises through 0 at 100 ms, sample 400 of the recording; with 100
    // pre-trigger samples charted sample k was recorded as sample 299 + k.
    EXPECT_EQ(view->TriggerAddress(), 400);
    EXPECT_GE(chartY(1, 1, 101), 0.0) << "the trigger is the 101st sample";
    EXPECT_LT(chartY(1, 1, 100), 0.0);
    for (int k = 1; k <= 1000; ++k) {
        const double t = (299 + k) * kPeriodMs;
        SCOPED_TRACE(k);
        ASSERT_NEAR(chartY(1, 1, k), variableValue(1, t) * kUserFactor1, kUserFactor1);
        ASSERT_NEAR(chartY(2, 2, k), variableValue(4, t) * kUserFactor2, kUserFactor2);
        ASSERT_EQ(view->Samples()[size_t(k - 1)].io1Level != 0, ioSignal(0xA0, t));
        ASSERT_DOUBLE_EQ(view->Samples()[size_t(k - 1)].timeMs, k * kPeriodMs);
    }
    // Drive units chart the same counts with the drive factors.
    command(res::ID_CHART_DRIVE_UNIT);
    EXPECT_NEAR(chartY(1, 1, 1), variableValue(1, 300 * kPeriodMs) * kDriveFactor1, kDriveFactor1);
    EXPECT_EQ(view->Unit1(), "[Enc/ms]");
}

TEST_F(TraceDrive, TriggerEntriesAreCheckedBeforeTheGridTakesThem)
{
    startOnLine();
    struct Case
    {
        const char* name;
        int row;
        const char* text;
        const char* source;
        const char* message; // empty: none shown
        bool refused;
        const char* editorText; // when taken
        const char* driveValue;
    };
    const Case cases[] = {
        {"300 us to a multiple of 125", trace::SamplingTimeRow, "300", "01",
         "The Sampling Time using multiples of 125[\u00b5s].\nClicking the OK button will set the Sampling "
         "Time to "
         "250[\u00b5s].",
         false, "250", "2"},
        {"pre-trigger of 150 per cent", trace::PreTriggerRow, "150", "01",
         "The Pre-trigger set is out of limit (0-99)[%].", true, "", ""},
        {"level 2 with an I/O source", trace::TriggerLevelRow, "2", "11", "", true, "", ""},
        {"level 1 with an I/O source", trace::TriggerLevelRow, "1", "11", "", false, "1", "1"},
    };
    CVSFlexGrid* grid = view->TriggerGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(fw::IDOK);
        grid->SetCellText(trace::TriggerSourceRow, 2, QString::fromLatin1(c.source));
        const QString valueBefore = grid->GetCellText(c.row, 2);
        grid->SetEditText(QString::fromUtf8(c.text));
        bool cancel = false;
        emit grid->ValidateEdit(c.row, 1, &cancel);
        EXPECT_EQ(cancel, c.refused);
        const QStringList shown = fw::interaction().shownTexts();
        if (*c.message) {
            EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        }
        if (!c.refused) {
            EXPECT_EQ(grid->GetEditText(), QString::fromLatin1(c.editorText));
        }
        if (*c.driveValue) {
            EXPECT_EQ(grid->GetCellText(c.row, 2), QString::fromLatin1(c.driveValue));
        } else {
            EXPECT_EQ(grid->GetCellText(c.row, 2), valueBefore) << "the drive value stays";
        }
    }
    EXPECT_EQ(requestsAfter(0).filter(QStringLiteral("W015002")).size(), 0) << "nothing went to the drive";
}

TEST_F(TraceDrive, AChartFileKeepsTheTraceAndTheDrivesFactorsInFullPrecision)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const std::vector<trace::TraceSample> recorded = view->Samples();
    const QString path = files.filePath("trace.dat");
    ASSERT_TRUE(view->WriteChartFile(path));

    view->ClearGraph();
    view->Acquisition().SetUnitFactors({});
    ASSERT_TRUE(view->Samples().empty());
    ASSERT_TRUE(view->ReadChartFile(path));
    EXPECT_EQ(view->Acquisition().unitFactors(),
              (trace::UnitFactors{kDriveFactor1, kDriveFactor2, kUserFactor1, kUserFactor2}));
    ASSERT_EQ(view->Samples().size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); i += 97) {
        EXPECT_NEAR(view->Samples()[i].channel1, recorded[i].channel1, 0.005) << i;
        EXPECT_EQ(view->Samples()[i].io2Level, recorded[i].io2Level) << i;
    }
    EXPECT_DOUBLE_EQ(chartY(1, 1, 500), recorded[499].channel1 * kUserFactor1);

    // A damaged file is refused with a message and loads nothing.
    QFile damaged(files.filePath("damaged.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[GRAPH DATA]\n1=0.25,1.00,2.00,0.00,0.00\n2=0.50,x,2.00,0.00,0.00\n");
    damaged.close();
    fw::interaction().reset();
    EXPECT_FALSE(view->ReadChartFile(damaged.fileName()));
    EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_EQ(view->Samples().size(), recorded.size());
}

// Open Chart with a file that is no chart: a message, and the recording on the chart stays.
TEST_F(TraceDrive, OpenChartRefusesAFileThatIsNoChartAndKeepsTheTrace)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const size_t recorded = view->Samples().size();
    const struct
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"binary", QByteArray("\x7f"
                              "ELF\x02\x01\x00\xff\n=\xfe",
                              11)},
        {"a project", "[Versions]\r\nBuild=320\r\n[Program]\r\n1=Servo,On\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = files.filePath(QString::fromLatin1(c.name) + ".dat");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        fw::interaction().reset();
        chartFileCommand(res::ID_CHART_OPEN, path);
        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{"The chart file " + path +
                              " cannot be loaded: it holds none of the sections of a chart file."});
        EXPECT_EQ(view->Samples().size(), recorded);
    }
}

TEST_F(TraceDrive, TheCsvExportNamesTheColumnsAndWritesTheIOSignalsAsOneOrZero)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const QString path = files.filePath("trace.csv");
    ASSERT_TRUE(view->ExportGraphData(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_EQ(lines[0], "Time[ms],Smoothed Target Speed,Position Error,I/O-1-Servo ON,I/O-2-Servo ON");
    const int trigger = view->TriggerAddress();
    for (int k = 1; k <= 1000; k += 37) {
        const QStringList cells = lines[k].split(',');
        ASSERT_EQ(cells.size(), 5);
        const double t = (trigger - 100 + k - 1) * kPeriodMs;
        EXPECT_EQ(cells[0], QString::asprintf("%.2f", k * kPeriodMs));
        EXPECT_EQ(cells[3], ioSignal(0xA0, t) ? "1.00" : "0.00") << k;
        EXPECT_EQ(cells[4], ioSignal(0xA1, t) ? "1.00" : "0.00") << k;
    }
    // A file that cannot be created is reported.
    fw::interaction().reset();
    EXPECT_FALSE(view->ExportGraphData(files.filePath("missing/trace.csv")));
    EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);
}

TEST_F(TraceDrive, DraggingFromSample101To200ZoomsTo25To50Ms)
{
    startOnLine();
    frame->resize(3200, 1400); // a pixel for every sample
    QCoreApplication::processEvents();
    ASSERT_TRUE(recordTrace());
    drag(pixelOfSample(101), pixelOfSample(200));
    EXPECT_EQ(view->ZoomLevel(), 1);
    CChartAxis x = view->Chart()->GetChartArea().GetAxes().GetItem(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(x.GetMin().GetValue(), 25.0);
    EXPECT_DOUBLE_EQ(x.GetMax().GetValue(), 50.0);
    EXPECT_EQ(view->TimeScrollBar()->minimum(), 1);
    EXPECT_EQ(view->TimeScrollBar()->maximum(), 901);
    EXPECT_EQ(view->TimeScrollBar()->value(), 101);
    command(res::ID_CHART_ZOOM_RESET);
    EXPECT_EQ(view->ZoomLevel(), 0);
    EXPECT_DOUBLE_EQ(x.GetMax().GetValue(), 250.0);
}

TEST_F(TraceDrive, TwentyThreeZoomsAndThenTheMaximumIsReached)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const QRect plot = view->PlotRect();
    for (int zoom = 1; zoom <= 23; ++zoom) {
        drag(plot.left() + 2, plot.right() - 2);
        ASSERT_EQ(view->ZoomLevel(), zoom);
    }
    fw::interaction().reset();
    drag(plot.left() + 2, plot.right() - 2);
    EXPECT_EQ(view->ZoomLevel(), 23);
    EXPECT_EQ(view->Chart()->GetTitle2().GetText().GetText(), "Maximum Zooms Reached!");
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    command(res::ID_CHART_ZOOM_UP);
    EXPECT_EQ(view->ZoomLevel(), 22);
    EXPECT_EQ(view->Chart()->GetTitle2().GetText().GetText(), "");
    drag(plot.left() + 2, plot.right() - 2);
    EXPECT_EQ(view->ZoomLevel(), 23);
}

TEST_F(TraceDrive, MeasuringByPressDragAndReleaseReadsTheDifferencesBetweenTheTwoPoints)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const QRect plot = view->PlotRect();
    const QPoint from(plot.left() + plot.width() / 5, plot.top() + plot.height() / 4);
    const QPoint to(plot.right() - plot.width() / 4, plot.bottom() - plot.height() / 3);
    measureBetween(from, to);
    ASSERT_TRUE(view->IsMeasureMode());
    expectDifferencesRead(from, to);
    const CChartAxes axes = view->Chart()->GetChartArea().GetAxes();
    const CChartLabels labels = view->Chart()->GetChartLabels();
    for (auto [name, at] : {std::pair{"Pos1", from}, {"Pos2", to}}) {
        const CChartLabel label = labels.GetItem(QString::fromLatin1(name));
        EXPECT_TRUE(label.IsShown()) << name;
        EXPECT_EQ(QPoint(int(label.GetPixelPosition().GetX()), int(label.GetPixelPosition().GetY())), at)
            << name;
    }

    // Turned off, the axes take their names again.
    command(res::ID_CHART_MEASURE);
    EXPECT_EQ(axes.GetItem(QStringLiteral("x")).GetTitle().GetText(), "Time[ms]");
    EXPECT_EQ(axes.GetItem(QStringLiteral("y")).GetTitle().GetText(), "Smoothed Target Speed");
}

// Measuring on a zoomed recording, then a new recording: the titles read the two points on the new
// chart, not the differences of the last one.
TEST_F(TraceDrive, ANewRecordingTakesTheMeasuredDifferencesAgain)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const QRect plot = view->PlotRect();
    drag(plot.left() + plot.width() / 4, plot.left() + plot.width() / 2);
    ASSERT_EQ(view->ZoomLevel(), 1);
    const QPoint from(plot.left() + plot.width() / 5, plot.top() + plot.height() / 4);
    const QPoint to(plot.right() - plot.width() / 4, plot.bottom() - plot.height() / 3);
    measureBetween(from, to);
    const QString zoomedTime = axisTitle("x");
    ASSERT_TRUE(zoomedTime.startsWith(QLatin1String("Time[ms](d="))) << zoomedTime.toStdString();

    ASSERT_TRUE(recordTrace());
    EXPECT_EQ(view->ZoomLevel(), 0);
    ASSERT_TRUE(view->IsMeasureMode());
    expectDifferencesRead(from, to);
    EXPECT_NE(axisTitle("x"), zoomedTime) << "the whole recording is shown now";
}

// Once a recording is on the chart the tool bar shows at once what can be done with it, without waiting
// for the slow safety pass over the command states (or for the next status poll).
TEST_F(TraceDrive, TheToolBarTakesANewRecordingAtOnce)
{
    pollingIntervalMs = 1000;
    startOnLine();
    frame->commandRouter().safetyTimer().stop();
    ASSERT_TRUE(recordTrace());
    ASSERT_TRUE(postedEventsHandled());
    for (const int id :
         {res::ID_CHART_MEASURE, res::ID_CHART_MARKERS, res::ID_TRACE_START, res::ID_TRACE_UPLOAD})
        EXPECT_TRUE(frame->commandRouter().action(id)->isEnabled()) << id;
}

// The time axis's scale is the time of one of its ten divisions: a scale below the smallest says so,
// and the sampling time is set in its own row of the trigger set-up, which the next recording takes.
TEST_F(TraceDrive, TheTimeScaleSaysWhatItSetsAndTheSamplingTimeHasItsOwnRow)
{
    startOnLine();
    CVSFlexGrid* graph = view->GraphGrid();
    fw::interaction().answerNextMessageBox(fw::IDOK);
    gridinput::typeIntoCell(*graph, trace::TimeAxisRow, 3, QStringLiteral("0.1"));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{trace::kTimeScaleBelowMessage});
    EXPECT_EQ(graph->GetCellText(trace::TimeAxisRow, 3), "0.250");

    CVSFlexGrid* trigger = view->TriggerGrid();
    ASSERT_FALSE(trigger->isRowHidden(trace::SamplingTimeRow)) << "the sampling time is in view";
    EXPECT_EQ(trigger->GetCellText(trace::SamplingTimeRow, 1), "250");
    fw::interaction().reset();
    gridinput::typeIntoCell(*trigger, trace::SamplingTimeRow, 1, QStringLiteral("500"));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    const int before = requestCount();
    ASSERT_TRUE(recordTrace());
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W0150020004")).size(), 1);
    EXPECT_EQ(drive->dumped(QStringLiteral("5002")), "0004");
    EXPECT_EQ(view->Chart()->GetChartLabels().GetItem(QStringLiteral("SamplingTime")).GetText().GetText(),
              "Sampling Time[ms]=0.500");
    ASSERT_FALSE(view->Samples().empty());
    EXPECT_DOUBLE_EQ(view->Samples().back().timeMs, double(view->Samples().size()) * 0.5);
}

TEST_F(TraceDrive, AScaleTheGraphCannotUseIsRefusedAndTheIOLevelsStay)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const std::vector<trace::TraceSample> recorded = view->Samples();
    const auto levelsOn = [](const std::vector<trace::TraceSample>& samples) {
        return std::count_if(samples.begin(), samples.end(),
                             [](const trace::TraceSample& s) { return s.io1Level != 0 && s.io2Level != 0; });
    };
    ASSERT_GT(levelsOn(recorded), 0);
    struct Case
    {
        int row;
        const char* typed;
    };
    const Case cases[] = {{trace::Channel1Row, "0"}, {trace::Io1Row, "0"}, {trace::Io2Row, "214748365"}};
    CVSFlexGrid* grid = view->GraphGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        fw::interaction().reset();
        const QString before = grid->GetCellText(c.row, 3);
        gridinput::typeIntoCell(*grid, c.row, 3, QString::fromLatin1(c.typed));
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{trace::kScaleRangeMessage});
        gridinput::pressEscape(*grid);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->GetCellText(c.row, 3), before);
        ASSERT_EQ(view->Samples().size(), recorded.size());
        EXPECT_EQ(levelsOn(view->Samples()), levelsOn(recorded));
        for (size_t i = 0; i < recorded.size(); i += 37) {
            ASSERT_EQ(view->Samples()[i].io1, recorded[i].io1) << i;
            ASSERT_EQ(view->Samples()[i].io2, recorded[i].io2) << i;
            ASSERT_EQ(chartY(1, 3, long(i) + 1), recorded[i].io1) << i;
        }
    }
    // A scale it can use is taken.
    fw::interaction().reset();
    gridinput::typeIntoCell(*grid, trace::Io1Row, 3, QStringLiteral("50"));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    EXPECT_EQ(grid->GetCellText(trace::Io1Row, 3), "50");
    EXPECT_EQ(levelsOn(view->Samples()), levelsOn(recorded));
}

TEST_F(TraceDrive, TheSetUpKeepsItsSizeAndTheChartItsPlaceWhateverVariableIsChosen)
{
    startOnLine();
    frame->showMaximized();
    QCoreApplication::processEvents();
    CVSFlexGrid* graph = view->GraphGrid();
    CVSFlexGrid* trigger = view->TriggerGrid();
    const QRect chart = view->Chart()->geometry();
    const QSize graphSize = graph->size();
    const QSize triggerSize = trigger->size();
    const auto shownWhole = [](CVSFlexGrid* grid, long row, long col) {
        return grid->columnWidth(int(col)) >=
               grid->fontMetrics().horizontalAdvance(grid->GetCellText(row, col));
    };
    const QStringList variables = {"Target Speed", "Smoothed Target Speed", "Acceleration",
                                   "Motor Speed",  "Position Error",        "Torque reference"};
    for (int item = 0; item < int(variables.size()); ++item) {
        SCOPED_TRACE(item);
        gridinput::chooseInCell(*graph, trace::Channel1Row, 2, item);
        QCoreApplication::processEvents();
        EXPECT_EQ(graph->GetCellText(trace::Channel1Row, 2), variables[item]);
        EXPECT_EQ(view->Chart()->geometry(), chart);
        EXPECT_EQ(graph->size(), graphSize);
        EXPECT_EQ(trigger->size(), triggerSize);
        EXPECT_TRUE(shownWhole(graph, trace::Channel1Row, 2))
            << graph->GetCellText(trace::Channel1Row, 2).toStdString();
        EXPECT_EQ(trigger->GetCellText(trace::TriggerSourceRow, 1),
                  graph->GetCellText(trace::Channel1Row, 2));
        EXPECT_TRUE(shownWhole(trigger, trace::TriggerSourceRow, 1));
        // The drop-down editor of the cell shows the name whole too.
        const QRect cell = graph->visualRect(graph->model()->index(trace::Channel1Row, 2));
        mouseinput::doubleClick(graph->viewport(), cell.center());
        auto* editor = qobject_cast<QComboBox*>(graph->indexWidget(graph->currentIndex()));
        ASSERT_NE(editor, nullptr);
        EXPECT_GE(editor->width(), editor->sizeHint().width());
        gridinput::pressEscape(*graph);
    }
}

TEST_F(TraceDrive, ATriggerLevelTypedInTheMaximisedWindowShowsWholeInItsColumns)
{
    startOnLine();
    frame->showMaximized();
    frame->m_pChartFrame->showMaximized();
    QCoreApplication::processEvents();
    CVSFlexGrid* trigger = view->TriggerGrid();
    view->ShowDebugColumns(); // the drive values beside the shown ones
    for (const char* level : {"30000", "-30000", "5"}) {
        SCOPED_TRACE(level);
        gridinput::typeIntoCell(*trigger, trace::TriggerLevelRow, 1, QString::fromLatin1(level));
        QCoreApplication::processEvents();
        ASSERT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 2), QString::fromLatin1(level))
            << fw::interaction().shownTexts().join('|').toStdString();
        for (const long col : {1L, 2L}) {
            const QModelIndex cell = trigger->model()->index(trace::TriggerLevelRow, int(col));
            const QString shown = trigger->GetCellText(trace::TriggerLevelRow, col);
            // The item view's text margins on both sides, then the text.
            const int margins =
                2 * (trigger->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, trigger) + 1);
            EXPECT_GE(trigger->visualRect(cell).width(),
                      trigger->fontMetrics().horizontalAdvance(shown) + margins)
                << "column " << col;
            EXPECT_TRUE(trigger->viewport()->rect().contains(trigger->visualRect(cell))) << "column " << col;
        }
    }
}

TEST_F(TraceDrive, ANewRecordingOrAClearedGraphEndsTheZoomMessageTheMeasureAndTheMarkers)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const QRect plot = view->PlotRect();
    for (int zoom = 1; zoom <= 24; ++zoom)
        drag(plot.left() + 2, plot.right() - 2);
    ASSERT_EQ(view->Chart()->GetTitle2().GetText().GetText(), "Maximum Zooms Reached!");
    ASSERT_TRUE(recordTrace());
    EXPECT_EQ(view->ZoomLevel(), 0);
    EXPECT_EQ(view->Chart()->GetTitle2().GetText().GetText(), "") << "nothing is refused any more";
    frame->commandRouter().UpdateAllCommands();
    EXPECT_FALSE(frame->commandRouter().action(res::ID_CHART_ZOOM_UP)->isEnabled());

    command(res::ID_CHART_MEASURE);
    command(res::ID_CHART_MARKERS);
    mouseinput::press(view->Chart(), plot.center());
    mouseinput::release(view->Chart(), plot.center() + QPoint(40, 20));
    // Another channel variable erases the graph (the offer to save it is declined).
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDNO);
    gridinput::chooseInCell(*view->GraphGrid(), trace::Channel1Row, 2, 3);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The change will erase the graph.\nDo you want to save the graph ?"});
    ASSERT_TRUE(view->Samples().empty());
    EXPECT_FALSE(view->IsMeasureMode());
    const CChartLabels labels = view->Chart()->GetChartLabels();
    EXPECT_FALSE(labels.GetItem(QStringLiteral("Pos1")).IsShown());
    EXPECT_FALSE(labels.GetItem(QStringLiteral("Pos2")).IsShown());
    EXPECT_FALSE(view->Chart()->GetChartArea().GetMarkers().GetItem(QStringLiteral("x")).IsShown());
    frame->commandRouter().UpdateAllCommands();
    for (int id : {res::ID_CHART_MEASURE, res::ID_CHART_MARKERS}) {
        QAction* action = frame->commandRouter().action(id);
        EXPECT_FALSE(action->isEnabled()) << id;
        EXPECT_FALSE(action->isChecked()) << id;
    }
    EXPECT_EQ(view->Chart()->GetChartArea().GetAxes().GetItem(QStringLiteral("x")).GetTitle().GetText(),
              "Time[ms]");
}

TEST_F(TraceDrive, AChosenVariableCountsInItsOwnDriveUnitUntilTheDriveReportsItsFactors)
{
    startOnLine();
    ASSERT_TRUE(recordTrace());
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDNO); // the recording is not kept
    gridinput::chooseInCell(*view->GraphGrid(), trace::Channel1Row, 2, 2);
    ASSERT_EQ(view->GraphGrid()->GetCellText(trace::Channel1Row, 2), "Acceleration");
    const QString path = files.filePath("acceleration.dat");
    chartFileCommand(res::ID_CHART_SAVE, path);
    EXPECT_EQ(GetPrivateProfileString("UNIT", "DriverUnit1", "", 256, path).toDouble(), 11.990407673860911);
    EXPECT_EQ(GetPrivateProfileString("UNIT", "DriverUnit2", "", 256, path).toDouble(), kDriveFactor2)
        << "the other channel keeps the drive's factor";
}

// Both I/O signals read "Servo ON": the source I/O-2, its editor opened and Enter pressed unchanged, stays
// I/O-2, and the next arming writes the level that selects I/O-2.
TEST_F(TraceDrive, AnIOSourceTakenUnchangedInItsEditorStaysTheSameSignal)
{
    startOnLine();
    CVSFlexGrid* trigger = view->TriggerGrid();
    ASSERT_EQ(view->GraphGrid()->GetCellText(trace::Io1Row, 2),
              view->GraphGrid()->GetCellText(trace::Io2Row, 2));
    gridinput::chooseInCell(*trigger, trace::TriggerSlopeRow, 1, 0); // no trigger: the recording ends at once
    gridinput::chooseInCell(*trigger, trace::TriggerSourceRow, 1, 3); // I/O-2
    ASSERT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 1), "I/O-2");
    const QRect source = trigger->visualRect(trigger->model()->index(trace::TriggerSourceRow, 1));
    mouseinput::doubleClick(trigger->viewport(), source.center());
    ASSERT_TRUE(trigger->isEditing());
    gridinput::key(gridinput::keyTarget(*trigger), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 1), "I/O-2");
    EXPECT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 2), "1");
    const int before = requestCount();
    ASSERT_TRUE(recordTrace());
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W0150040003")).size(), 1) << "an I/O source";
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W0150050001")).size(), 1) << "I/O-2";
}

// A chart file whose sampling multiple the recorder cannot take is refused whole: the next arming keeps
// the sampling time in force.
TEST_F(TraceDrive, AChartFileWithASamplingMultipleTheRecorderCannotTakeIsRefused)
{
    startOnLine();
    const QString saved = files.filePath("trace.dat");
    chartFileCommand(res::ID_CHART_SAVE, saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QRegularExpression timeRow(QStringLiteral("^(X=[^,]*,[^,]*,[^,]*,[^,]*,)2,(\\r?)$"),
                                     QRegularExpression::MultilineOption);
    ASSERT_TRUE(timeRow.match(text).hasMatch()) << text.toStdString();
    for (const char* multiple : {"0", "70000", ""}) {
        SCOPED_TRACE(multiple);
        const QString path =
            files.filePath(QStringLiteral("multiple%1.dat").arg(QString::fromLatin1(multiple)));
        QFile changed(path);
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
        changed.write(QString(text)
                          .replace(timeRow, QStringLiteral("\\1%1,\\2").arg(QString::fromLatin1(multiple)))
                          .toUtf8());
        changed.close();
        fw::interaction().reset();
        chartFileCommand(res::ID_CHART_OPEN, path);
        EXPECT_EQ(
            fw::interaction().shownTexts(),
            QStringList{"The chart file " + path + " cannot be loaded: its sampling time is not valid."});
        EXPECT_EQ(view->GraphGrid()->GetCellText(trace::TimeAxisRow, 6), "2");
    }
    const int before = requestCount();
    ASSERT_TRUE(recordTrace());
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W0150020002")).size(), 1);
}

// A chart file kept with an I/O source, opened, and a channel source chosen: the Level is the one typed
// for a channel again, and Start Trace arms with it.
TEST_F(TraceDrive, AChannelSourceAfterAChartFileWithAnIOSourceTakesTheTypedLevel)
{
    startOnLine();
    CVSFlexGrid* trigger = view->TriggerGrid();
    gridinput::chooseInCell(*trigger, trace::TriggerSourceRow, 1, 3); // I/O-2
    const QString path = files.filePath("io.dat");
    chartFileCommand(res::ID_CHART_SAVE, path);
    gridinput::chooseInCell(*trigger, trace::TriggerSourceRow, 1, 0);
    ASSERT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 1), "100");
    fw::interaction().reset();
    chartFileCommand(res::ID_CHART_OPEN, path);
    ASSERT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 1), "I/O-2");

    gridinput::chooseInCell(*trigger, trace::TriggerSourceRow, 1, 0); // channel 1
    EXPECT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 1), "100");
    EXPECT_EQ(trigger->GetCellText(trace::TriggerLevelRow, 2), "100");
    const int before = requestCount();
    ASSERT_TRUE(recordTrace());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join(u'|').toStdString();
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W01500500AD")).size(), 1) << "the level 100";
}

// Start Trace double-clicked: the second click does not abandon the recording the first one armed; it
// is uploaded and shown.
TEST_F(TraceDrive, ADoubleClickOnStartTraceRecordsOneTrace)
{
    startOnLine();
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(60000); // the second click belongs to the double click however
                                                 // long the arming takes on a loaded machine
    const bool recorded = recordTrace([this] {
        ASSERT_TRUE(waitFor([this] { return view->Acquisition().IsRecording(); }));
        command(res::ID_TRACE_START);
    });
    QApplication::setDoubleClickInterval(interval);
    EXPECT_TRUE(recorded);
    EXPECT_EQ(view->Samples().size(), 1000u);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(TraceDrive, StartTraceArmsOneChainAtATime)
{
    startOnLine();
    const int before = requestCount();
    ASSERT_TRUE(recordTrace([this] {
        // Pressed again while the set-up goes to the drive: the command is not there to press, nor is
        // the upload of the last recording.
        EXPECT_FALSE(enabled(res::ID_TRACE_START));
        EXPECT_FALSE(enabled(res::ID_TRACE_UPLOAD));
        EXPECT_FALSE(frame->commandRouter().Execute(res::ID_TRACE_START));
        EXPECT_FALSE(frame->commandRouter().Execute(res::ID_TRACE_UPLOAD));
    }));
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W015000A005")).size(), 1) << "one arming chain";
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W0120010001")).size(), 1) << "one start";
    EXPECT_EQ(requestsAfter(before).filter(QStringLiteral("W02300003E8")).size(), 1) << "one upload";
    EXPECT_TRUE(enabled(res::ID_TRACE_START));
    EXPECT_TRUE(enabled(res::ID_TRACE_UPLOAD));
    // Polling goes on once the recording is on the chart.
    const int settled = requestCount();
    EXPECT_TRUE(pollsGoBy(settled, 2));
}

// The connection ends while a trace waits for its trigger: the trace ends with it, the user is told once
// why, and the next connection polls without waiting for that recording.
struct LostWhileWaitingCase
{
    const char* name;
    const char* fault; // empty: the menu's Off-Line, or the drive's end
    bool driveEnds;    // the drive's process ends
    const char* message;
};

class TraceDriveLostWhileWaiting : public TraceDrive,
                                   public ::testing::WithParamInterface<LostWhileWaitingCase>
{};

TEST_P(TraceDriveLostWhileWaiting, TheTraceEndsWithTheConnection)
{
    const LostWhileWaitingCase& c = GetParam();
    startOnLine();
    startWaitingForTrigger();
    fw::interaction().reset();
    if (c.driveEnds)
        drive->process().kill();
    else if (*c.fault)
        control(QString::fromLatin1(c.fault));
    else
        command(res::ID_COMM_OFFLINE);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().State().m_bOnLine; }, kGiveUpDeadline));
    expectOneMessage(c.message);
    expectTraceEnded();
    expectPollingWithoutTheRecorder(c.driveEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, TraceDriveLostWhileWaiting,
    ::testing::Values(LostWhileWaitingCase{"MenuOffLine", "", false,
                                           "The connection to the drive was closed."},
                      LostWhileWaitingCase{"DriveSilent", "drop 1000", false,
                                           "The drive does not answer. The connection was closed."},
                      LostWhileWaitingCase{"DriveEnded", "", true, "The connection to the drive was lost."}),
    [](const auto& info) { return std::string(info.param.name); });

// A maintenance function of the drive started while a trace waits for its trigger: the function takes the
// drive's function registers, so the trace stops waiting first and says so. The recorder's state the
// function leaves behind is not taken for the end of a recording: nothing is uploaded, and polling goes on
// without reading the recorder.
enum class DriveFunction { ClearAlarms, Jog, ResetToDefaults, EncoderSetUp };
constexpr char16_t kNoTraceback[] = u"0 0 0 0 0 0 0 0 0 0";

struct FunctionWhileWaitingCase
{
    const char* name;
    DriveFunction function;
    const char* written; // the function's write to the function register
    const char* key;     // what the drive holds once the function has run
    const char* value;
};

class TraceDriveFunctionWhileWaiting : public TraceDrive,
                                       public ::testing::WithParamInterface<FunctionWhileWaitingCase>
{
protected:
    // The function as the user starts it, until the drive has carried it out.
    void runFunction(DriveFunction function)
    {
        switch (function) {
        case DriveFunction::ClearAlarms: {
            command(res::ID_MAINT_ALARMS);
            const QPointer<CAlarmsDlg> alarms = frame->m_pAlarmsDlg.data();
            ASSERT_FALSE(alarms.isNull());
            QWidget* clear = alarms->GetDlgItem(res::IDC_ALARMS_CLEAR);
            ASSERT_TRUE(waitFor([&] { return clear->isEnabled(); }));
            static_cast<QPushButton*>(clear)->click();
            ASSERT_TRUE(waitFor([this] { return drive->dumped("alarm.traceback") == kNoTraceback; }));
            alarms->close();
            break;
        }
        case DriveFunction::Jog:
            fw::interaction().answerNextModal([this](QDialog& dialog) {
                auto& jog = dynamic_cast<CJogDlg&>(dialog);
                waitFor([&] { return jog.SpeedKnown(); });
                jog.reject();
            });
            command(res::ID_RUN_JOG);
            ASSERT_TRUE(waitFor([this] { return requestsAfter(0).contains(QStringLiteral("W0120000000")); }));
            break;
        case DriveFunction::ResetToDefaults: {
            bool shown = false;
            fw::interaction().answerNextModal([this, &shown](QDialog& dialog) {
                shown = true;
                waitFor([&dialog] { return !dialog.isVisible(); }, 20000ms);
            });
            command(res::ID_MAINT_RESET_DEFAULTS);
            ASSERT_TRUE(waitFor([&] { return shown && !frame->m_pResetToDefaultDlg; }, 20000ms));
            break;
        }
        case DriveFunction::EncoderSetUp:
            fw::interaction().answerNextMessageBox(fw::IDYES); // WARNING
            fw::interaction().answerNextMessageBox(fw::IDYES); // CAUTION
            command(res::ID_MAINT_ABSOLUTE_ENCODER);
            // The set-up ends with the drive's reset: the program goes on-line again.
            ASSERT_TRUE(waitFor(
                [this] {
                    return !frame->Session().EncoderSetup().IsRunning() &&
                           frame->Session().State().m_bOnLine && drive->dumped("encoder.setups") == u"1";
                },
                30000ms));
            break;
        }
    }
};

TEST_P(TraceDriveFunctionWhileWaiting, TheTraceStopsWaitingSaysSoAndUploadsNothing)
{
    const FunctionWhileWaitingCase& c = GetParam();
    startOnLine();
    control(QStringLiteral("alarm 129"));
    control(QStringLiteral("alarm clear")); // a traceback for Clear to clear
    ASSERT_NE(drive->dumped("alarm.traceback"), kNoTraceback);
    startWaitingForTrigger();
    fw::interaction().reset();
    int decoded = 0;
    QObject context;
    QObject::connect(&view->Acquisition(), &trace::TraceAcquisition::traceDecoded, &context,
                     [&decoded] { ++decoded; });
    const int before = requestCount();

    runFunction(c.function);
    ASSERT_TRUE(requestsAfter(before).contains(QString::fromLatin1(c.written)))
        << requestsAfter(before).join(u' ').toStdString();
    EXPECT_EQ(drive->dumped(c.key), QLatin1String(c.value)) << "the function has run";
    EXPECT_EQ(drive->dumped("trace.state"), "idle");
    const QStringList shown = fw::interaction().shownTexts();
    EXPECT_TRUE(shown.contains(QLatin1String(trace::kWaitEndedByFunctionMessage)))
        << shown.join(u'|').toStdString();

    const int settled = requestCount();
    ASSERT_TRUE(pollsGoBy(settled, 3));
    EXPECT_TRUE(requestsAfter(settled).filter(readRequest("2000")).isEmpty()) << "the poll reads no recorder";
    const QStringList sent = requestsAfter(before);
    EXPECT_TRUE(sent.filter(readRequest("5006")).isEmpty()) << "no read-back";
    EXPECT_TRUE(sent.filter(QStringLiteral("W02300003E8")).isEmpty()) << "no upload";
    EXPECT_EQ(decoded, 0) << "no recording on the chart";
    EXPECT_EQ(view->UploadDialog(), nullptr);
    EXPECT_FALSE(view->Acquisition().IsRunning());
    EXPECT_FALSE(startTraceChecked());
    EXPECT_FALSE(waitingLabel().IsShown());
    EXPECT_TRUE(enabled(res::ID_TRACE_START));
    EXPECT_EQ(frame->Session().State().m_nRequestTag, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, TraceDriveFunctionWhileWaiting,
    ::testing::Values(FunctionWhileWaitingCase{"ClearAlarms", DriveFunction::ClearAlarms, "W0120001006",
                                               "alarm.traceback", "0 0 0 0 0 0 0 0 0 0"},
                      FunctionWhileWaitingCase{"Jog", DriveFunction::Jog, "W0120001002", "jog.mode", "0"},
                      FunctionWhileWaitingCase{"ResetToDefaults", DriveFunction::ResetToDefaults,
                                               "W0120009439", "defaults.resets", "1"},
                      FunctionWhileWaitingCase{"EncoderSetUp", DriveFunction::EncoderSetUp, "W0120009670",
                                               "encoder.setups", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The drive refuses a write of Start Trace: nothing more of the trace is sent, the trace ends (Start
// Trace comes up, no wait for a trigger), the drive's error is shown and polling goes on without reading
// the recorder.
struct RefusedTraceWriteCase
{
    const char* name;
    const char* before;  // how the request begins after which the drive refuses the next write; empty:
                         // the first
    const char* refused; // the write the drive refuses
};

class TraceDriveRefused : public TraceDrive, public ::testing::WithParamInterface<RefusedTraceWriteCase>
{};

TEST_P(TraceDriveRefused, TheTraceEndsAndPollingGoesOn)
{
    const RefusedTraceWriteCase& c = GetParam();
    startOnLine();
    setTrigger(QStringLiteral("01"), QStringLiteral("2000")); // a recording would wait for its trigger
    const int before = requestCount();
    if (*c.before) {
        // The reply to the request before comes late: the refusal is set before the next write is sent.
        control(QStringLiteral("delay 1000"));
        command(res::ID_TRACE_START);
        ASSERT_TRUE(waitFor([&] {
            const QStringList sent = requestsAfter(before);
            return std::any_of(sent.begin(), sent.end(), [&](const QString& request) {
                return request.startsWith(QLatin1String(c.before));
            });
        }));
        control(QStringLiteral("error w 6"));
        control(QStringLiteral("delay 0"));
    } else {
        control(QStringLiteral("error w 6"));
        command(res::ID_TRACE_START);
    }
    ASSERT_TRUE(waitFor([&] {
        return requestsAfter(before).contains(QString::fromLatin1(c.refused)) &&
               frame->m_infoMessages.Count() > 0;
    })) << requestsAfter(before).join(u' ').toStdString();
    ASSERT_TRUE(pollsGoBy(requestCount(), 3));
    const QStringList sent = requestsAfter(before);
    const qsizetype refused = sent.indexOf(QString::fromLatin1(c.refused));
    for (const QString& request : sent.mid(refused + 1))
        EXPECT_TRUE(request.startsWith(QLatin1String("N01")))
            << "after the refusal only the status polls: " << request.toStdString();
    EXPECT_FALSE(view->Acquisition().IsRunning());
    EXPECT_FALSE(startTraceChecked()) << "Start Trace comes up";
    EXPECT_FALSE(waitingLabel().IsShown()) << "no wait for a recording the drive never started";
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(enabled(res::ID_TRACE_START));
}

INSTANTIATE_TEST_SUITE_P(Writes, TraceDriveRefused,
                         ::testing::Values(RefusedTraceWriteCase{"FirstSetUpWrite", "", "W015000A005"},
                                           RefusedTraceWriteCase{"ArmWrite", "W015005", "W0120002000"},
                                           RefusedTraceWriteCase{"StartWrite", "W0120002000", "W0120010001"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drive falls silent, or its process ends, while the last recording is uploaded: the upload window
// closes, the user is told once why, and the chart keeps the recording it showed; the next connection
// records again.
struct LostUploadCase
{
    const char* name;
    bool driveEnds;
    const char* message;
};

class TraceDriveUploadLost : public TraceDrive, public ::testing::WithParamInterface<LostUploadCase>
{};

TEST_P(TraceDriveUploadLost, TheUploadWindowClosesWithOneMessage)
{
    const LostUploadCase& c = GetParam();
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const auto channel1 = [this] {
        std::vector<double> values;
        for (const trace::TraceSample& sample : view->Samples())
            values.push_back(sample.channel1);
        return values;
    };
    const std::vector<double> shown = channel1();
    ASSERT_FALSE(shown.empty());
    fw::interaction().reset();
    // The first block's answer is still on its way when the drive's process ends.
    control(QString::fromLatin1(c.driveEnds ? "delay 300" : "drop 1000"));
    const int before = requestCount();
    bool closed = false;
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        // A poll on the line when the fault came is lost first: the upload's request then waits behind its
        // re-sendings, and the window may close before it leaves.
        EXPECT_TRUE(waitFor(
            [&] {
                return requestsAfter(before).contains(QStringLiteral("W02300003E8")) || !dialog.isVisible();
            },
            kGiveUpDeadline));
        if (c.driveEnds)
            drive->process().kill();
        closed = waitFor([&] { return !dialog.isVisible(); }, kGiveUpDeadline);
    });
    command(res::ID_TRACE_UPLOAD);
    ASSERT_TRUE(closed) << "Uploading data .. stays";
    expectOneMessage(c.message);
    expectTraceEnded();
    EXPECT_EQ(channel1(), shown) << "the chart keeps its recording";
    if (!c.driveEnds) {
        EXPECT_TRUE(requestsAfter(before).filter(QStringLiteral("W02380003E8")).isEmpty());
    }
    expectPollingWithoutTheRecorder(c.driveEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, TraceDriveUploadLost,
    ::testing::Values(LostUploadCase{"DriveSilent", false,
                                     "The drive does not answer. The connection was closed."},
                      LostUploadCase{"DriveEnded", true, "The connection to the drive was lost."}),
    [](const auto& info) { return std::string(info.param.name); });

// The drive refuses a block read of the upload that follows Start Trace: the user is told at once, the
// drive is asked nothing more for that recording, the upload window closes, the chart keeps the
// recording it showed (not the part that came) and the polls go on under their own tag.
struct RefusedBlockCase
{
    const char* name;
    const char* fault;
    const char* refused; // the block read the drive refuses
};

class TraceDriveBlockRefused : public TraceDrive, public ::testing::WithParamInterface<RefusedBlockCase>
{};

TEST_P(TraceDriveBlockRefused, TheUserIsToldAtOnceAndTheChartKeepsItsRecording)
{
    const RefusedBlockCase& c = GetParam();
    startOnLine();
    ASSERT_TRUE(recordTrace());
    const std::vector<trace::TraceSample> shown = view->Samples();
    ASSERT_FALSE(shown.empty());
    fw::interaction().reset();
    control(QString::fromLatin1(c.fault));
    const int before = requestCount();
    QStringList sentWhenTold;
    bool uploadWindowOpenWhenTold = true;
    fw::interaction().setObserver([&](const fw::ShownMessage&) {
        sentWhenTold = requestsAfter(before);
        uploadWindowOpenWhenTold = view->UploadDialog() && view->UploadDialog()->isVisible();
    });
    fw::interaction().answerNextModal(
        [this](QDialog& dialog) { waitFor([&dialog] { return !dialog.isVisible(); }, 20000ms); });
    command(res::ID_TRACE_START);
    ASSERT_TRUE(waitFor([this] { return !fw::interaction().shownTexts().isEmpty(); }, 20000ms))
        << requestsAfter(before).join(u' ').toStdString();
    ASSERT_TRUE(waitFor([this] { return !view->Acquisition().IsRunning() && !view->UploadDialog(); }));
    fw::interaction().setObserver({});
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QString::fromLatin1(trace::kUploadRefusedMessage)});
    EXPECT_FALSE(uploadWindowOpenWhenTold);
    ASSERT_TRUE(sentWhenTold.contains(QString::fromLatin1(c.refused)));
    EXPECT_EQ(sentWhenTold.last(), QString::fromLatin1(c.refused)) << "told once the drive refused";
    ASSERT_TRUE(pollsGoBy(requestCount(), 3));
    for (const QString& request : requestsAfter(before).mid(sentWhenTold.size()))
        EXPECT_TRUE(request.startsWith(QLatin1String("N01")))
            << "only the status polls: " << request.toStdString();
    EXPECT_GT(frame->m_infoMessages.Count(), 0) << "the drive's error is shown";
    ASSERT_EQ(view->Samples().size(), shown.size());
    for (size_t i = 0; i < shown.size(); i += 97)
        EXPECT_EQ(view->Samples()[i].channel1, shown[i].channel1) << i;
    EXPECT_EQ(view->Chart()->GetChartGroups().GetItem(1).GetData().GetPointCount(1), long(shown.size()));
    EXPECT_TRUE(waitFor([this] { return frame->Session().State().m_nRequestTag == 0; }));
    EXPECT_TRUE(frame->Session().State().m_bOnLine);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FALSE(startTraceChecked());
    EXPECT_TRUE(enabled(res::ID_TRACE_START));
    EXPECT_TRUE(enabled(res::ID_TRACE_UPLOAD));
    // The chart window is usable: the next recording comes whole.
    fw::interaction().reset();
    ASSERT_TRUE(recordTrace());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    EXPECT_EQ(view->SampleCount(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Blocks, TraceDriveBlockRefused,
                         ::testing::Values(RefusedBlockCase{"Channel1", "alarm refuse 3000 6", "W02300003E8"},
                                           RefusedBlockCase{"Channel2", "alarm refuse 3800 6",
                                                            "W02380003E8"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
