// The analysis chart's set-up, its curves and marker lines, scales, colours, titles and output.
#include "tuning/AnalysisGraph.h"

#include "controls/Picture.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTemporaryDir>

#include <cmath>

namespace tuning {

namespace {

// Colours are COLORREF values with red in the lowest byte: 0x0000FF is red, 0xFF0000 blue, and
// 0x00FFFF, red plus green, yellow.
constexpr long kRed = 0x0000FF;
constexpr long kBlue = 0xFF0000;
constexpr long kYellow = 0x00FFFF;
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;
constexpr long kGainSeries = 4;  // the curve and the three resonance lines
constexpr long kPhaseSeries = 3; // the curve, the anti-resonance line and the measure line of output
constexpr long kMeasureSeries = 3;
constexpr long kCaptionX = 223;
constexpr long kCaptionY = 70;
constexpr int kCaptionGap = 4; // pixels between the caption and the legend or the plot's top

// NaN and both infinities fail std::isfinite and become the chart's gap value, so they also stay
// out of the data range that the automatic scales read.
double valueOrGap(double value)
{
    return std::isfinite(value) ? value : kChartNoValue;
}

} // namespace

// The result is at least 2, and half the axis (5 steps) ends more than 5 units beyond the floored
// magnitude. For -62.5 to 18.2 the larger end is -62.5, its floor has magnitude 63, and (63 + 10)
// * 2 / 10 = 14.6 is cut to 14, which gives an axis from -70 to 70.
int AutoScaleStep(double low, double high)
{
    const double largest = std::abs(low) >= std::abs(high) ? low : high;
    // The floor comes before the absolute value, so a negative end is rounded away from zero
    // (-62.5 counts as 63) and a positive one towards it (62.5 counts as 62).
    const double magnitude = std::abs(std::floor(largest));
    return int((magnitude + 10.0) * 2.0 / 10.0);
}

// Only the widgets are wired here. The group, axis and marker handles are bound in Init(), which
// therefore has to run before a slider moves or a response is shown.
AnalysisGraph::AnalysisGraph(CChart2D& chart, QScrollBar& scroll, QSlider& gainSlider, QSlider& phaseSlider,
                             QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_pScroll(&scroll)
    , m_pGainSlider(&gainSlider)
    , m_pPhaseSlider(&phaseSlider)
{
    connect(&gainSlider, &QSlider::valueChanged, this, [this](int position) { moveAxis(true, position); });
    // A disabled slider can still be given a value by code; the phase axis then stays where it is.
    // applyScale() calls moveAxis() itself and does not depend on this check.
    connect(&phaseSlider, &QSlider::valueChanged, this, [this](int position) {
        if (m_pPhaseSlider->isEnabled())
            moveAxis(false, position);
    });
    // Steps move the thumb; the shown window follows where scrolling ends.
    scroll.setTracking(false);
    connect(&scroll, &QScrollBar::valueChanged, this, &AnalysisGraph::OnScroll);
    chart.installEventFilter(this);
}

// The legend's rows follow the chart's width: the caption moves with them.
bool AnalysisGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_chart && event->type() == QEvent::Resize)
        placeCaption();
    // The base class returns false, so the event is not consumed and the chart still handles its
    // own resize.
    return QObject::eventFilter(watched, event);
}

AnalysisGraph::~AnalysisGraph()
{
    for (CChartLabel& chartLabel : m_labels)
        chartLabel.ReleaseDispatch();
    // The element type is spelled out because the members are of different handle classes, and a
    // plain braced list of their addresses would have no common type to deduce.
    for (ChartHandle* handle : std::initializer_list<ChartHandle*>{
             &m_gainGroup, &m_phaseGroup, &m_axisX, &m_axisY, &m_axisY2, &m_markerX, &m_markerY})
        handle->ReleaseDispatch();
}

