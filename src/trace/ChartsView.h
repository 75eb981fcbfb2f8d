#pragma once

#include "comm/TraceReplyHandler.h"
#include "controls/Chart2D.h"
#include "fw/Messages.h"
#include "fw/View.h"
#include "trace/ChartZoom.h"
#include "trace/TraceSample.h"
#include "trace/TraceSetup.h"
#include "trace/TraceUploadDlg.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CVSFlexGrid;

class QComboBox;
class QLineEdit;
class QPainter;
class QPrinter;
class QScrollBar;
class QSlider;
namespace trace {
struct DecodedTrace;
class TraceAcquisition;
class TraceDriveLink;
class TraceHost;
class TraceSpinButton;
struct ChartFileContent;
} // namespace trace

// The oscilloscope: the chart of the drive's two-channel recorder with the trigger, graph and show
// set-up grids beside it, the value-axis sliders, the I/O trace spin buttons, the time scroll bar and
// the scale lists. It arms the recorder, uploads and decodes the recording, zooms, measures, and keeps
// traces in chart files, pictures and CSV tables. It receives the dispatcher's trace replies.
class CChartsView : public fw::View, public fw::MessageTarget, public comm::TraceReplyHandler
{
    Q_OBJECT
public:
    // The main frame defaults to the application's.
    explicit CChartsView(QWidget* parent = nullptr);
    CChartsView(trace::TraceHost* host, QWidget* parent);
    ~CChartsView() override;

    void OnInitialUpdate() override;

    // ---- controls (for the frame and tests)
    CChart2D* Chart() const { return m_pChart; }
    CVSFlexGrid* TriggerGrid() const { return m_pTriggerGrid; }
    CVSFlexGrid* GraphGrid() const { return m_pGraphGrid; }
    CVSFlexGrid* ShowGrid() const { return m_pShowGrid; }
    QLineEdit* CaptionEdit() const { return m_pCaptionEdit; }
    QScrollBar* TimeScrollBar() const { return m_pTimeScroll; }
    QSlider* Slider1() const { return m_pSlider1; }
    QSlider* Slider2() const { return m_pSlider2; }
    QComboBox* TimeScaleList() const { return m_pTimeScale; }
    QComboBox* Y1ScaleList() const { return m_pY1Scale; }
    QComboBox* Y2ZoomList() const { return m_pY2Zoom; }
    trace::TraceSpinButton* SpinIO1() const { return m_pSpinIO1; }
    trace::TraceSpinButton* SpinIO2() const { return m_pSpinIO2; }
    CTraceUploadDlg* UploadDialog() const { return m_pUploadDlg; }
    trace::TraceAcquisition& Acquisition() const { return *m_acquisition; }

    // ---- the plot and its zoom
    // The plot rectangle in chart pixels (the scale ends lie on its edges).
    QRect PlotRect() const;
    const trace::ChartZoom& Zoom() const { return m_zoom; }
    int ZoomLevel() const { return m_zoom.level(); }
    void SetZoomLevel(int level);
    void ShowSampleRange(int first, int last);
    void ZoomBack(bool reset);
    void OnUpOneZoomLevel() { ZoomBack(false); }
    void OnResetZoom() { ZoomBack(true); }
    void ClearGraph();
    void SetTimeAxisRange(double startMs, double endMs);
    // Chart mouse events (chart pixels; button 1 left).
    void OnMouseDownChart(short button, short shift, long x, long y);
    void OnMouseMoveChart(short button, short shift, long x, long y);
    void OnMouseUpChart(short button, short shift, long x, long y);
    void OnDblClickChart();
    // The chart pixel at the middle of a sample on the time axis.
    int PixelOfSample(int sample) const;

    // ---- set-up grids
    void InitGraphGrid();
    void InitTriggerGrid();
    void InitShowGrid();
    void LoadIOSelection();
    // Un-hides the drive-value columns (the Debug setting).
    void ShowDebugColumns();
    trace::TraceSetup SetupFromGrids() const;

