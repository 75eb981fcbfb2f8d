// Moving about a trace on the charts view: the zoom band and its levels, the time scroll bar, the cursor
// read-outs, the measurement between two points, the scale lists, sliders and I/O spin buttons.
#include "trace/ChartsView.h"

#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "trace/TraceEntryCheck.h"
#include "trace/TraceReadout.h"

#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>

#include <cmath>

using trace::GraphRow;

namespace {

constexpr long kMeasurePenColor = 0xFF0000; // blue

// Red is in the lowest byte and blue in the third, the reverse of QColor's usual hexadecimal
// notation: 0xFF0000 becomes QColor(0, 0, 255).
QColor colorOf(long colorref)
{
    return QColor(int(colorref & 0xFF), int(colorref >> 8 & 0xFF), int(colorref >> 16 & 0xFF));
}

} // namespace

bool CChartsView::insidePlot(long x, long y) const
{
    const QRect plot = PlotRect();
    return x >= plot.left() && x <= plot.right() && y >= plot.top() && y <= plot.bottom();
}

// Leaves out the border pixels that insidePlot accepts. Measure points are placed by this stricter
// test, the zoom band is started by the other.
bool CChartsView::strictlyInsidePlot(long x, long y) const
{
    const QRect plot = PlotRect();
    return x > plot.left() && x < plot.right() && y > plot.top() && y < plot.bottom();
}

int CChartsView::sampleAtPixel(long x) const
{
    long series = 0;
    long point = 0;
    long distance = 0;
    const QRect plot = PlotRect();
    // Only x comes from the caller; the height is the middle of the plot. Points are numbered from
    // 1 like the samples, so the point found is the sample number, and 1 stands in when nothing is
    // found.
    if (!m_group1.Method11(x, plot.center().y(), 1, &series, &point, &distance))
        return 1;
    return int(point);
}

int CChartsView::PixelOfSample(int sample) const
{
    long px = 0;
    long py = 0;
    const double x = m_group1.GetData().GetX(1, sample);
    m_group1.Method10(x, 0, &px, &py);
    return int(px);
}

QPoint CChartsView::labelPixel(const CChartLabel& chartLabel) const
{
    CChartPixelPoint pixel = chartLabel.GetPixelPosition();
    return QPoint(int(pixel.GetX()), int(pixel.GetY()));
}

void CChartsView::moveLabelToPixel(const QString& name, long x, long y)
{
    CChartLabel chartLabel = label(name);
    chartLabel.SetProperty11(0);
    chartLabel.GetPixelPosition().SetX(x);
    chartLabel.GetPixelPosition().SetY(y);
}

// ---- zoom levels and the time axis

void CChartsView::SetZoomLevel(int level)
{
    // Works outwards only: level 0 drops all zooming, a lower level is reached step by step, and
    // the current level merely shows its range again. Callers that have already changed m_zoom
    // therefore pass m_zoom.level() to bring the chart into line.
    if (level == 0)
        m_zoom.ResetZoom();
    while (m_zoom.level() > level)
        m_zoom.UpOneLevel();
    const trace::ChartZoom::Range shown = m_zoom.shown();
    ShowSampleRange(shown.first, shown.last);
    m_pTimeScroll->setEnabled(m_zoom.level() != 0);
    // The message stays only while zooming is refused: a new recording or a level back ends it.
    if (!m_zoom.isMaximumReached())
        m_pChart->GetTitle2().GetText().SetText(QString());
}

void CChartsView::ShowSampleRange(int first, int last)
{
    m_pChart->SetBatch(true);
    const double period = SamplingPeriodMs();
    // Sample numbers start at 1 and each sample covers one period, so samples 1 to 100 at 0.25 ms
    // run from 0 to 25 ms.
    SetTimeAxisRange((first - 1) * period, last * period);
    // Keeps the scroll bar from reporting the changes made here as if the user had scrolled.
    const QSignalBlocker quiet(m_pTimeScroll);
    // The largest position is the one at which the last sample is just in view. For samples 201 to
    // 300 of 1000 it is 1000 + 201 - 300 = 901, which shows 901 to 1000.
    m_pTimeScroll->setRange(1, std::max(1, m_zoom.totalSamples() + first - last));
    m_pTimeScroll->setPageStep(last - first + 1);
    m_pTimeScroll->setSingleStep(1);
    m_pTimeScroll->setValue(first);
    m_pChart->SetBatch(false);
}

