/*
 * Paints a chart model through a QPainter, in chart pixels, for the screen and for paper alike.
 * The constructor settles two facts about the device, its font scale and whether it is paper, and
 * paint() then runs the passes from the backgrounds up to the labels. Positions come from
 * ChartLayout, which turns data values into pixels and places titles, legend items and labels; the
 * passes here choose pens, fonts and colours and draw. Text is measured with the unscaled font but
 * drawn with the scaled one, so the two must not be swapped. Passes that set a clip wrap it in
 * save and restore, so it does not reach the next pass.
 */
#include "controls/ChartRenderer.h"

#include "controls/GridColors.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

using Kind = ChartAxisNode::Kind;

// Limits the work for one axis: a spacing that needs more steps than this is replaced, and the
// loop in axisSteps ends here in any case.
constexpr int kMaxAxisSteps = 500;

// Pattern 0 gives an invisible pen, which callers test for; 1 and unknown patterns give a solid
// line. The width is at least 1.
QPen penOf(const ChartLineStyleNode& line)
{
    QPen pen(controls::colorFromRgbRef(line.color));
    pen.setWidthF(std::max<long>(1, line.width));
    pen.setCapStyle(Qt::SquareCap);
    switch (line.pattern) {
    case 0:
        pen.setStyle(Qt::NoPen);
        break;
    case 2:
        pen.setStyle(Qt::DashLine);
        break;
    case 3:
        pen.setStyle(Qt::DotLine);
        break;
    case 4:
        // Dash and gap lengths count in pen widths, so at width 2 this is 4 pixels drawn and 6
        // left free.
        pen.setDashPattern({2.0, 3.0});
        break;
    case 5:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case 6:
        pen.setStyle(Qt::DashDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

// Undoes the gamma curve of each channel before weighting them, giving 0 for black and 1 for
// white.
double relativeLuminance(const QColor& color)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The order of the two colours does not matter. Equal colours give 1; black and white give (1 +
// 0.05) / (0 + 0.05) = 21.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A line colour too light to be read on a light paper background, darkened until it is; its hue kept.
QColor legibleOnPaper(const QColor& color, const QColor& background)
{
    constexpr double kMinContrast = 3.0;
    // Darkening raises contrast only against a light background; on a dark one it would bring the
    // line closer to the paper, so the colour stays.
    if (background.lightnessF() < 0.5)
        return color;
    // Each step divides the brightness by 1.1 and stops at the first colour with enough contrast,
    // so a colour that already has it comes back unchanged. The step limit ends the loop in any
    // case; 32 steps divide the brightness by about 21.
    QColor shown = color;
    for (int step = 0; step < 32 && contrastRatio(shown, background) < kMinContrast; ++step)
        shown = shown.darker(110);
    return shown;
}

// A printer or a PDF file: pages of paper.
bool isPaper(const QPaintDevice* device)
{
    // A null device gives false, which the constructor relies on, as it passes the painter's
    // device unchecked.
    return dynamic_cast<const QPagedPaintDevice*>(device) != nullptr;
}

// Keeps points far outside the plot within coordinates the painter can handle, for example when
// the axis shows a tiny part of the data range.
double clampPixel(double v)
{
    return std::clamp(v, -ChartLayout::kFarPixel, ChartLayout::kFarPixel);
}

// Values from min to max in steps of spacing (a usable step when spacing is not).
std::vector<double> axisSteps(double min, double max, double spacing)
{
    const double span = max - min;
    // The negated test also catches a NaN spacing. With a span of 1000, a spacing of 1 would need
    // 1000 steps and is replaced; a spacing of 10 needs 100 and is kept.
    if (!(spacing > 0.0) || !std::isfinite(spacing) || span / spacing > kMaxAxisSteps)
        spacing = ChartLayout::niceStep(span, 10);
    std::vector<double> steps;
    for (int i = 0; i <= kMaxAxisSteps; ++i) {
        // Multiplying from min each time keeps rounding errors from adding up along the axis.
        double v = min + i * spacing;
        // The tolerance keeps the last step when rounding puts it just past max: from 0 to 0.3 by
        // 0.1, the step 3 * 0.1 comes out slightly above 0.3 and would otherwise be lost.
        if (v > max + spacing * 1e-9)
            break;
        // A sum such as -0.3 + 3 * 0.1 leaves a tiny remainder instead of zero, so values this
        // close to zero become exactly zero.
        if (std::abs(v) < spacing * 1e-9)
            v = 0.0;
        steps.push_back(v);
    }
    return steps;
}

// Draws with the painter's current pen and brush, centred on p and 6 pixels across. Shapes outside
// 2 to 5 draw nothing.
void drawSymbol(QPainter& painter, const QPointF& p, long shape)
{
    constexpr double r = 3.0;
    switch (shape) {
    case 2:
        painter.drawEllipse(p, r, r);
        break;
    case 3:
        painter.drawRect(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r));
        break;
    case 4:
        painter.drawPolygon(QPolygonF({{p.x(), p.y() - r}, {p.x() + r, p.y() + r}, {p.x() - r, p.y() + r}}));
        break;
    case 5:
        painter.drawPolygon(
            QPolygonF({{p.x(), p.y() - r}, {p.x() + r, p.y()}, {p.x(), p.y() + r}, {p.x() - r, p.y()}}));
        break;
    default:
        break;
    }
}

// The resolution at which the chart's point sizes become chart pixels: the screen's, as the layout's
// font metrics use it.
double chartFontDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::round(screen->logicalDotsPerInchY()) : 96.0;
}

} // namespace

ChartRenderer::ChartRenderer(const ChartModel& model, QPainter& painter)
    : m_model(model)
    , m_painter(painter)
    , m_layout(model)
{
    const QPaintDevice* device = painter.device();
    const int deviceDpi = device ? device->logicalDpiY() : 0;
    // Example: 96 dpi for the chart and 1200 for the printer give 0.08, so a 10 point font is set
    // at 0.8 points and the painter's transform enlarges it again. Without a usable device
    // resolution the scale keeps its initial value.
    if (deviceDpi > 0)
        m_fontScale = chartFontDpi() / deviceDpi;
    m_bPaper = isPaper(device);
}

// Curves, their legend samples and markers on paper: in a colour that can be read there.
QPen ChartRenderer::linePen(const ChartLineStyleNode& line, const QColor& background) const
{
    // Only the colour changes on paper; width and dashes stay. Grid and axis lines take penOf
    // directly and so keep their model colour.
    QPen pen = penOf(line);
    if (m_bPaper)
        pen.setColor(legibleOnPaper(pen.color(), background));
    return pen;
}

// Text is laid out in chart pixels; on a device of another resolution (a printer) the painter's
// transform already scales chart pixels, so the point size must not be scaled again.
QFont ChartRenderer::fontOf(const ChartFontNode& node) const
{
    // Only for drawing. Measuring uses node.toFont(), because widths and heights are needed in
    // chart pixels.
    QFont font = node.toFont();
    if (m_fontScale != 1.0)
        font.setPointSizeF(font.pointSizeF() * m_fontScale);
    return font;
}

// Without a colour of its own, an element takes the chart's colour directly, not that of the
// element around it: the plot does not inherit from the chart area.
QColor ChartRenderer::backgroundOf(const ChartColorsNode& colors) const
{
    return controls::colorFromRgbRef(colors.ownBackground ? colors.background : m_model.colors.background);
}

// Falls back to the chart's foreground in the same way as backgroundOf.
QColor ChartRenderer::foregroundOf(const ChartColorsNode& colors) const
{
    return controls::colorFromRgbRef(colors.ownForeground ? colors.foreground : m_model.colors.foreground);
}

// Later passes cover earlier ones, so the order matters: the grid lies under the curves, the axes
// are drawn over curve ends at the plot edge, and labels come last on top of everything. The outer
// save and restore hand the painter back with the caller's state.
void ChartRenderer::paint()
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    paintBackgrounds();
    paintGrids();
    paintSeries();
    paintAxes();
    paintValueAxisTitles();
    paintMarkers();
    paintTitles();
    paintLegend();
    paintLabels();
    m_painter.restore();
}

