// Moving about the analysis chart: zoom levels by rubber band, the scroll bar of a zoomed graph, the
// crosshair with its read-outs and the measuring between two points.
#include "tuning/AnalysisGraph.h"

#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace tuning {

namespace {

constexpr long kMeasureLineColor = 0xFF0000; // blue
// Hertz added beyond the measurement frequency on the unzoomed x axis, see showFullFrequencyRange.
constexpr double kAxisMarginHz = 400.0;

QString frequencyTitle()
{
    return fw::TranslateText(QStringLiteral("Frequency[Hz]"));
}
QString gainTitle()
{
    return fw::TranslateText(QStringLiteral("Gain[dB]"));
}
QString phaseTitle()
{
    return fw::TranslateText(QStringLiteral("Phase[deg]"));
}

// Unpacks a colour stored with red in the lowest byte, then green, then blue: 0xFF0000 gives red
// 0, green 0, blue 255.
QColor colorOf(long colorref)
{
    return QColor(int(colorref & 0xFF), int(colorref >> 8 & 0xFF), int(colorref >> 16 & 0xFF));
}

} // namespace

QRect AnalysisGraph::PlotRect() const
{
    return m_chart.GetChartArea().PlotPixelRect();
}

bool AnalysisGraph::insidePlot(long x, long y) const
{
    return PlotRect().contains(int(x), int(y));
}

// Points count from 1, so point 1 lies on the minimum frequency itself. With a minimum of 10 Hz
// and a resolution of 2 Hz, point 3 is at 14 Hz.
double AnalysisGraph::frequencyOf(int point) const
{
    return m_result.minimumFrequency + double(point - 1) * m_result.resolution;
}

// The inverse of frequencyOf: the pixel is read out as a frequency and rounded to the nearest
// point. With a minimum of 10 Hz and a resolution of 2 Hz, 14.8 Hz gives round(2.4) + 1 = 3. Only
// x matters to the result; the plot's centre merely supplies a height inside the plot.
int AnalysisGraph::PointAtPixel(long x) const
{
    double frequency = kChartNoValue;
    double value = kChartNoValue;
    m_gainGroup.Method9(x, PlotRect().center().y(), &frequency, &value);
    // Written as a negated comparison so that a NaN resolution is caught along with zero and
    // negative ones before the division.
    if (!isChartValue(frequency) || !(m_result.resolution > 0.0f))
        return 1;
    const double point = std::round((frequency - m_result.minimumFrequency) / m_result.resolution) + 1.0;
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // std::clamp needs totalSamples() to be at least 1.
    return int(std::clamp(point, 1.0, double(m_zoom.totalSamples())));
}

// ---- zoom levels

void AnalysisGraph::showFullFrequencyRange()
{
    m_axisX.GetMin().SetValue(m_result.minimumFrequency);
    m_axisX.GetMax().SetValue(m_measurementFrequency + kAxisMarginHz);
}

// Only goes outwards: a level above the current one changes no zoom state. Passing the current
// level therefore just brings the axis and scroll bar in line with m_zoom, which is how OnMouseUp
// uses it after a new band.
void AnalysisGraph::SetZoomLevel(int level)
{
    if (level == 0)
        m_zoom.ResetZoom();
    while (m_zoom.level() > level)
        m_zoom.UpOneLevel();
    const trace::ChartZoom::Range shown = m_zoom.shown();
    ShowPointRange(shown.first, shown.last);
    const bool whole = m_zoom.level() == 0;
    if (m_pScroll)
        m_pScroll->setEnabled(!whole);
    // At level 0 the limits ShowPointRange has just set are replaced by the full range, which ends
    // at the measurement frequency plus the margin and not at the last point.
    m_axisX.SetFlag15(whole);
    if (whole)
        showFullFrequencyRange();
}

// The x axis over the frequencies of the points first to last.
void AnalysisGraph::ShowPointRange(int first, int last)
{
    m_chart.SetBatch(true);
    m_axisX.GetMin().SetValue(frequencyOf(first));
    m_axisX.GetMax().SetValue(frequencyOf(last));
    if (m_pScroll) {
        // setRange and setValue can both emit valueChanged; blocked, they cannot report a
        // half-updated bar as a scroll by the user.
        const QSignalBlocker quiet(m_pScroll);
        // The range goes in before the value, since QScrollBar limits the value to the range it
        // has at that moment. The std::max keeps the upper end from falling below the lower one.
        m_pScroll->setRange(m_zoom.scrollMinimum(), std::max(m_zoom.scrollMinimum(), m_zoom.scrollMaximum()));
        // One page is the number of points in view: points 101 to 200 give a step of 100.
        m_pScroll->setPageStep(last - first + 1);
        m_pScroll->setSingleStep(1);
        m_pScroll->setValue(first);
    }
    m_chart.SetBatch(false);
}