void CChartsView::SetTimeAxisRange(double startMs, double endMs)
{
    const double step = std::abs(endMs - startMs) / 10;
    // The start is rounded down to a whole millisecond and the length is kept, always in ten
    // steps: 12.5 to 37.5 has a step of 2.5 and is shown as 12 to 37.
    const double start = std::floor(startMs);
    m_axisX.GetMin().SetValue(start);
    m_axisX.GetMax().SetValue(start + 10 * step);
    // An empty range has a step of 0, which is no usable spacing for the grid; the former spacing
    // then stays.
    if (step > 0) {
        m_axisX.GetGrid().GetSpacing().SetValue(step);
        m_axisX.GetValue7().SetValue(step);
        m_axisX.GetValue8().SetValue(2 * step);
    }
    m_axisX.GetLongValue9().SetValue(3);
    label(QStringLiteral("I/O1_ZERO_POINTER")).GetDataPosition().SetX(start);
    label(QStringLiteral("I/O2_ZERO_POINTER")).GetDataPosition().SetX(start + 10 * step);
}

void CChartsView::ZoomBack(bool reset)
{
    if (reset)
        m_zoom.ResetZoom();
    else
        m_zoom.UpOneLevel();
    SetZoomLevel(m_zoom.level());
    const bool pointSet = m_bMeasurePointSet;
    // With the flag down, the mouse move below cannot write a difference into the titles, since
    // writeReadout asks for it. The user's measurement state is put back afterwards.
    m_bMeasurePointSet = false;
    OnMouseMoveChart(1, 0, 0, 0);
    m_bMeasurePointSet = pointSet;
    m_pChart->update();
}

void CChartsView::ClearGraph()
{
    // Nothing is left to measure or to point at.
    if (m_bMeasureMode)
        OnEnableMeasure();
    // Both modes are ended through their own toggles, which also restore the plain axis titles.
    // The test before each is essential, as the call would otherwise switch the mode on.
    if (m_markerX.IsShown())
        OnShowMarkers();
    resetChartData();
    m_Samples.clear();
    m_RawSamples.clear();
    m_nSampleCount = 0;
    // An empty chart shows the time span of a full recording buffer.
    m_zoom.Reset(trace::kTraceBufferSamples);
    SetZoomLevel(0);
    refreshCommandStates();
}

void CChartsView::OnHScroll(int position)
{
    // At level 0 the whole trace is in view and there is nowhere to scroll to. Otherwise the
    // position is the number of the first sample to show.
    if (m_zoom.level() == 0)
        return;
    m_zoom.ScrollTo(position);
    const trace::ChartZoom::Range shown = m_zoom.shown();
    ShowSampleRange(shown.first, shown.last);
}

// ---- the mouse on the chart

void CChartsView::OnMouseDownChart(short button, short /*shift*/, long x, long y)
{
    if (button != 1)
        return;
    if (m_bMeasureMode) {
        if (strictlyInsidePlot(x, y)) {
            moveLabelToPixel(QStringLiteral("Pos1"), x, y);
            // Until the button is released the second point follows the mouse; OnMouseMoveChart
            // moves it only while this flag is down.
            m_bMeasurePointSet = false;
        }
        return;
    }
    if (m_bDoubleClick)
        return;
    if (!insidePlot(x, y)) {
        // Without a band the later move and release events have nothing to act on, so a drag begun
        // outside the plot does not zoom.
        m_zoomBox = QRect();
        return;
    }
    if (m_zoom.BeginBand(sampleAtPixel(x)) == trace::ChartZoom::Press::MaximumReached) {
        m_pChart->GetTitle2().GetText().SetText(
            fw::TranslateText(QString::fromLatin1(trace::kMaximumZoomsMessage)));
        fw::MessageBeep();
        return;
    }
    const QRect plot = PlotRect();
    // The band starts one pixel wide and as high as the plot inside its border. That makes it a
    // non-null rectangle, which is how the other handlers recognise a band in progress.
    m_zoomBox = QRect(QPoint(int(x), plot.top() + 1), QPoint(int(x), plot.bottom() - 1));
    m_pChart->update();
}