void ChartRenderer::paintBackgrounds()
{
    const QRect chart(QPoint(0, 0), m_model.size);
    m_painter.fillRect(chart, controls::colorFromRgbRef(m_model.colors.background));

    const ChartAreaNode& area = m_model.area;
    // The four location values are left, top, width and height.
    const QRect areaRect(int(area.location[0].value), int(area.location[1].value),
                         int(area.location[2].value), int(area.location[3].value));
    m_painter.fillRect(areaRect, backgroundOf(area.colors));
    if (!area.colors.image.isNull())
        m_painter.drawImage(areaRect, area.colors.image);
    if (area.border.type != 0 && area.border.width > 0) {
        QPen pen(foregroundOf(area.colors), double(area.border.width));
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its rectangle, so moving the rectangle in by half the width keeps
        // the border inside the area: a width of 4 moves each side in by 2.
        const double half = area.border.width / 2.0;
        m_painter.drawRect(QRectF(areaRect).adjusted(half, half, -half, -half));
    }

    // The plot is filled after the area's border and so covers any part of it that reaches into
    // the plot.
    const QRect plot = m_layout.plotRect();
    m_painter.fillRect(plot, backgroundOf(area.plot.colors));
    if (!area.plot.colors.image.isNull())
        m_painter.drawImage(plot, area.plot.colors.image);
}