void AnalysisGraph::UpOneZoomLevel()
{
    if (m_zoom.level() > 0)
        SetZoomLevel(m_zoom.level() - 1);
    else
        m_zoom.UpOneLevel(); // clears the mark of a refused band
    refreshMeasureDisplay();
}

// The second title keeps the measurement's time and date.
void AnalysisGraph::ResetZoom()
{
    SetZoomLevel(0);
    refreshMeasureDisplay();
}

void AnalysisGraph::OnScroll(int position)
{
    if (m_zoom.level() == 0)
        return;
    m_zoom.ScrollTo(position);
    const trace::ChartZoom::Range shown = m_zoom.shown();
    ShowPointRange(shown.first, shown.last);
}

// ---- the mouse

void AnalysisGraph::OnMouseDown(short button, short /*shift*/, long x, long y)
{
    if (button != 1)
        return;
    if (m_bMeasureMode) {
        // A press outside the plot leaves the previous measurement as it is.
        if (!insidePlot(x, y))
            return;
        // Both labels start on the pressed point; Pos2 alone then follows the drag, so the line
        // grows out of Pos1.
        moveLabelToPixel(QStringLiteral("Pos1"), x, y);
        moveLabelToPixel(QStringLiteral("Pos2"), x, y);
        m_bMeasurePressed = true;
        m_bMeasureComplete = false;
        m_chart.update();
        return;
    }
    if (m_bDoubleClick)
        return;
    if (!insidePlot(x, y)) {
        // A null band makes the move and release handlers ignore the rest of this drag.
        m_band = QRect();
        return;
    }
    if (m_zoom.BeginBand(PointAtPixel(x)) == trace::ChartZoom::Press::MaximumReached) {
        fw::MessageBeep();
        return;
    }
    const QRect plot = PlotRect();
    // Both corners share the same x, so the band is one pixel wide and not null, and a non-null
    // band is what the other handlers take as a drag in progress.
    m_band = QRect(QPoint(int(x), plot.top() + 1), QPoint(int(x), plot.bottom() - 1));
    m_chart.update();
}

void AnalysisGraph::OnMouseMove(short button, short /*shift*/, long x, long y)
{
    if (m_bMeasureMode) {
        if (button == 1 && m_bMeasurePressed && insidePlot(x, y)) {
            moveLabelToPixel(QStringLiteral("Pos2"), x, y);
            m_chart.update();
        }
        return;
    }
    if (button == 1 && !m_band.isNull() && !m_bDoubleClick && !m_zoom.isMaximumReached()) {
        // Outside the plot the band keeps its last edge inside it, and OnMouseUp then zooms to
        // that edge.
        if (insidePlot(x, y))
            m_band.setRight(int(x));
        m_chart.update();
        return;
    }
    if (button == 0 && MarkersShown())
        followCursor(x, y);
}

void AnalysisGraph::OnMouseUp(short button, short /*shift*/, long x, long y)
{
    if (button == 1 && !m_bMeasureMode && !m_band.isNull() && !m_bDoubleClick && !m_zoom.isMaximumReached()) {
        if (insidePlot(x, y))
            m_band.setRight(int(x));
        // After a drag to the left right() is smaller than left(), but it is still the end of the
        // drag, so EndBand may get a point before the one given to BeginBand.
        const int last = PointAtPixel(m_band.right());
        m_band = QRect();
        if (m_zoom.EndBand(last))
            SetZoomLevel(m_zoom.level());
        m_chart.update();
    } else if (button == 1 && m_bMeasureMode && m_bMeasurePressed) {
        // A release outside the plot leaves both measure flags false, so OnRepainted stops drawing
        // the line and the axis titles stay as they were.
        m_bMeasurePressed = false;
        if (insidePlot(x, y)) {
            moveLabelToPixel(QStringLiteral("Pos2"), x, y);
            m_bMeasureComplete = true;
            showDistances();
        }
        m_chart.update();
    }
    // Cleared on each release, whichever branch ran; until then the flag set by OnDblClick keeps
    // presses and moves from making a band.
    m_bDoubleClick = false;
}

void AnalysisGraph::OnDblClick()
{
    m_bDoubleClick = true;
}

void AnalysisGraph::OnRepainted(QPainter* painter)
{
    if (!painter)
        return;
    if (m_bMeasureMode && (m_bMeasureComplete || m_bMeasurePressed)) {
        painter->save();
        painter->setPen(QPen(colorOf(kMeasureLineColor), 2));
        painter->drawLine(labelPixel(QStringLiteral("Pos1")), labelPixel(QStringLiteral("Pos2")));
        painter->restore();
    }
    if (!m_band.isNull()) {
        painter->save();
        // This mode inverts the pixels already there and ignores the fill colour, so the band
        // stays visible on any background.
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        // normalized() turns round a band dragged to the left. Trimming one pixel at the left and
        // top leaves nothing to fill for a click without a drag.
        painter->fillRect(m_band.normalized().adjusted(1, 1, 0, 0), Qt::white);
        painter->restore();
    }
}

// ---- crosshair and measuring