// Fetches the chart objects that the other methods use through members. Groups are counted from 1:
// the first carries the gain on y, the second the phase on y2.
void AnalysisGraph::bindChartObjects()
{
    CChartGroups groups = m_chart.GetChartGroups();
    m_gainGroup = groups.GetItem(1);
    m_phaseGroup = groups.GetItem(2);
    CChartAxes axes = m_chart.GetChartArea().GetAxes();
    m_axisX = axes.GetItem(QStringLiteral("x"));
    m_axisY = axes.GetItem(QStringLiteral("y"));
    m_axisY2 = axes.GetItem(QStringLiteral("y2"));
    CChartMarkers markers = m_chart.GetChartArea().GetMarkers();
    m_markerX = markers.GetItem(QStringLiteral("x"));
    m_markerY = markers.GetItem(QStringLiteral("y"));
}

// The order matters: the handles are bound before anything uses them, the series exist before they
// are styled, and the axis steps are read before the first scale is applied. The curves start with
// no points.
void AnalysisGraph::Init()
{
    m_chart.SetBatch(true);
    bindChartObjects();
    for (auto [group, series] : {std::pair{&m_gainGroup, kGainSeries}, {&m_phaseGroup, kPhaseSeries}}) {
        CChartData data = group->GetData();
        data.SetSeriesCount(series);
        data.SetPointCount(1, 0);
    }
    m_chart.SetBatch(false);
    resetAxisTitles();
    m_gainGroup.GetTextList6().GetItem(1).SetText(fw::TranslateText(QStringLiteral("Gain[dB]")));
    m_phaseGroup.GetTextList6().GetItem(1).SetText(fw::TranslateText(QStringLiteral("Phase[deg]")));

    for (CChartMarker* marker : {&m_markerX, &m_markerY}) {
        marker->GetPosition().SetX(kChartNoValue);
        marker->GetPosition().SetY(kChartNoValue);
        marker->GetLineStyle().SetColor(kYellow);
        marker->GetLineStyle().SetProperty3(1);
        marker->GetLineStyle().SetProperty1(2);
        marker->SetShown(false);
    }
    styleSeries();
    addLabels();
    setPlotPicture(res::IDB_PLOT_GRID_SCREEN);

    // Reads the same axis value that applyScale() later sets to its step. The lower bound of 1
    // keeps moveAxis() from collapsing the axis: a spacing of 0.4 is cut to 0, becomes 1, and the
    // axis spans 10 units.
    m_nGainStep = std::max(1, int(m_axisY.GetValue7().GetValue()));
    m_nPhaseStep = std::max(1, int(m_axisY2.GetValue7().GetValue()));
    m_zoom.Reset(kZoomPoints);
    SetZoomLevel(0);
}

void AnalysisGraph::styleSeries()
{
    // The two arrays run in parallel: gain series 2, 3 and 4 (the resonance lines) take patterns
    // 2, 5 and 6, and phase series 2 (the anti-resonance line) takes 3. An entry added to one
    // needs its partner in the other.
    const std::pair<CChartGroup*, long> markerSeries[] = {
        {&m_gainGroup, 2}, {&m_gainGroup, 3}, {&m_gainGroup, 4}, {&m_phaseGroup, 2}};
    const long patterns[] = {2, 5, 6, 3};
    for (size_t i = 0; i < std::size(markerSeries); ++i) {
        CChartLineStyle line = markerSeries[i].first->GetStyles().GetItem(markerSeries[i].second).GetLine();
        line.SetProperty1(patterns[i]);
        line.SetProperty3(2);
    }
    for (CChartGroup* group : {&m_gainGroup, &m_phaseGroup}) {
        for (long series = 1; series <= kGainSeries; ++series)
            group->GetStyles().GetItem(series).GetSymbol().SetProperty1(1);
    }
}

