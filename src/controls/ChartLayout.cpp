/*
 * Works out the chart values that no caller has set, then converts between data coordinates and
 * chart pixels. The work has two stages: resolve writes the size, data bounds, axis scales and
 * insets into the model, and a ChartLayout built from that model copies the scales and plot edges.
 * Those copies do not follow later model changes, so build a new object after each resolve.
 * Legend, axis title and label rectangles rest on the same resolved values.
 */
#include "controls/ChartLayout.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

using Kind = ChartAxisNode::Kind;

// Running minimum and maximum. While any is false, low and high are placeholders, which tells "no
// data" apart from data that is really 0.
struct Bounds
{
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    void add(double v)
    {
        if (!isChartValue(v))
            return;
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    }
};

void storeBounds(ChartAxisNode& axis, const Bounds& bounds)
{
    axis.boundLow = bounds.low;
    axis.boundHigh = bounds.high;
    axis.hasBounds = bounds.any;
}

// Reads series[p] for each index of the shared x list, so every series must hold at least as many
// values as x.
void computeDataBounds(ChartModel& model)
{
    Bounds x;
    Bounds y[2];
    for (int g = 0; g < 2; ++g) {
        const ChartDataNode& data = model.groups[size_t(g)].data;
        for (size_t p = 0; p < data.x.size(); ++p) {
            bool anyValue = false;
            for (const std::vector<double>& series : data.y) {
                if (isChartValue(series[p])) {
                    y[g].add(series[p]);
                    anyValue = true;
                }
            }
            // An x counts only if some series has a value there: with x 1, 2, 3 and no y value at
            // 3, the x bounds are 1 to 2.
            if (anyValue)
                x.add(data.x[p]);
        }
    }
    storeBounds(model.axis(Kind::X), x);
    storeBounds(model.axis(Kind::Y), y[0]);
    storeBounds(model.axis(Kind::Y2), y[1]);
    model.boundsStale = false;
}

int decimalsFor(double spacing)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        return 0;
    // A spacing of 0.05 has log10 of about -1.3, floor -2, so 2 decimals; 20 gives -1, clamped to
    // 0. The 1e-9 keeps an exact power of ten from gaining a decimal when its logarithm lands just
    // under the integer.
    return std::clamp(int(-std::floor(std::log10(spacing) + 1e-9)), 0, 6);
}

// Computed values leave isSet false, so the next resolve works them out again. Data from 3 to 47
// has span 44 and step 5, which gives a scale of 0 to 50, ticks every 5 and 0 decimals.
void resolveAxis(ChartAxisNode& axis)
{
    if (!axis.dataMin.isSet)
        axis.dataMin.value = axis.hasBounds ? axis.boundLow : 0.0;
    if (!axis.dataMax.isSet)
        axis.dataMax.value = axis.hasBounds ? axis.boundHigh : 0.0;

    double low = axis.dataMin.value;
    double high = axis.dataMax.value;
    // Without data or set limits the axis shows 0 to 10, while dataMin and dataMax stay 0.
    if (!axis.hasBounds && !axis.dataMin.isSet && !axis.dataMax.isSet) {
        low = 0.0;
        high = 10.0;
    }
    // A single value has no span to divide, so it is widened by a tenth: 50 becomes 45 to 55, and
    // 0 becomes -1 to 1.
    if (!(high > low)) {
        const double pad = std::abs(low) > 0.0 ? std::abs(low) * 0.1 : 1.0;
        low -= pad;
        high += pad;
    }
    const double step = ChartLayout::niceStep(high - low, 10);
    if (!axis.min.isSet)
        axis.min.value = std::floor(low / step) * step;
    if (!axis.max.isSet)
        axis.max.value = std::ceil(high / step) * step;
    // A caller's min can lie above the data. With data 3 to 47 and min set to 100, the rounded max
    // of 50 is replaced by 105.
    if (!axis.max.isSet && !(axis.max.value > axis.min.value))
        axis.max.value = axis.min.value + step;

    // Uses the final scale ends, which a caller may have set far from the data. Label and grid
    // spacing then follow the tick spacing, and the precision follows the label spacing, so this
    // order matters.
    const double span = axis.max.value - axis.min.value;
    if (!axis.tickSpacing.isSet)
        axis.tickSpacing.value = ChartLayout::niceStep(span, 10);
    if (!axis.labelSpacing.isSet)
        axis.labelSpacing.value = axis.tickSpacing.value;
    if (!axis.gridSpacing.isSet)
        axis.gridSpacing.value = axis.tickSpacing.value;
    if (!axis.precision.isSet)
        axis.precision.value = decimalsFor(axis.labelSpacing.value);
}