void CChartsView::OnMouseMoveChart(short button, short /*shift*/, long x, long y)
{
    if (m_bMeasureMode && !m_bMeasurePointSet && strictlyInsidePlot(x, y)) {
        moveLabelToPixel(QStringLiteral("Pos2"), x, y);
        m_pChart->update();
    }
    m_lastMouse = QPoint(int(x), int(y));
    // While measuring, the read-outs follow the mouse with the button held; otherwise they follow
    // it with no button pressed, so that they stand still while a band is drawn.
    if ((m_bMeasureMode && button == 1) || (!m_bMeasureMode && button == 0) || m_zoom.isMaximumReached())
        updateReadouts();
    if (!m_bMeasureMode && button == 1 && !m_zoomBox.isNull() && !m_bDoubleClick &&
        !m_zoom.isMaximumReached()) {
        // Outside the plot the band keeps its last edge instead of running over the axes.
        if (insidePlot(x, y))
            m_zoomBox.setRight(int(x));
        m_pChart->update();
    }
}

void CChartsView::OnMouseUpChart(short button, short /*shift*/, long x, long y)
{
    if (button == 1 && !m_bMeasureMode && !m_zoomBox.isNull() && !m_bDoubleClick &&
        !m_zoom.isMaximumReached()) {
        const QRect plot = PlotRect();
        if (x > plot.left() && x < plot.right())
            m_zoomBox.setRight(int(x));
        // Read from the band and not from x, which may lie outside the plot, and before the band
        // is discarded on the next line.
        const int lastSample = sampleAtPixel(m_zoomBox.right());
        m_zoomBox = QRect();
        if (m_zoom.EndBand(lastSample))
            SetZoomLevel(m_zoom.level());
        m_pChart->update();
        OnMouseMoveChart(1, 0, 0, 0);
    } else if (button == 1 && m_bMeasureMode && strictlyInsidePlot(x, y)) {
        moveLabelToPixel(QStringLiteral("Pos2"), x, y);
        m_bMeasurePointSet = true;
        updateReadouts(); // the differences between the two points just placed
        m_pChart->update();
    }
    // Each release ends the double click state, including the release that belongs to the double
    // click itself, so the next press can start a band again.
    m_bDoubleClick = false;
}

void CChartsView::OnDblClickChart()
{
    m_bDoubleClick = true;
}

void CChartsView::OnChartRepaint(QPainter* painter)
{
    if (!painter)
        return;
    if (m_bMeasureMode) {
        const QPoint from = labelPixel(label(QStringLiteral("Pos1")));
        const QPoint to = labelPixel(label(QStringLiteral("Pos2")));
        painter->save();
        painter->setPen(QPen(colorOf(kMeasurePenColor), 2));
        painter->drawLine(from, to);
        painter->restore();
    }
    if (!m_zoomBox.isNull()) {
        painter->save();
        // Inverts the pixels beneath, so the outline shows on any background whatever the pen's
        // colour. save and restore keep the mode from affecting later painting.
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(Qt::NoBrush);
        // A band drawn to the left has its right edge before its left one; normalized() swaps them
        // for drawing.
        painter->drawRect(m_zoomBox.normalized());
        painter->restore();
    }
}

// ---- read-outs

void CChartsView::updateReadouts()
{
    if (m_nSampleCount < 1)
        return;
    const QPoint second = labelPixel(label(QStringLiteral("Pos2")));
    const QPoint at = m_bMeasureMode ? second : m_lastMouse;
    // The same pixel is read once per group because each has its own value axis, so the two
    // heights stand for different values.
    for (int group = 1; group <= 2; ++group) {
        double x = 0;
        double y = 0;
        (group == 1 ? m_group1 : m_group2).Method9(at.x(), at.y(), &x, &y);
        writeReadout(group, x, y);
    }
}