CChartLabel AnalysisGraph::addPixelLabel(const QString& name, const QString& text, long color, long x, long y)
{
    CChartLabel chartLabel = m_chart.GetChartLabels().Add();
    chartLabel.SetName(name);
    chartLabel.GetText().SetText(text);
    chartLabel.GetColors().SetForegroundColor(color);
    chartLabel.SetProperty11(0);
    chartLabel.GetPixelPosition().SetX(x);
    chartLabel.GetPixelPosition().SetY(y);
    // The list is what label() searches, invertColors() recolours and the destructor releases, so
    // a label added to the chart by another way would be missed by all three.
    m_labels.push_back(chartLabel);
    return chartLabel;
}

void AnalysisGraph::addLabels()
{
    // The two "+" labels mark the ends of the measured distance. They start hidden, and
    // addMeasureLine() reads their pixel positions when the chart is saved or printed.
    for (const char* name : {"Pos1", "Pos2"}) {
        CChartLabel position = addPixelLabel(QString::fromLatin1(name), QStringLiteral("+"), kRed, 0, 0);
        position.GetFont().SetSize(18);
        position.SetShown(false);
    }
    CChartLabel caption = addPixelLabel(QStringLiteral("Caption"), QString(), kWhite, kCaptionX, kCaptionY);
    caption.GetColors().SetBackgroundColor(kBlack);
    caption.GetFont().SetName(QStringLiteral("Arial Black"));
    caption.GetFont().SetSize(9.75);
    caption.GetFont().SetUnderline(true);
    caption.GetBorder().SetProperty2(0);
    // Runs after the font and border are set, because the position is worked out from the label's
    // drawn rectangle.
    placeCaption();
}

// The caption lies inside the plot's top, below the legend and the axis titles above the plot.
void AnalysisGraph::placeCaption()
{
    CChartLabel caption = label(QStringLiteral("Caption"));
    // The event filter is installed in the constructor, so a resize can arrive before addLabels()
    // has made the caption.
    if (caption.isNull())
        return;
    CChartPixelPoint at = caption.GetPixelPosition();
    const QRectF shown = caption.PixelRect();
    // The label's position is not its top edge, so the distance between them is added back below.
    // With the position at 70 and the top at 60 it is 10; if the legend's last row is 79 and the
    // plot starts at 75, the caption goes to 80 + 4 + 10 = 94. It never goes above kCaptionY.
    const double aboveCentre = double(at.GetY()) - shown.top();
    const int clearBelow = std::max(m_chart.GetLegend().PixelRect().bottom() + 1, PlotRect().top());
    const long y = std::max(kCaptionY, long(std::ceil(clearBelow + kCaptionGap + aboveCentre)));
    if (at.GetX() != kCaptionX || at.GetY() != y) {
        at.SetX(kCaptionX);
        at.SetY(y);
    }
}

// Returns an empty handle when no label has that name. placeCaption() tests for this; SetCaption()
// and Caption() rely on addLabels() having run.
CChartLabel AnalysisGraph::label(const QString& name) const
{
    for (const CChartLabel& chartLabel : m_labels) {
        if (chartLabel.GetName() == name)
            return chartLabel;
    }
    return CChartLabel();
}

long AnalysisGraph::chartPointCount() const
{
    return m_gainGroup.GetData().GetPointCount(1);
}

// ---- curves and marker lines

void AnalysisGraph::ShowResponse(const uxquilo::AnalysisResult& result)
{
    m_result = result;
    // The three lists are cut to the shortest, so later loops can index them all with the
    // frequency count: 500 frequencies, 500 gains and 498 phases leave 498 points.
    const size_t count = std::min({result.frequency.size(), result.gainDb.size(), result.phaseDeg.size()});
    m_result.frequency.resize(count);
    m_result.gainDb.resize(count);
    m_result.phaseDeg.resize(count);
    // The curves go first: fillCurves() sets the point count back to the curve alone and fixes the
    // axis limits, while ShowResonanceMarkers() appends its points and draws to those limits. In
    // the other order the marker points would be lost.
    fillCurves();
    ShowResonanceMarkers();
}