void ChartRenderer::paintGrids()
{
    m_painter.save();
    m_painter.setClipRect(m_layout.plotRect());
    for (const ChartAxisNode& axis : m_model.area.axes) {
        if (axis.gridLine.pattern == 0 || !ChartLayout::axisShown(m_model, axis))
            continue;
        m_painter.setPen(penOf(axis.gridLine));
        // Y2 reads the scale of group 1, Y that of group 0. For X the group is not used.
        const int group = axis.kind == Kind::Y2 ? 1 : 0;
        const ChartLayout::Scale& scale = axis.kind == Kind::X ? m_layout.xScale() : m_layout.yScale(group);
        for (double v : axisSteps(scale.min, scale.max, axis.gridSpacing.value)) {
            if (axis.kind == Kind::X) {
                const double px = m_layout.toPixelX(v);
                m_painter.drawLine(QPointF(px, m_layout.top()), QPointF(px, m_layout.bottom()));
            } else {
                const double py = m_layout.toPixelY(v, group);
                m_painter.drawLine(QPointF(m_layout.left(), py), QPointF(m_layout.right(), py));
            }
        }
    }
    m_painter.restore();
}

void ChartRenderer::paintSeries()
{
    m_painter.save();
    // Curve points may lie far outside the plot; the clip cuts the lines at its edge.
    m_painter.setClipRect(m_layout.plotRect());
    paintGroup(0);
    paintGroup(1);
    m_painter.restore();
}

