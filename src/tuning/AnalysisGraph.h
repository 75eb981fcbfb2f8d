#pragma once

#include "controls/Chart2D.h"
#include "loader/AnalysisSession.h"
#include "trace/ChartZoom.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <vector>

class QPainter;
class QScrollBar;
class QSlider;

namespace tuning {

// The largest magnitude of a curve's data range, floored, plus 10, doubled and divided by 10: the scale
// step "AUTO" chooses. The axis then runs from -5 to +5 steps.
int AutoScaleStep(double low, double high);

// The analysis chart: the gain curve (group 1, y axis) and the phase curve (group 2, y2 axis) over
// frequency, marker lines at the resonance estimates, the caption, the two titles, the scales with
// their sliders, zoom by rubber band with its levels and the scroll bar, the crosshair, the measuring
// of the distance between two points, the picture and the print-out. The dialog owns the widgets; the
// graph drives them.
class AnalysisGraph : public QObject
{
    Q_OBJECT
public:
    static constexpr int kZoomPoints = 410; // points of zoom level 0
    static constexpr int kMarkerPoints = 6; // points after the curve that carry the marker lines
    static constexpr int kAutoScale = 0;

    AnalysisGraph(CChart2D& chart, QScrollBar& scroll, QSlider& gainSlider, QSlider& phaseSlider,
                  QObject* parent = nullptr);
    ~AnalysisGraph() override;

    // Chart objects, styles, labels, crosshair and zoom level 0; the scales take their steps from the
    // chart's own tick spacing until a scale is chosen.
    void Init();

    // ---- data
    // A measured response: the curves (a gain or phase that is not finite is a gap), the x axis, the
    // scales again for the new data range, and the resonance markers.
    void ShowResponse(const uxquilo::AnalysisResult& result);
    // The frequencies of a response without points (a file without graph data): the x axis only.
    void SetFrequencyRange(float minimumFrequency, float resolution);
    const uxquilo::AnalysisResult& response() const { return m_result; }
    int pointCount() const { return int(m_result.frequency.size()); }
    // Points of the gain curve's series, the marker points included.
    long chartPointCount() const;
    // The x axis of the whole graph runs to 400 Hz above the measurement frequency.
    void SetMeasurementFrequency(double frequency) { m_measurementFrequency = frequency; }
    // While a measurement runs the sliders leave the marker lines alone.
    void SetMeasuring(bool measuring) { m_bMeasuring = measuring; }

    // ---- scales (a step; kAutoScale from the data range)
    void SetGainScale(int step);
    void SetPhaseScale(int step);
    // The axes at the sliders' positions, as the sliders set them whenever they are drawn.
    void ApplySliders();
    int gainStep() const { return m_nGainStep; }
    int phaseStep() const { return m_nPhaseStep; }

    // ---- colours (COLORREF), caption and titles
    void SetGainColor(long color);
    void SetPhaseColor(long color);
    void SetResonanceColor(long color);
    void SetAntiResonanceColor(long color);
    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetConditionsTitle(const QString& text);
    void SetDateTitle(const QString& text);
    QString DateTitle() const;

    // ---- zoom
    int ZoomLevel() const { return m_zoom.level(); }
    bool IsZoomFull() const { return m_zoom.isMaximumReached(); }
    void SetZoomLevel(int level);
    void UpOneZoomLevel();
    void ResetZoom();
    // The end of scrolling: the shown window starts at the position.
    void OnScroll(int position);

    // ---- the mouse on the chart (buttons 1 left; chart pixels)
    void OnMouseDown(short button, short shift, long x, long y);
    void OnMouseMove(short button, short shift, long x, long y);
    void OnMouseUp(short button, short shift, long x, long y);
    void OnDblClick();
    void OnRepainted(QPainter* painter);

    // ---- crosshair and measuring
    void ToggleMarkers();
    bool MarkersShown() const;
    void ToggleMeasure();
    bool MeasureMode() const { return m_bMeasureMode; }
    bool IsMeasureLineComplete() const { return m_bMeasureComplete; }

    // ---- output
    // The chart as a Windows bitmap, with the measure line; false when it cannot be written.
    bool SavePicture(const QString& path);
    // Prints on the chart's printer in paper colours, with the measure line; false when it cannot print.
    bool Print();

    QRect PlotRect() const;
    // The curve's point under a chart pixel column (1 to the zoom's total).
    int PointAtPixel(long x) const;
    CChart2D& chart() const { return m_chart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindChartObjects();
    void styleSeries();
    void addLabels();
    void placeCaption();
    CChartLabel addPixelLabel(const QString& name, const QString& text, long color, long x, long y);
    CChartLabel label(const QString& name) const;
    void fillCurves();
    void ShowResonanceMarkers();
    void stretchMarkers(bool gain);
    void applyScale(bool gain, int step);
    void moveAxis(bool gain, int position);
    void showFullFrequencyRange();
    void ShowPointRange(int first, int last);
    double frequencyOf(int point) const;

    bool insidePlot(long x, long y) const;
    void moveLabelToPixel(const QString& name, long x, long y);
    QPoint labelPixel(const QString& name) const;
    void followCursor(long x, long y);
    void showDistances();
    void resetAxisTitles();
    void refreshMeasureDisplay();

    void addMeasureLine();
    void removeMeasureLine();
    void invertColors();
    void setPlotPicture(int resourceId);

    CChart2D& m_chart;
    QPointer<QScrollBar> m_pScroll;
    QPointer<QSlider> m_pGainSlider;
    QPointer<QSlider> m_pPhaseSlider;

    CChartGroup m_gainGroup;
    CChartGroup m_phaseGroup;
    CChartAxis m_axisX;
    CChartAxis m_axisY;
    CChartAxis m_axisY2;
    CChartMarker m_markerX;
    CChartMarker m_markerY;
    std::vector<CChartLabel> m_labels;

    uxquilo::AnalysisResult m_result;
    double m_measurementFrequency = 1600.0;
    int m_nGainScale = kAutoScale;
    int m_nPhaseScale = kAutoScale;
    int m_nGainStep = 1;
    int m_nPhaseStep = 1;
    double m_gainRange[2] = {0.0, 0.0};
    double m_phaseRange[2] = {0.0, 0.0};
    bool m_bMeasuring = false;

    trace::ChartZoom m_zoom{kZoomPoints};
    QRect m_band; // the rubber band being drawn; null: none
    bool m_bDoubleClick = false;
    bool m_bMeasureMode = false;
    bool m_bMeasureComplete = false;
    bool m_bMeasurePressed = false;
    long m_nOutputPoints = -1; // phase points before the measure line was added for output
};

} // namespace tuning