void AnalysisGraph::SetFrequencyRange(float minimumFrequency, float resolution)
{
    m_result.minimumFrequency = minimumFrequency;
    m_result.resolution = resolution;
    showFullFrequencyRange();
}

void AnalysisGraph::fillCurves()
{
    const long count = long(m_result.frequency.size());
    CChartData gain = m_gainGroup.GetData();
    CChartData phase = m_phaseGroup.GetData();
    gain.SetBatch(true);
    phase.SetBatch(true);
    // This also drops the marker points of an earlier response, so the data ranges read below come
    // from the new curve alone.
    gain.SetPointCount(1, count);
    phase.SetPointCount(1, count);
    showFullFrequencyRange();
    for (long point = 1; point <= count; ++point) {
        const size_t i = size_t(point - 1);
        gain.SetX(1, point, m_result.frequency[i]);
        phase.SetX(1, point, m_result.frequency[i]);
        // Minus infinity (a response of 0) and other values that are not numbers leave a gap.
        gain.SetY(1, point, valueOrGap(m_result.gainDb[i]));
        phase.SetY(1, point, valueOrGap(m_result.phaseDeg[i]));
        // X is written through series 1 only and serves the other series too. Those hold gaps
        // along the whole curve, so their lines appear only at the marker points.
        for (long series = 2; series <= kGainSeries; ++series)
            gain.SetY(series, point, kChartNoValue);
        for (long series = 2; series <= kPhaseSeries; ++series)
            phase.SetY(series, point, kChartNoValue);
    }
    gain.SetBatch(false);
    phase.SetBatch(false);
    // The data range of each curve (the chart leaves gaps out) for the automatic scales.
    m_gainRange[0] = m_axisY.GetValue3().GetValue();
    m_gainRange[1] = m_axisY.GetValue4().GetValue();
    m_phaseRange[0] = m_axisY2.GetValue3().GetValue();
    m_phaseRange[1] = m_axisY2.GetValue4().GetValue();
    // Applies the remembered choice again, because an automatic scale depends on the new data
    // range. The marker points are not there yet, so stretchMarkers(), reached through moveAxis(),
    // returns early.
    SetGainScale(m_nGainScale);
    SetPhaseScale(m_nPhaseScale);
}

void AnalysisGraph::ShowResonanceMarkers()
{
    const std::array<int32_t, 3>& resonance = m_result.resonance;
    const int32_t antiResonance = m_result.antiResonance;
    // An estimate of -1 means that none was found; the legend then shows the text without a
    // number.
    m_gainGroup.GetTextList6().GetItem(2).SetText(
        resonance[0] == -1
            ? fw::TranslateText(QStringLiteral("Estimated Resonance Frequency"))
            : fw::TranslateText(QStringLiteral("Estimated Resonance Frequency = %1 [Hz]")).arg(resonance[0]));
    m_phaseGroup.GetTextList6().GetItem(2).SetText(
        antiResonance == -1
            ? fw::TranslateText(QStringLiteral("Estimated Anti-Resonance Frequency"))
            : fw::TranslateText(QStringLiteral("Estimated Anti-Resonance Frequency = %1 [Hz]"))
                  .arg(antiResonance));

    const long count = pointCount();
    CChartData gain = m_gainGroup.GetData();
    CChartData phase = m_phaseGroup.GetData();
    gain.SetBatch(true);
    phase.SetBatch(true);
    // Six extra points hold two ends for each of the three resonance lines. The phase group gets
    // as many but uses only the first two. All are cleared to gaps first, so a missing estimate
    // draws nothing.
    gain.SetPointCount(1, count + kMarkerPoints);
    phase.SetPointCount(1, count + kMarkerPoints);
    for (long point = count + kMarkerPoints; point > count; --point) {
        for (long series = 1; series <= kGainSeries; ++series)
            gain.SetY(series, point, kChartNoValue);
        for (long series = 1; series <= kPhaseSeries; ++series)
            phase.SetY(series, point, kChartNoValue);
    }
    if (antiResonance != -1) {
        phase.SetX(1, count + 1, antiResonance);
        phase.SetX(1, count + 2, antiResonance);
    }
    for (size_t k = 0; k < resonance.size(); ++k) {
        if (resonance[k] == -1)
            continue;
        // Both ends share one frequency, which makes the line vertical. With 400 curve points the
        // second estimate (k = 1) takes points 403 and 404.
        gain.SetX(1, count + 1 + 2 * long(k), resonance[k]);
        gain.SetX(1, count + 2 + 2 * long(k), resonance[k]);
    }
    // This gives the ends their Y values, and it has to follow the raised point count, without
    // which stretchMarkers() does nothing.
    stretchMarkers(true);
    stretchMarkers(false);
    gain.SetBatch(false);
    phase.SetBatch(false);
    placeCaption(); // the legend took the estimates
}