void CChartsView::writeReadout(int group, double x, double y)
{
    if (!isChartValue(y) || !isChartValue(x))
        return;
    const double firstTime = m_group1.GetData().GetX(1, 1);
    // Outside the recorded samples the titles and markers keep what they last showed.
    if (!trace::SampleNumberAt(x, firstTime, SamplingPeriodMs(), m_nSampleCount))
        return;
    const int row = group == 1 ? GraphRow::Channel1Row : GraphRow::Channel2Row;
    const QString& unit = group == 1 ? m_strUnit1 : m_strUnit2;
    CChartAxis& axis = group == 1 ? m_axisY : m_axisY2;
    const QString timeName = graphText(GraphRow::TimeAxisRow, 2);
    if (!m_bMeasureMode && m_markerX.IsShown()) {
        m_axisX.GetTitle().SetText(trace::TimeReadout(timeName, x));
        axis.GetTitle().SetText(trace::ValueReadout(graphText(row, 2), unit, y));
    } else if (m_bMeasureMode && m_bMeasurePointSet) {
        QPointF first;
        QPointF second;
        if (measurePoints(group == 1 ? m_group1 : m_group2, first, second)) {
            m_axisX.GetTitle().SetText(trace::TimeDifferenceReadout(timeName, first.x(), second.x()));
            axis.GetTitle().SetText(
                trace::ValueDifferenceReadout(graphText(row, 2), unit, first.y(), second.y()));
        }
    }
    m_markerX.GetPosition().SetX(x);
    CChartCoord markerY = m_markerY.GetPosition();
    // The value marker is shared by both groups. updateReadouts handles group 2 last, so the
    // marker ends up on its value whenever that group has one to show.
    markerY.SetIndex(group);
    markerY.SetY(y);
}

// ---- measurement and markers

bool CChartsView::measurePoints(const CChartGroup& group, QPointF& first, QPointF& second) const
{
    QPointF* points[] = {&first, &second};
    const char* const names[] = {"Pos1", "Pos2"};
    for (int i = 0; i < 2; ++i) {
        const QPoint pixel = labelPixel(label(QString::fromLatin1(names[i])));
        double x = 0;
        double y = 0;
        group.Method9(pixel.x(), pixel.y(), &x, &y);
        // On false the first point may already have been filled in while the second has not;
        // callers must use neither.
        if (!isChartValue(x) || !isChartValue(y))
            return false;
        *points[i] = QPointF(x, y);
    }
    return true;
}

// Starts a measurement of zero length: with the flag down, the simulated mouse move brings Pos2
// onto Pos1, provided that lies strictly inside the plot. Raising the flag afterwards makes it
// count as complete.
void CChartsView::takeFirstMeasurePoint()
{
    m_bMeasurePointSet = false;
    const QPoint first = labelPixel(label(QStringLiteral("Pos1")));
    OnMouseMoveChart(1, 0, first.x(), first.y());
    m_bMeasurePointSet = true;
    m_pChart->update();
}

void CChartsView::OnEnableMeasure()
{
    // Switched first, since the mouse move simulated by takeFirstMeasurePoint acts on the measure
    // points only in this mode.
    m_bMeasureMode = !m_bMeasureMode;
    label(QStringLiteral("Pos1")).SetShown(m_bMeasureMode);
    label(QStringLiteral("Pos2")).SetShown(m_bMeasureMode);
    if (m_bMeasureMode)
        takeFirstMeasurePoint();
    else
        applyAxisTitles();
    m_pChart->update();
}

void CChartsView::OnShowMarkers()
{
    const bool shown = !m_markerX.IsShown();
    m_markerX.SetShown(shown);
    m_markerY.SetShown(!m_markerY.IsShown());
    // Outside measure mode the titles carry the cursor read-outs, which go with the markers. In
    // measure mode they hold the differences and are left alone.
    if (!shown && !m_bMeasureMode)
        applyAxisTitles();
    if (m_bMeasureMode)
        m_pChart->update();
}

// ---- scale lists, sliders and spin buttons

void CChartsView::OnSelChangeTimeScale()
{
    const int n = m_pTimeScale->currentText().toInt();
    m_axisX.GetMin().SetValue(0);
    // The list entry is the time per division, ten divisions wide: 5 shows 0 to 50 ms.
    m_axisX.GetMax().SetValue(n * 10.0);
}

void CChartsView::OnSelChangeY1Scale()
{
    const int n = m_pY1Scale->currentText().toInt();
    m_axisY.GetMin().SetValue(-5.0 * n);
    m_axisY.GetMax().SetValue(5.0 * n);
    m_axisY.GetGrid().GetSpacing().SetValue(n);
}