// The height of a text's lines as they are drawn (a font's line spacing can exceed its height).
int drawnHeight(const QFontMetrics& metrics, const QString& text, int width)
{
    constexpr int kUnbounded = 1 << 20;
    return metrics.boundingRect(QRect(0, 0, width, kUnbounded), Qt::AlignHCenter | Qt::AlignTop, text)
        .height();
}

// A trailing line break counts as one more line.
int textLines(const QString& text)
{
    return text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
}

void resolveGeometry(ChartModel& model)
{
    const QFontMetrics axisFont(model.axis(Kind::Y).font.toFont());
    const QFontMetrics headerFont(model.header.font.toFont());
    const QFontMetrics footerFont(model.footer.font.toFont());
    const int headerHeight = model.header.text.text.isEmpty()
                                 ? 0
                                 : drawnHeight(headerFont, model.header.text.text, model.size.width()) + 4;

    // The location comes first because the legend rows below wrap at its width. An unset width or
    // height takes what the offset leaves: a left of 20 in a 640 pixel chart gives 620.
    std::array<ChartLong, 4>& location = model.area.location;
    if (!location[0].isSet)
        location[0].value = 0;
    if (!location[1].isSet)
        location[1].value = headerHeight;
    if (!location[2].isSet)
        location[2].value = model.size.width() - location[0].value;
    if (!location[3].isSet)
        location[3].value = model.size.height() - location[1].value;

    // The sample text stands for a wide annotation. The same room is kept on the right even while
    // the second value axis is hidden.
    const int annotationWidth = axisFont.horizontalAdvance(QStringLiteral("-00000.00")) + 10;
    // Only the height of the rows is needed here, so they are laid out from 0.
    const int legendRows = ChartLayout::legendHeight(ChartLayout::legendItems(model, 0));
    // One footer row is reserved even without text, so adding a one-line footer does not move the
    // plot.
    const int footerRows = std::max(1, textLines(model.footer.text.text));
    ChartPlotAreaNode& plot = model.area.plot;
    if (!plot.top.isSet)
        plot.top.value = axisFont.height() + 8 + legendRows;
    if (!plot.bottom.isSet)
        plot.bottom.value = axisFont.height() + 8 + footerRows * footerFont.height() + 4;
    if (!plot.left.isSet)
        plot.left.value = annotationWidth;
    if (!plot.right.isSet)
        plot.right.value = annotationWidth;
}

} // namespace

void ChartLayout::resolve(ChartModel& model)
{
    // The size must be current before resolveGeometry derives widths and heights from it. Without
    // an observer the model keeps its last size.
    if (model.observer)
        model.size = model.observer->chartModelSize();
    // Scanning the data is skipped while the cached bounds hold; axes and geometry are resolved on
    // each call.
    if (model.boundsStale)
        computeDataBounds(model);
    for (ChartAxisNode& axis : model.area.axes)
        resolveAxis(axis);
    resolveGeometry(model);
}

// The area's left and width must already be resolved. Both groups continue the same rows, and
// texts beyond a group's series count are left out.
std::vector<ChartLayout::LegendItem> ChartLayout::legendItems(const ChartModel& model, int top)
{
    std::vector<LegendItem> items;
    const int left = int(model.area.location[0].value) + 4;
    const int right = int(model.area.location[0].value + model.area.location[2].value) - 4;
    const QFontMetrics metrics(model.axis(Kind::X).font.toFont());
    const int height = metrics.height();
    int x = left;
    int y = top;
    for (const ChartGroupNode& group : model.groups) {
        for (size_t s = 0; s < group.texts.size() && long(s) < group.data.seriesCount(); ++s) {
            const QString& text = group.texts[s].text;
            if (text.isEmpty())
                continue;
            const int width = kLegendSample + 4 + metrics.horizontalAdvance(text) + 4;
            // The first test keeps an item wider than the whole area on its row instead of leaving
            // an empty row above it.
            if (x > left && x + width > right) { // the next row
                x = left;
                y += height;
            }
            // The model is const here, so the style list cannot grow as ChartGroupNode::style
            // does; a series past its end gets the default look.
            const ChartStyleNode style = s < group.styles.size() ? group.styles[s] : defaultSeriesStyle(s);
            items.push_back({text, style.line, QRect(x, y, width, height)});
            x += width + 8;
        }
    }
    return items;
}

std::vector<ChartLayout::LegendItem> ChartLayout::placedLegendItems(const ChartModel& model)
{
    return legendItems(model, int(model.area.location[1].value) + 2);
}