// The marker lines of one graph run from its axis's top to its bottom.
void AnalysisGraph::stretchMarkers(bool forGain)
{
    const long count = pointCount();
    if (forGain) {
        CChartData gain = m_gainGroup.GetData();
        // Fewer points mean that the series hold just the curve, as during fillCurves(), and there
        // are no line ends to set.
        if (gain.GetPointCount(1) < count + kMarkerPoints)
            return;
        for (size_t k = 0; k < m_result.resonance.size(); ++k) {
            if (m_result.resonance[k] == -1)
                continue;
            // Estimate k lies in series k + 2, after the curve. With 400 curve points, k = 2
            // writes series 4 at points 405 (axis maximum) and 406 (axis minimum).
            gain.SetY(long(k) + 2, count + 1 + 2 * long(k), m_axisY.GetMax().GetValue());
            gain.SetY(long(k) + 2, count + 2 + 2 * long(k), m_axisY.GetMin().GetValue());
        }
        return;
    }
    CChartData phase = m_phaseGroup.GetData();
    if (phase.GetPointCount(1) < count + kMarkerPoints || m_result.antiResonance == -1)
        return;
    phase.SetY(2, count + 1, m_axisY2.GetMax().GetValue());
    phase.SetY(2, count + 2, m_axisY2.GetMin().GetValue());
}

// ---- scales and sliders

void AnalysisGraph::SetGainScale(int step)
{
    // The choice is kept apart from the step it leads to: with kAutoScale this member stays 0
    // while m_nGainStep holds the computed step, so the next response is scaled automatically
    // again.
    m_nGainScale = step;
    applyScale(true, step);
}

void AnalysisGraph::SetPhaseScale(int step)
{
    m_nPhaseScale = step;
    applyScale(false, step);
}

// Centres the axis on 0 with five steps either way (step 20 gives -100 to 100), then sets the
// slider to the same limits and back to 0. Any shift made with the slider is lost.
void AnalysisGraph::applyScale(bool gain, int step)
{
    const double* range = gain ? m_gainRange : m_phaseRange;
    const int chosen = step == kAutoScale ? AutoScaleStep(range[0], range[1]) : step;
    (gain ? m_nGainStep : m_nPhaseStep) = chosen;
    CChartAxis& axis = gain ? m_axisY : m_axisY2;
    axis.GetMin().SetValue(-5.0 * chosen);
    axis.GetMax().SetValue(5.0 * chosen);
    axis.GetValue7().SetValue(chosen);
    axis.GetGrid().GetSpacing().SetValue(chosen);
    if (!gain && step != kAutoScale)
        axis.GetLongValue9().SetValue(0);
    QSlider* slider = gain ? m_pGainSlider : m_pPhaseSlider;
    // The pointer turns null when the slider is destroyed; the axis then keeps the limits just
    // set.
    if (!slider)
        return;
    {
        // Without the blocker, setRange() could clamp the old position and setValue() change it
        // again, each calling moveAxis() through valueChanged. One call after the block does it
        // once, even if the position did not change.
        const QSignalBlocker quiet(slider);
        slider->setRange(int(axis.GetMin().GetValue()), int(axis.GetMax().GetValue()));
        slider->setValue(0);
    }
    moveAxis(gain, slider->value());
}