    // ---- acquisition
    void OnStartTrace();
    void OnRestartTraceSettings();
    void OnUploadTrace();
    // Opens the upload wait dialog modally; its start calls RequestTraceData.
    void RunUploadDialog();
    void RequestTraceData();
    void FillChartSeries();
    // A decoded recording on the chart (level 0 of a new zoom table) with the trigger address and the
    // sampling multiple read back after it.
    void ShowTrace(const trace::DecodedTrace& decoded, int triggerAddress, int samplingMultiple);
    int TriggerAddress() const { return m_nTriggerAddress; }
    // Runs next once the recording the drive hands over has come onto the chart, or its read-back has
    // ended otherwise (its messages closed): true when it waits for that, false when no read-back runs.
    // Going off-line drops it.
    bool RunAfterReadBack(std::function<void()> next);
    // comm::TraceReplyHandler
    void StartTraceOnDrive() override;
    void OnStartEcho() override;
    bool OnPollReply(const QString& reply) override;
    bool TraceTransferOpen() const override { return !m_pUploadDlg.isNull(); }
    void StopWaitingForTrace() override;
    bool WaitsForRecording() const override;

    // ---- samples and units
    const std::vector<trace::TraceSample>& Samples() const { return m_Samples; }
    int SampleCount() const { return m_nSampleCount; }
    double SamplingPeriodMs() const;
    bool IsDriveUnitMode() const;
    double UnitFactor1() const;
    double UnitFactor2() const;
    QString Unit1() const { return m_strUnit1; }
    QString Unit2() const { return m_strUnit2; }

    // ---- measurement, units, axes, output
    void OnDriveUnit();
    void OnEnableMeasure();
    void OnShowMarkers();
    bool IsMeasureMode() const { return m_bMeasureMode; }
    void ShiftIOTrace(int which, int direction);
    bool OnDeltaposSpinIO(int which, int delta); // true when the step is taken
    void OnSelChangeTimeScale();
    void OnSelChangeY1Scale();
    void OnSelChangeY2Zoom();
    void OnDrawSlider(int which);
    void OnChangeCaption();
    void OnAfterEditShow(long row, long col);

    // ---- files
    // False when no file was written (the dialog cancelled, the project's file chosen, or the write
    // failed).
    bool SaveChart();
    bool WriteChartFile(const QString& path);
    bool ReadChartFile(const QString& path);
    void OnSaveGraphAsPicture();
    void OnExportGraphData();
    bool ExportGraphData(const QString& path);
    void OnPrintChart();
    // Draws the chart on a page, as large as it fits with its proportions kept.
    void OnDraw(QPainter& painter, const QRect& page);
    bool PrintTo(QPrinter& printer);

    QString CaptionText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fitSetupGrids();
    void connectControls();
    void registerCommands();
    void bindChartObjects();
    void addLabels();
    void resetChartData();
    CChartLabel addPixelLabel(const QString& name, const QString& text, long color, int x, int y);
    CChartLabel addDataLabel(const QString& name, const QString& text, long series, double x, double y);
    CChartLabel label(const QString& name) const;
    void placeChartLabels();

    // Set-up grids (ChartsViewGrids.cpp).
    void OnBeforeEditTrigger(long row, long col, bool* cancel);
    void OnAfterEditTrigger(long row, long col);
    void OnClickTrigger();
    void OnValidateTrigger(long row, long col, bool* cancel);
    void OnBeforeEditGraph(long row, long col, bool* cancel);
    void OnAfterEditGraph(long row, long col);
    void OnClickGraph();
    void OnValidateGraph(long row, long col, bool* cancel);
    void OnDrawGraphCell(QPainter* dc, long row, long col, long left, long top, long right, long bottom,
                         bool* done);
    void applyChannelScale(int row, int scale);
    static int labelStepFor(int scale);
    int y2Zoom() const;
    void takeDefaultFactor(bool firstChannel, const QString& variableCode);
    void applyGraphColors();
    void applyAxisTitles();
    QString graphText(int row, int col) const;
    int graphInt(int row, int col) const;
    QString triggerValue(int row) const;
    int sourceItem() const;
    void showLevelEditable(bool editable);

    // Zoom, read-outs and measurement (ChartsViewZoom.cpp).
    void OnHScroll(int position); // the time scroll bar's thumb where scrolling ended
    void OnChartRepaint(QPainter* painter);
    void updateReadouts();
    void writeReadout(int group, double x, double y);
    int sampleAtPixel(long x) const;
    bool strictlyInsidePlot(long x, long y) const;
    bool insidePlot(long x, long y) const;
    QPoint labelPixel(const CChartLabel& label) const;
    void moveLabelToPixel(const QString& name, long x, long y);
    void takeFirstMeasurePoint();
    // The data coordinates of the two measure labels on a group's axes; false when either is off the plot.
    bool measurePoints(const CChartGroup& group, QPointF& first, QPointF& second) const;