QRect ChartLayout::legendRect(const ChartModel& model)
{
    QRect box;
    for (const LegendItem& item : placedLegendItems(model))
        box |= item.rect;
    return box;
}

// QRect::bottom() is the last pixel inside, hence the + 1. Two rows of 14 pixels give 28, plus 4
// spare pixels makes 32.
int ChartLayout::legendHeight(const std::vector<LegendItem>& items)
{
    if (items.empty())
        return 0;
    int top = items.front().rect.top();
    int bottom = top;
    for (const LegendItem& item : items) {
        top = std::min(top, item.rect.top());
        bottom = std::max(bottom, item.rect.bottom() + 1);
    }
    return bottom - top + 4;
}

// Rounds the raw step up to 1, 2, 2.5, 5 or 10 times a power of ten. For a span of 130 in 10
// divisions, raw is 13, magnitude 10 and fraction 1.3, so the step is 20. A zero, negative or
// non-finite span gives 1.
double ChartLayout::niceStep(double span, int divisions)
{
    if (!(span > 0.0) || !std::isfinite(span) || divisions < 1)
        return 1.0;
    const double raw = span / divisions;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction <= 1.0   ? 1.0
                        : fraction <= 2.0 ? 2.0
                        : fraction <= 2.5 ? 2.5
                        : fraction <= 5.0 ? 5.0
                                          : 10.0;
    return nice * magnitude;
}

// The pixel mapping divides by the span, so equal or reversed ends are replaced: min 5 and max 5
// become 5 to 6. The model's own values stay as they are.
ChartLayout::Scale ChartLayout::scaleOf(const ChartAxisNode& axis)
{
    Scale scale{axis.min.value, axis.max.value};
    if (!std::isfinite(scale.min) || std::abs(scale.min) >= kChartNoValue)
        scale.min = 0.0;
    if (!std::isfinite(scale.max) || std::abs(scale.max) >= kChartNoValue || !(scale.max > scale.min))
        scale.max = scale.min + 1.0;
    return scale;
}

ChartLayout::ChartLayout(const ChartModel& model)
    : m_x(scaleOf(model.axis(Kind::X)))
    , m_y(scaleOf(model.axis(Kind::Y)))
    , m_y2(scaleOf(model.axis(Kind::Y2)))
{
    const ChartAreaNode& area = model.area;
    const long border = area.border.width;
    m_left = int(area.location[0].value + area.plot.left.value);
    m_top = int(area.location[1].value + area.plot.top.value);
    m_right = int(area.location[0].value + area.location[2].value - area.plot.right.value - border);
    m_bottom = int(area.location[1].value + area.location[3].value - area.plot.bottom.value - border);
    // At least one pixel each way, because toDataX and toDataY divide by the plot's width and
    // height.
    m_right = std::max(m_right, m_left + 1);
    m_bottom = std::max(m_bottom, m_top + 1);
}

// Both edges count as inside, since the scale ends lie exactly on them.
bool ChartLayout::inPlot(double px, double py) const
{
    return px >= m_left && px <= m_right && py >= m_top && py <= m_bottom;
}

// Values outside the scale map outside the plot, without clamping. With a scale of 0 to 50 on
// pixels 60 to 560, x 10 lands on 160.
double ChartLayout::toPixelX(double x) const
{
    return m_left + (x - m_x.min) / m_x.span() * (m_right - m_left);
}

// Pixels grow downwards, so the value is measured up from the bottom: on a scale of 0 to 50
// between top 20 and bottom 420, y 10 lands on 340.
double ChartLayout::toPixelY(double y, int group) const
{
    const Scale& s = yScale(group);
    return m_bottom - (y - s.min) / s.span() * (m_bottom - m_top);
}

double ChartLayout::toDataX(double px) const
{
    return m_x.min + (px - m_left) / double(m_right - m_left) * m_x.span();
}

// Inverse of toPixelY for the same group; passing the other group reads the pixel on the wrong
// scale.
double ChartLayout::toDataY(double py, int group) const
{
    const Scale& s = yScale(group);
    return s.min + (m_bottom - py) / double(m_bottom - m_top) * s.span();
}

bool ChartLayout::axisShown(const ChartModel& model, const ChartAxisNode& axis)
{
    if (axis.kind != Kind::Y2)
        return true;
    // Tests isSet, not the values, because resolve also fills the ends of an axis nobody has
    // configured.
    return model.groups[1].data.seriesCount() > 0 || axis.min.isSet || axis.max.isSet;
}