void AnalysisGraph::ApplySliders()
{
    if (m_pGainSlider)
        moveAxis(true, m_pGainSlider->value());
    if (m_pPhaseSlider && m_pPhaseSlider->isEnabled())
        moveAxis(false, m_pPhaseSlider->value());
}

// The slider's position becomes the centre of the axis and the span stays ten steps: position 30
// with step 20 shows -70 to 130. The marker lines are then stretched to the new limits, or they
// would end inside the plot.
void AnalysisGraph::moveAxis(bool gain, int position)
{
    CChartAxis& axis = gain ? m_axisY : m_axisY2;
    const int step = gain ? m_nGainStep : m_nPhaseStep;
    axis.GetMin().SetValue(position - 5.0 * step);
    axis.GetMax().SetValue(position + 5.0 * step);
    if (m_bMeasuring)
        return;
    CChartData gainData = m_gainGroup.GetData();
    CChartData phaseData = m_phaseGroup.GetData();
    gainData.SetBatch(true);
    phaseData.SetBatch(true);
    stretchMarkers(gain);
    gainData.SetBatch(false);
    phaseData.SetBatch(false);
}

// ---- colours, caption and titles

void AnalysisGraph::SetGainColor(long color)
{
    m_gainGroup.GetStyles().GetItem(1).GetLine().SetColor(color);
    m_axisY.GetStyle().GetLine().SetColor(color);
}

void AnalysisGraph::SetPhaseColor(long color)
{
    m_phaseGroup.GetStyles().GetItem(1).GetLine().SetColor(color);
    m_axisY2.GetStyle().GetLine().SetColor(color);
}

void AnalysisGraph::SetResonanceColor(long color)
{
    for (long series = 2; series <= kGainSeries; ++series)
        m_gainGroup.GetStyles().GetItem(series).GetLine().SetColor(color);
}

void AnalysisGraph::SetAntiResonanceColor(long color)
{
    m_phaseGroup.GetStyles().GetItem(2).GetLine().SetColor(color);
}

void AnalysisGraph::SetCaption(const QString& caption)
{
    label(QStringLiteral("Caption")).GetText().SetText(caption);
    // New text can change the label's rectangle, from which the position is worked out.
    placeCaption();
}

QString AnalysisGraph::Caption() const
{
    // The chart's label is the only store of the caption; the class keeps no copy.
    return label(QStringLiteral("Caption")).GetText().GetText();
}

void AnalysisGraph::SetConditionsTitle(const QString& text)
{
    m_chart.GetTitle1().GetText().SetText(text);
}

void AnalysisGraph::SetDateTitle(const QString& text)
{
    m_chart.GetTitle2().GetText().SetText(text);
}

QString AnalysisGraph::DateTitle() const
{
    return m_chart.GetTitle2().GetText().GetText();
}

// ---- output

void AnalysisGraph::addMeasureLine()
{
    CChartData phase = m_phaseGroup.GetData();
    CChartLineStyle line = m_phaseGroup.GetStyles().GetItem(kMeasureSeries).GetLine();
    line.SetProperty3(2);
    line.SetColor(kBlue);
    line.SetProperty1(2);
    // Remembered so that removeMeasureLine() can cut the series back. A second call without a
    // removal between would store the enlarged count and leave the two extra points in the series.
    m_nOutputPoints = phase.GetPointCount(1);
    // Two points go after the gain group's count, the marker points included: 406 points become
    // 408, and the ends of the line are points 407 and 408.
    const long points = m_gainGroup.GetData().GetPointCount(1) + 2;
    phase.SetBatch(true);
    phase.SetPointCount(1, points);
    if (m_bMeasureMode && m_bMeasureComplete) {
        const QString names[] = {QStringLiteral("Pos1"), QStringLiteral("Pos2")};
        for (int i = 0; i < 2; ++i) {
            // The ends are known as label pixels, and Method9() turns them into the phase group's
            // axis values. Both values start as gaps, so if it leaves them untouched no line is
            // drawn.
            const QPoint pixel = labelPixel(names[i]);
            double x = kChartNoValue;
            double y = kChartNoValue;
            m_phaseGroup.Method9(pixel.x(), pixel.y(), &x, &y);
            phase.SetX(1, points - 1 + i, x);
            phase.SetY(kMeasureSeries, points - 1 + i, y);
        }
    }
    phase.SetBatch(false);
}