// Draws each series of one group as polylines broken at missing values, then its symbols on top.
// The x pixels are computed once and shared by the series, so each y list must hold at least as
// many values as data.x.
void ChartRenderer::paintGroup(int group)
{
    const ChartGroupNode& node = m_model.groups[size_t(group)];
    const ChartDataNode& data = node.data;
    const size_t count = data.x.size();
    std::vector<double> px(count);
    for (size_t p = 0; p < count; ++p)
        px[p] = clampPixel(m_layout.toPixelX(data.x[p]));

    const QColor plotBackground = backgroundOf(m_model.area.plot.colors);
    QPolygonF run;
    run.reserve(qsizetype(count));
    for (long s = 0; s < data.seriesCount(); ++s) {
        // Stands in for a series that has no entry in the style list. It has to outlive the
        // pointer below, which may refer to it.
        const ChartStyleNode fallback = defaultSeriesStyle(size_t(s));
        const ChartStyleNode* style = size_t(s) < node.styles.size() ? &node.styles[size_t(s)] : &fallback;
        const QPen pen = linePen(style->line, plotBackground);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        const std::vector<double>& ys = data.y[size_t(s)];
        // Ends the current run. A single point between two gaps makes no line, so it is drawn as a
        // point; an invisible pen draws nothing, but the run is still emptied for the next one.
        auto flush = [&] {
            if (run.size() > 1 && pen.style() != Qt::NoPen)
                m_painter.drawPolyline(run);
            else if (run.size() == 1 && pen.style() != Qt::NoPen)
                m_painter.drawPoint(run.front());
            run.clear();
        };
        for (size_t p = 0; p < count; ++p) {
            // A gap in either coordinate splits the curve: y values 1, 2, gap, 4 give one line of
            // two points and one lone point.
            if (!isChartValue(ys[p]) || !isChartValue(data.x[p])) {
                flush();
                continue;
            }
            run.append(QPointF(px[p], clampPixel(m_layout.toPixelY(ys[p], group))));
        }
        // The last run has no gap after it to end it.
        flush();
        if (style->symbol.shape >= 2) {
            // A solid pen of width 1 keeps the curve's dashes and width out of the symbols, and
            // lets a series without a line still show them, in the same colour as the line would
            // have.
            m_painter.setPen(QPen(pen.color(), 1.0));
            for (size_t p = 0; p < count; ++p)
                if (isChartValue(ys[p]) && isChartValue(data.x[p]))
                    drawSymbol(m_painter, QPointF(px[p], m_layout.toPixelY(ys[p], group)),
                               style->symbol.shape);
        }
    }
}

void ChartRenderer::paintAxes()
{
    for (const ChartAxisNode& axis : m_model.area.axes)
        if (ChartLayout::axisShown(m_model, axis))
            paintAxis(axis);
}