// The zoom of the second channel's axis multiplies the range the slider gives it, and its steps with it:
// as many labels whatever the zoom, and 1 gives the axis back.
void CChartsView::OnSelChangeY2Zoom()
{
    OnDrawSlider(2);
}

int CChartsView::y2Zoom() const
{
    const int zoom = m_pY2Zoom->currentText().toInt();
    // An entry that is no number reads as 0, which would shrink the axis to nothing; 1 leaves the
    // range unchanged.
    return zoom > 0 ? zoom : 1;
}

void CChartsView::OnDrawSlider(int which)
{
    QSlider* slider = which == 1 ? m_pSlider1 : m_pSlider2;
    CChartAxis& axis = which == 1 ? m_axisY : m_axisY2;
    const int scale = graphInt(which == 1 ? GraphRow::Channel1Row : GraphRow::Channel2Row, 3);
    const int zoom = which == 2 ? y2Zoom() : 1;
    // The slider gives the middle of the range and the scale the size of one of its ten divisions.
    // With the slider at 10, a scale of 20 and a zoom of 2, the axis runs from (10 - 100) * 2 =
    // -180 to (10 + 100) * 2 = 220.
    const double low = (slider->value() - 5.0 * scale) * zoom;
    const double high = (slider->value() + 5.0 * scale) * zoom;
    axis.GetMin().SetValue(low);
    axis.GetMax().SetValue(high);
    // The outer limits are only ever widened here to take in the new range. FillChartSeries sets
    // them afresh from the data.
    if (low < axis.GetValue3().GetValue())
        axis.GetValue3().SetValue(low);
    if (high > axis.GetValue4().GetValue())
        axis.GetValue4().SetValue(high);
    if (which == 2) {
        axis.GetValue7().SetValue(double(scale) * zoom);
        axis.GetValue8().SetValue(double(labelStepFor(scale)) * zoom);
    }
}

bool CChartsView::OnDeltaposSpinIO(int which, int delta)
{
    const int scale = graphInt(which == 1 ? GraphRow::Io1Row : GraphRow::Io2Row, 3);
    const CChartAxis& axis = which == 1 ? m_axisY : m_axisY2;
    int& origin = which == 1 ? m_nOriginIO1 : m_nOriginIO2;
    const int moved = origin - delta * scale;
    // The origin and the level one above it both have to stay on the axis. Between -50 and 50 an
    // origin of 49 is accepted and 50 refused, while -50 is still allowed. On false nothing has
    // been moved.
    if (moved + 1 > axis.GetMax().GetValue() || moved < axis.GetMin().GetValue())
        return false;
    origin = moved;
    label(which == 1 ? QStringLiteral("I/O1_ZERO_POINTER") : QStringLiteral("I/O2_ZERO_POINTER"))
        .GetDataPosition()
        .SetY(origin);
    // A positive delta lowers the origin, for example from 0 to -10 at a scale of 10. The sign is
    // turned so that the curve moves the same way as its zero pointer.
    ShiftIOTrace(which, -delta);
    return true;
}

void CChartsView::ShiftIOTrace(int which, int direction)
{
    const int scale = graphInt(which == 1 ? GraphRow::Io1Row : GraphRow::Io2Row, 3);
    // The samples themselves are moved, not just the curve, so a later refill of the chart or a
    // saved file keeps the new position.
    trace::ShiftIoTrace(m_Samples, which == 1 ? trace::IoTrace::First : trace::IoTrace::Second, direction,
                        scale);
    CChartData data = (which == 1 ? m_group1 : m_group2).GetData();
    const long series = which == 1 ? 3 : 4;
    data.SetBatch(true);
    // Rewrites the one I/O series instead of the whole chart, and stops at the shorter of the two
    // lengths so that no point is written that the chart does not have.
    for (size_t i = 0; i < m_Samples.size() && long(i) < data.GetPointCount(series); ++i)
        data.SetY(series, long(i) + 1, which == 1 ? m_Samples[i].io1 : m_Samples[i].io2);
    data.SetBatch(false);
    if (m_bMeasureMode)
        m_pChart->update();
}