void AnalysisGraph::removeMeasureLine()
{
    // -1 means that no measure line has been added, which makes an extra call harmless to the
    // curve.
    if (m_nOutputPoints < 0)
        return;
    m_phaseGroup.GetData().SetPointCount(1, m_nOutputPoints);
    m_nOutputPoints = -1;
}

// Inverting twice gives back the same 24-bit colours, so Print() calls this once before and once
// after printing. Black 0x000000 becomes white 0xFFFFFF and yellow 0x00FFFF becomes blue 0xFF0000.
// The curves and marker lines keep their colours; the axes, grids, titles, legend, labels and
// backgrounds change.
void AnalysisGraph::invertColors()
{
    auto invert = [](CChartColors colors) {
        colors.SetBackgroundColor(~colors.GetBackgroundColor() & 0xFFFFFF);
        colors.SetForegroundColor(~colors.GetForegroundColor() & 0xFFFFFF);
    };
    auto invertLine = [](CChartLineStyle line) { line.SetColor(~line.GetColor() & 0xFFFFFF); };
    m_chart.SetBatch(true);
    CChartArea area = m_chart.GetChartArea();
    for (const CChartColors& colors :
         {m_chart.GetColors(), area.GetColors(), area.GetPlotArea().GetColors(),
          m_chart.GetTitle1().GetColors(), m_chart.GetTitle2().GetColors(), m_chart.GetLegend().GetColors()})
        invert(colors);
    for (CChartAxis* axis : {&m_axisX, &m_axisY, &m_axisY2}) {
        invertLine(axis->GetStyle().GetLine());
        invertLine(axis->GetGrid().GetLine());
    }
    for (const CChartLabel& chartLabel : m_labels)
        invert(chartLabel.GetColors());
    m_chart.SetBatch(false);
}

// The plot area's background picture, a bitmap of the program's resources written out for the chart.
void AnalysisGraph::setPlotPicture(int resourceId)
{
    // The folder and the bitmap in it are deleted when this method returns, so the chart must have
    // read the file by the end of SetProperty2(). If any step before that fails, the previous
    // picture stays.
    const QTemporaryDir folder;
    CPicture picture;
    const QString path = folder.filePath(QStringLiteral("Grid.bmp"));
    if (folder.isValid() && picture.LoadFromResource(unsigned(resourceId), QStringLiteral("BMP")) &&
        picture.SaveAsBitmap(path))
        m_chart.GetChartArea().GetPlotArea().GetColors().GetImage().SetProperty2(path);
}

bool AnalysisGraph::SavePicture(const QString& path)
{
    addMeasureLine();
    // The result is held so that the measure line is taken off again whether or not the file was
    // written.
    const bool saved = m_chart.Method20(path, 1);
    removeMeasureLine();
    return saved;
}

bool AnalysisGraph::Print()
{
    addMeasureLine();
    invertColors();
    setPlotPicture(res::IDB_PLOT_GRID_PRINT);
    const bool printed = m_chart.Method18(1, 4, 0, 0, 0, 0);
    // The screen picture, the colours and the point count are put back even when printing fails,
    // since the result is returned only at the end. A change made for paper above needs its
    // counterpart here.
    setPlotPicture(res::IDB_PLOT_GRID_SCREEN);
    invertColors();
    removeMeasureLine();
    return printed;
}

} // namespace tuning