    // Acquisition (ChartsViewTrace.cpp).
    void connectAcquisition();
    void onTraceDecoded();
    void onAcquisitionFailed(const QString& message);
    // The connection has ended: the trace stops, its upload window closes (the session tells why).
    void endTraceOffLine();
    // The read-back has ended and its windows have closed: what waited for it runs.
    void readBackEnded();
    void showSamplingTime(int multiple);
    // The tool bar and menus take the trace's state at once, not at the next safety pass.
    void refreshCommandStates();
    void updateTraceLabel();
    void applyUnitTexts();

    // Output (ChartsViewOutput.cpp).
    trace::ChartFileContent chartFileContent() const;
    // True, with message shown, when path is the open project's file: nothing is to be written there.
    bool refuseProjectFile(const QString& path, const QString& message) const;
    void applyChartFile(const trace::ChartFileContent& content);
    void addMeasureLineForOutput();
    void removeMeasureLineForOutput();
    void applyPrintStyles(bool printing);
    int widthForAxisTitles() const;
    void withAxisTitlesApart(const std::function<void()>& output);

    trace::TraceHost* m_pHost = nullptr;
    std::unique_ptr<trace::TraceDriveLink> m_link;
    std::unique_ptr<trace::TraceAcquisition> m_acquisition;

    // Controls.
    CChart2D* m_pChart = nullptr;
    CVSFlexGrid* m_pTriggerGrid = nullptr;
    CVSFlexGrid* m_pGraphGrid = nullptr;
    CVSFlexGrid* m_pShowGrid = nullptr;
    QLineEdit* m_pCaptionEdit = nullptr;
    QSlider* m_pSlider1 = nullptr;
    QSlider* m_pSlider2 = nullptr;
    trace::TraceSpinButton* m_pSpinIO1 = nullptr;
    trace::TraceSpinButton* m_pSpinIO2 = nullptr;
    QScrollBar* m_pTimeScroll = nullptr;
    QComboBox* m_pTimeScale = nullptr;
    QComboBox* m_pY1Scale = nullptr;
    QComboBox* m_pY2Zoom = nullptr;

    // Chart objects.
    CChartGroup m_group1;
    CChartGroup m_group2;
    CChartAxis m_axisX;
    CChartAxis m_axisY;
    CChartAxis m_axisY2;
    CChartMarker m_markerX;
    CChartMarker m_markerY;
    std::vector<CChartLabel> m_labels;

    // Zoom.
    trace::ChartZoom m_zoom;
    QRect m_zoomBox; // null while no band is dragged
    bool m_bDoubleClick = false;

    // Measurement.
    bool m_bMeasureMode = false;
    bool m_bMeasurePointSet = false;
    QPoint m_lastMouse;
    int m_nOutputPointCount = 0;

    // Samples.
    std::vector<trace::TraceSample> m_RawSamples;
    std::vector<trace::TraceSample> m_Samples;
    int m_nSampleCount = 0;
    trace::TraceExtremes m_extremes;
    int m_nTriggerAddress = 0;
    int m_nSamplingMultiple = 0;
    int m_nOriginIO1 = 0;
    int m_nOriginIO2 = 0;
    QPointer<CTraceUploadDlg> m_pUploadDlg;
    std::function<void()> m_fnAfterReadBack;
    bool m_bFirstStart = true;
    QElapsedTimer m_armedAt; // since Start Trace last armed the recorder

    // Set-up texts.
    QString m_strIO1Choices;
    QString m_strIO2Choices;
    QString m_strVar1Code = QStringLiteral("0001");
    QString m_strVar2Code = QStringLiteral("0004");
    QString m_strIO1Code = QStringLiteral("00A0");
    QString m_strIO2Code = QStringLiteral("00A1");
    QString m_strUnit1;
    QString m_strUnit2;
    QString m_strLevelText = QStringLiteral("100");
    QString m_strCaption = QStringLiteral("Graph - 1");
    bool m_bInitialised = false;
    bool m_bPrinting = false;
    bool m_bReapplying = false; // grid rows are re-applied from a chart file, not edited
};