// Draws the axis line, then ticks, then annotations, and for X also the title; value axis titles
// have a pass of their own.
void ChartRenderer::paintAxis(const ChartAxisNode& axis)
{
    const QFont font = fontOf(axis.font);
    // Unscaled on purpose, so that the widths below are in chart pixels on a printer too.
    const QFontMetrics metrics(axis.font.toFont());
    const QColor textColor = foregroundOf(m_model.area.colors);
    const int group = axis.kind == Kind::Y2 ? 1 : 0;
    const ChartLayout::Scale& scale = axis.kind == Kind::X ? m_layout.xScale() : m_layout.yScale(group);
    const int l = m_layout.left(), t = m_layout.top(), r = m_layout.right(), b = m_layout.bottom();
    constexpr int tick = ChartLayout::kTick;

    m_painter.setFont(font);
    QPen linePen = penOf(axis.axisLine);
    // An axis that is shown keeps a visible line even when its pattern is 0.
    if (linePen.style() == Qt::NoPen)
        linePen.setStyle(Qt::SolidLine);
    if (!axis.axisLine.ownColor)
        linePen.setColor(textColor);
    m_painter.setPen(linePen);
    if (axis.kind == Kind::X)
        m_painter.drawLine(l, b, r, b);
    else if (axis.kind == Kind::Y)
        m_painter.drawLine(l, t, l, b);
    else
        m_painter.drawLine(r, t, r, b);

    for (double v : axisSteps(scale.min, scale.max, axis.tickSpacing.value)) {
        if (axis.kind == Kind::X) {
            const double px = m_layout.toPixelX(v);
            m_painter.drawLine(QPointF(px, b), QPointF(px, b + tick));
        } else {
            const double py = m_layout.toPixelY(v, group);
            // Ticks point away from the plot: left from the Y line, right from the Y2 line.
            const double x0 = axis.kind == Kind::Y ? l : r;
            m_painter.drawLine(QPointF(x0, py), QPointF(axis.kind == Kind::Y ? x0 - tick : x0 + tick, py));
        }
    }

    m_painter.setPen(textColor);
    // Limits the decimals to 0 to 12, whatever the model holds.
    const int decimals = int(std::clamp(axis.precision.value, 0L, 12L));
    // Starts far to the left so that the first annotation is not held back.
    double lastEdge = -ChartLayout::kFarPixel;
    for (double v : axisSteps(scale.min, scale.max, axis.labelSpacing.value)) {
        const QString text = QString::number(v, 'f', decimals);
        const int w = metrics.horizontalAdvance(text);
        if (axis.kind == Kind::X) {
            const double px = m_layout.toPixelX(v);
            // Example: an annotation 30 wide at 100 ends at 115. The next of that width needs its
            // left edge at 119 or more, so at 130 it is skipped and at 140 it is drawn.
            if (px - w / 2.0 < lastEdge + 4)
                continue; // would overlap the previous annotation
            lastEdge = px + w / 2.0;
            m_painter.drawText(QPointF(px - w / 2.0, b + tick + metrics.ascent() + 1), text);
        } else {
            const double py = m_layout.toPixelY(v, group);
            // Y annotations end 2 pixels before the tick and so line up on the right; Y2
            // annotations start 2 pixels after it.
            const double x = axis.kind == Kind::Y ? l - tick - 2 - w : r + tick + 2;
            m_painter.drawText(QPointF(x, py + metrics.ascent() / 2.0 - 1), text);
        }
    }

    if (axis.kind == Kind::X && !axis.title.text.isEmpty()) {
        const int w = metrics.horizontalAdvance(axis.title.text);
        // Right-aligned with the plot and one text line below the annotations. The y given to
        // drawText is the baseline, hence the added ascent.
        m_painter.drawText(QPointF(r - w, b + tick + metrics.height() + metrics.ascent() + 2),
                           axis.title.text);
    }
}

void ChartRenderer::paintValueAxisTitles()
{
    m_painter.setPen(foregroundOf(m_model.area.colors));
    for (const ChartLayout::AxisTitle& title : m_layout.valueAxisTitles(m_model)) {
        const ChartFontNode& font = m_model.axis(title.kind).font;
        m_painter.setFont(fontOf(font));
        // The layout gives a box for the title, while drawText wants a baseline, so the ascent is
        // added to the top.
        m_painter.drawText(
            QPointF(title.rect.left(), title.rect.top() + QFontMetrics(font.toFont()).ascent()), title.shown);
    }
}

void ChartRenderer::paintMarkers()
{
    m_painter.save();
    m_painter.setClipRect(m_layout.plotRect());
    for (size_t i = 0; i < m_model.area.markers.size(); ++i) {
        const ChartMarkerNode& marker = m_model.area.markers[i];
        // The marker's place in the list decides its direction: the first is a vertical line at an
        // x value, the others are horizontal lines at a y value on the scale of group 0.
        const bool vertical = i == 0;
        const double v = vertical ? marker.position.x : marker.position.y;
        if (!marker.shown || !isChartValue(v))
            continue;
        m_painter.setPen(linePen(marker.line, backgroundOf(m_model.area.plot.colors)));
        if (vertical) {
            const double px = clampPixel(m_layout.toPixelX(v));
            m_painter.drawLine(QPointF(px, m_layout.top()), QPointF(px, m_layout.bottom()));
        } else {
            const double py = clampPixel(m_layout.toPixelY(v, 0));
            m_painter.drawLine(QPointF(m_layout.left(), py), QPointF(m_layout.right(), py));
        }
    }
    m_painter.restore();
}

