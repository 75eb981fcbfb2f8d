/*
 * Sets the chart's starting look and passes changes on to its observer. Changes go through changed
 * or dataChanged, which stay silent while the model or either group is batched. Series styles and
 * texts are created on first access, and axes and markers are found by name.
 */
#include "controls/ChartModel.h"

namespace {

// Default line colours of the series, in COLORREF: lime, yellow, red, aqua, fuchsia, white.
constexpr long kSeriesColors[] = {0x00FF00, 0x00FFFF, 0x0000FF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};

void initAxis(ChartAxisNode& axis, ChartAxisNode::Kind kind, const QString& name)
{
    axis.kind = kind;
    axis.name = name;
    axis.axisLine.color = 0xFFFFFF;
    axis.axisLine.ownColor = false;
    axis.gridLine.color = 0x808080;
    axis.gridLine.pattern = kind == ChartAxisNode::Kind::Y2 ? 0 : 3;
}

void initMarker(ChartMarkerNode& marker, const QString& name)
{
    marker.name = name;
    marker.line.color = 0xFFFFFF;
}

} // namespace

// A size of zero or less falls back to 8 points, as setPointSizeF needs a positive size.
QFont ChartFontNode::toFont() const
{
    QFont font(name);
    font.setPointSizeF(size > 0.0 ? size : 8.0);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The six colours repeat, so index 6 is lime again like index 0.
ChartStyleNode defaultSeriesStyle(size_t index)
{
    ChartStyleNode style;
    style.line.color = kSeriesColors[index % std::size(kSeriesColors)];
    return style;
}

// Asking for series 3 of an empty list creates three styles. The series must be at least 1, and
// growing the deque at its end leaves earlier references valid.
ChartStyleNode& ChartGroupNode::style(long series)
{
    while (long(styles.size()) < series)
        styles.push_back(defaultSeriesStyle(styles.size()));
    return styles[size_t(series - 1)];
}

ChartTextNode& ChartGroupNode::text(long series)
{
    while (long(texts.size()) < series)
        texts.emplace_back();
    return texts[size_t(series - 1)];
}

ChartModel::ChartModel()
{
    colors.background = 0x000000;
    colors.foreground = 0xFFFFFF;
    area.colors.background = 0x000000;
    area.colors.foreground = 0xFFFFFF;
    // The area and the titles follow the chart's colours until they get their own.
    area.colors.ownBackground = false;
    area.colors.ownForeground = false;
    area.plot.colors.background = 0x000000;
    area.plot.colors.foreground = 0xFFFFFF;
    for (ChartTitleNode* title : {&header, &footer}) {
        title->colors.hasBackground = false;
        title->colors.foreground = 0xFFFFFF;
        title->colors.ownForeground = false;
        title->font.size = 10.0;
    }
    legend.colors.background = 0x202020;
    legend.colors.foreground = 0xFFFFFF;
    initAxis(area.axes[0], ChartAxisNode::Kind::X, QStringLiteral("x"));
    initAxis(area.axes[1], ChartAxisNode::Kind::Y, QStringLiteral("y"));
    initAxis(area.axes[2], ChartAxisNode::Kind::Y2, QStringLiteral("y2"));
    initMarker(area.markers[0], QStringLiteral("x"));
    initMarker(area.markers[1], QStringLiteral("y"));
}

bool ChartModel::isBatched() const
{
    return batch || groups[0].data.batch || groups[1].data.batch;
}

// A change made during a batch is not remembered here, so whoever ends the batch must call this
// again to get a repaint.
void ChartModel::changed()
{
    if (observer && !isBatched())
        observer->chartModelChanged();
}

void ChartModel::dataChanged()
{
    // Marked even during a batch, so the next resolve rescans the data.
    boundsStale = true;
    changed();
}

// Ignores case and returns null for an unknown name.
ChartAxisNode* ChartModel::axis(const QString& name)
{
    for (ChartAxisNode& a : area.axes)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

ChartMarkerNode* ChartModel::marker(const QString& name)
{
    for (ChartMarkerNode& m : area.markers)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}