bool AnalysisGraph::MarkersShown() const
{
    return m_markerX.IsShown();
}

void AnalysisGraph::ToggleMarkers()
{
    const bool shown = !m_markerX.IsShown();
    m_markerX.SetShown(shown);
    m_markerY.SetShown(shown);
    // In measure mode the titles may hold the distances, so they are kept.
    if (!shown && !m_bMeasureMode)
        resetAxisTitles();
}

void AnalysisGraph::ToggleMeasure()
{
    m_bMeasureMode = !m_bMeasureMode;
    m_bMeasurePressed = false;
    label(QStringLiteral("Pos1")).SetShown(m_bMeasureMode);
    label(QStringLiteral("Pos2")).SetShown(m_bMeasureMode);
    // m_bMeasureComplete survives switching off, so a finished measurement gets its distances back
    // when the mode is switched on again.
    if (m_bMeasureMode)
        refreshMeasureDisplay();
    else
        resetAxisTitles();
    m_chart.update();
}

void AnalysisGraph::followCursor(long x, long y)
{
    double frequency = kChartNoValue;
    double gain = kChartNoValue;
    m_gainGroup.Method9(x, y, &frequency, &gain);
    m_markerX.GetPosition().SetX(frequency);
    CChartCoord crossing = m_markerY.GetPosition();
    crossing.SetIndex(1);
    crossing.SetY(gain);
    // pointCount() is tested before front() is used below, as front() on an empty container is
    // undefined. On an early return the titles keep their last read-out.
    if (!isChartValue(frequency) || !isChartValue(gain) || pointCount() == 0)
        return;
    // The next whole hertz above the first sample: 10.5 and 10.0 both give 11. If that is already
    // beyond the right end of the axis, no read-out is written.
    const double firstWhole = std::trunc(m_result.frequency.front()) + 1.0;
    if (!(firstWhole > 0.0) || firstWhole > m_axisX.GetMax().GetValue())
        return;
    double phaseFrequency = kChartNoValue;
    double phase = kChartNoValue;
    m_phaseGroup.Method9(x, y, &phaseFrequency, &phase);
    m_axisX.GetTitle().SetText(frequencyTitle() + QString::asprintf(" = %0.3f", frequency));
    m_axisY.GetTitle().SetText(gainTitle() + QString::asprintf(" = %0.0f", gain));
    m_axisY2.GetTitle().SetText(phaseTitle() + QString::asprintf(" = %0.0f", phase));
}

// Converts the two labels' pixels through the axes as they are now and writes the differences into
// the titles, for example "(d=20.250)" for 100.25 and 120.5 Hz. The titles are touched only after
// both points gave valid values, so old and new distances never mix.
void AnalysisGraph::showDistances()
{
    const QPoint first = labelPixel(QStringLiteral("Pos1"));
    const QPoint second = labelPixel(QStringLiteral("Pos2"));
    double x[2] = {};
    double gain[2] = {};
    double phase[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QPoint& pixel = i == 0 ? first : second;
        m_gainGroup.Method9(pixel.x(), pixel.y(), &x[i], &gain[i]);
        double phaseX = 0.0;
        m_phaseGroup.Method9(pixel.x(), pixel.y(), &phaseX, &phase[i]);
        if (!isChartValue(x[i]) || !isChartValue(gain[i]) || !isChartValue(phase[i]))
            return;
    }
    m_axisX.GetTitle().SetText(frequencyTitle() + QString::asprintf("(d=%0.3f)", std::abs(x[1] - x[0])));
    m_axisY.GetTitle().SetText(gainTitle() + QString::asprintf("(d=%0.0f)", std::abs(gain[1] - gain[0])));
    m_axisY2.GetTitle().SetText(phaseTitle() + QString::asprintf("(d=%0.0f)", std::abs(phase[1] - phase[0])));
}

void AnalysisGraph::resetAxisTitles()
{
    m_axisX.GetTitle().SetText(frequencyTitle());
    m_axisY.GetTitle().SetText(gainTitle());
    m_axisY2.GetTitle().SetText(phaseTitle());
}

// The distances again for the axes as they are now.
void AnalysisGraph::refreshMeasureDisplay()
{
    // The labels are fixed to pixels, not to frequencies, so after a change of zoom the same two
    // labels stand for other values.
    if (m_bMeasureMode && m_bMeasureComplete)
        showDistances();
    m_chart.update();
}

void AnalysisGraph::moveLabelToPixel(const QString& name, long x, long y)
{
    CChartLabel chartLabel = label(name);
    chartLabel.SetProperty11(0);
    chartLabel.GetPixelPosition().SetX(x);
    chartLabel.GetPixelPosition().SetY(y);
}

QPoint AnalysisGraph::labelPixel(const QString& name) const
{
    CChartPixelPoint pixel = label(name).GetPixelPosition();
    return QPoint(int(pixel.GetX()), int(pixel.GetY()));
}

} // namespace tuning