void ChartRenderer::paintTitles()
{
    const QSize size = m_model.size;
    if (!m_model.header.text.text.isEmpty()) {
        m_painter.setFont(fontOf(m_model.header.font));
        m_painter.setPen(foregroundOf(m_model.header.colors));
        const QRect rect(0, 2, size.width(), int(m_model.area.location[1].value));
        m_painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, m_model.header.text.text);
    }
    if (!m_model.footer.text.text.isEmpty()) {
        // The box grows upwards from the bottom of the chart area. With the area at top 20 and
        // height 200 the bottom is 218, and three lines of 15 pixels start at 173.
        const int lines = int(m_model.footer.text.text.count(QLatin1Char('\n'))) + 1;
        const int height = lines * QFontMetrics(m_model.footer.font.toFont()).height();
        m_painter.setFont(fontOf(m_model.footer.font));
        m_painter.setPen(foregroundOf(m_model.footer.colors));
        const int bottom = int(m_model.area.location[1].value + m_model.area.location[3].value) - 2;
        // The box is half the chart wide, but TextDontClip lets a longer line run past it.
        m_painter.drawText(QRect(4, bottom - height, size.width() / 2, height),
                           Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip, m_model.footer.text.text);
    }
}

void ChartRenderer::paintLegend()
{
    const std::vector<ChartLayout::LegendItem> items = ChartLayout::placedLegendItems(m_model);
    if (items.empty())
        return;
    // Legend text is both measured and drawn in the X axis's font.
    const QFontMetrics metrics(m_model.axis(Kind::X).font.toFont());
    m_painter.fillRect(ChartLayout::legendRect(m_model).adjusted(-2, 0, 2, 0),
                       backgroundOf(m_model.legend.colors));
    m_painter.setFont(fontOf(m_model.axis(Kind::X).font));
    for (const ChartLayout::LegendItem& item : items) {
        const int middle = item.rect.center().y();
        // The sample is checked against the legend's background, the curve against the plot's, so
        // on paper the two can differ in shade.
        m_painter.setPen(linePen(item.line, backgroundOf(m_model.legend.colors)));
        m_painter.drawLine(item.rect.left() + 2, middle, item.rect.left() + ChartLayout::kLegendSample,
                           middle);
        m_painter.setPen(foregroundOf(m_model.legend.colors));
        m_painter.drawText(
            QPointF(item.rect.left() + ChartLayout::kLegendSample + 4, item.rect.top() + metrics.ascent()),
            item.text);
    }
}

void ChartRenderer::paintLabels()
{
    for (const ChartLabelNode& label : m_model.labels)
        if (label.shown && !label.text.text.isEmpty())
            paintLabel(label);
}

void ChartRenderer::paintLabel(const ChartLabelNode& label)
{
    // An empty rectangle from the layout means there is nothing to draw.
    const QRectF rect = m_layout.labelRect(label);
    if (rect.isEmpty())
        return;
    const int frame = label.border.type != 0 ? int(label.border.width) : 0;
    // Without a background of its own the label leaves the chart visible behind its text.
    if (label.colors.hasBackground)
        m_painter.fillRect(rect, controls::colorFromRgbRef(label.colors.background));
    if (frame > 0) {
        m_painter.setPen(QPen(controls::colorFromRgbRef(label.colors.foreground), double(frame)));
        m_painter.setBrush(Qt::NoBrush);
        // Moved in by half the frame width so that the frame stays within the label's rectangle.
        m_painter.drawRect(rect.adjusted(frame / 2.0, frame / 2.0, -frame / 2.0, -frame / 2.0));
    }
    m_painter.setFont(fontOf(label.font));
    m_painter.setPen(controls::colorFromRgbRef(label.colors.foreground));
    // Keeps the text clear of the frame: a frame of 1 leaves 3 pixels at the sides and 2 above and
    // below.
    m_painter.drawText(rect.adjusted(frame + 2, frame + 1, -frame - 2, -frame - 1), Qt::AlignCenter,
                       label.text.text);
}