namespace {

// The room each of two titles gets when both whole do not fit: a title shorter than half keeps its
// width, the other takes the rest.
std::pair<int, int> shareRoom(int first, int second, int room)
{
    if (first + second <= room)
        return {first, second};
    // With room 300, widths 100 and 260 become 100 and 200, while 200 and 200 become 150 each.
    const int half = room / 2;
    if (first <= half)
        return {first, room - first};
    if (second <= half)
        return {room - second, second};
    return {half, room - half};
}

} // namespace

std::vector<ChartLayout::AxisTitle> ChartLayout::valueAxisTitles(const ChartModel& model) const
{
    const ChartAxisNode& first = model.axis(Kind::Y);
    const ChartAxisNode& second = model.axis(Kind::Y2);
    const QFontMetrics firstFont(first.font.toFont());
    const QFontMetrics secondFont(second.font.toFont());
    const bool hasFirst = !first.title.text.isEmpty();
    const bool hasSecond = !second.title.text.isEmpty() && axisShown(model, second);
    const int start = m_left - kTick; // where the first title starts
    const int end = m_right + kTick;  // where the second ends
    const int firstWidth = hasFirst ? firstFont.horizontalAdvance(first.title.text) : 0;
    const int secondWidth = hasSecond ? secondFont.horizontalAdvance(second.title.text) : 0;

    // A title on its own may run to the far edge of the chart: the first to the right edge, the
    // second back to pixel 0.
    int firstRoom = std::max(0, model.size.width() - start);
    int secondRoom = std::max(0, end);
    if (hasFirst && hasSecond) {
        // Half the taller font's height is taken off before sharing, so the titles never touch.
        const int gap = std::max(firstFont.height(), secondFont.height()) / 2;
        std::tie(firstRoom, secondRoom) =
            shareRoom(firstWidth, secondWidth, std::max(0, std::min(end, model.size.width()) - start - gap));
    }
    std::vector<AxisTitle> titles;
    const auto place = [&](const ChartAxisNode& axis, const QFontMetrics& metrics, int width, int room) {
        const QString shown =
            width <= room ? axis.title.text : metrics.elidedText(axis.title.text, Qt::ElideRight, room);
        const int shownWidth = metrics.horizontalAdvance(shown);
        const int baseline = m_top - metrics.descent() - 4;
        // Uses the width of the shortened text, so the second title still ends exactly at the
        // right tick.
        const int left = axis.kind == Kind::Y ? start : end - shownWidth;
        titles.push_back({axis.kind, axis.title.text, shown,
                          QRect(left, baseline - metrics.ascent(), shownWidth, metrics.height())});
    };
    if (hasFirst)
        place(first, firstFont, firstWidth, firstRoom);
    if (hasSecond)
        place(second, secondFont, secondWidth, secondRoom);
    return titles;
}

QRectF ChartLayout::labelRect(const ChartLabelNode& label) const
{
    QPointF anchor(label.pixel.x, label.pixel.y);
    // A data position goes through the scales of its group, where index 2 means "y2" and anything
    // else "y"; otherwise the pixel position is used directly.
    if (label.attach != 0) {
        if (!isChartValue(label.data.x) || !isChartValue(label.data.y))
            return {};
        const int group = label.data.index == 2 ? 1 : 0;
        anchor = QPointF(std::clamp(toPixelX(label.data.x), -kFarPixel, kFarPixel),
                         std::clamp(toPixelY(label.data.y, group), -kFarPixel, kFarPixel));
    }
    const QFontMetrics metrics(label.font.toFont());
    const int frame = label.border.type != 0 ? int(label.border.width) : 0;
    const QSize textSize = metrics.size(0, label.text.text);
    const QSizeF size(textSize.width() + 4 + 2 * frame, textSize.height() + 2 + 2 * frame);

    // The tests below know only the four side bits, so 16 and 32 are first rewritten as south-east
    // and north-east.
    long side = label.anchor;
    if (side == 16)
        side = 1 | 8;
    else if (side == 32)
        side = 1 | 4;
    const double offset = double(label.offset);
    // Starts centred, and each side bit moves one direction only. Anchor 1 with offset 5 at x 100
    // puts the left edge at 105 and stays centred vertically; anchor 0 ignores the offset.
    double left = anchor.x() - size.width() / 2.0;
    double top = anchor.y() - size.height() / 2.0;
    if (side & 1)
        left = anchor.x() + offset;
    else if (side & 2)
        left = anchor.x() - offset - size.width();
    if (side & 4)
        top = anchor.y() - offset - size.height();
    else if (side & 8)
        top = anchor.y() + offset;
    return QRectF(QPointF(std::round(left), std::round(top)), size);
}
