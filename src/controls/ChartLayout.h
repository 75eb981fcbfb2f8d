#pragma once

#include "controls/ChartModel.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

// Scales and geometry of a chart: the values the chart chooses itself (data
// bounds, scale ends, spacings, area location and plot insets) and the mapping
// between chart pixels and data coordinates.
class ChartLayout
{
public:
    struct Scale
    {
        double min = 0.0;
        double max = 1.0;
        double span() const { return max - min; }
    };

    // Fills every value of the model that no caller has set.
    static void resolve(ChartModel& model);

    // The model must be resolved.
    explicit ChartLayout(const ChartModel& model);

    // Plot rectangle: left, top, right and bottom are the pixels on which the
    // scale ends lie, as a caller computes them from location, insets and border.
    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }
    QRect plotRect() const { return QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)); }
    bool inPlot(double px, double py) const;

    const Scale& xScale() const { return m_x; }
    const Scale& yScale(int group) const { return group == 0 ? m_y : m_y2; }

    double toPixelX(double x) const;
    double toPixelY(double y, int group) const;
    double toDataX(double px) const;
    double toDataY(double py, int group) const;

    // Nice step for a range shown in about `divisions` steps.
    static double niceStep(double span, int divisions);

    // One series of the legend and where it is drawn: its line sample and text side by side.
    struct LegendItem
    {
        QString text;
        ChartLineStyleNode line;
        QRect rect; // chart pixels
    };
    // The legend lies above the plot, out of the curves' way: its items in rows across the chart area,
    // starting at `top`, in the axis font. Empty when no series has a legend text.
    static std::vector<LegendItem> legendItems(const ChartModel& model, int top);
    // The height of those rows (0 without a legend).
    static int legendHeight(const std::vector<LegendItem>& items);
    // The legend's items as drawn, below the chart area's top, and the rectangle they fill (empty
    // without a legend).
    static std::vector<LegendItem> placedLegendItems(const ChartModel& model);
    static QRect legendRect(const ChartModel& model);

    // Where a label is drawn, in chart pixels: empty for a label tied to a point without a value.
    QRectF labelRect(const ChartLabelNode& label) const;

    // The title of a value axis above the plot: its text, what of it is drawn and where (chart pixels).
    struct AxisTitle
    {
        ChartAxisNode::Kind kind;
        QString text;
        QString shown; // the text, or its start with an ellipsis where the whole would not stand apart
        QRect rect;
        bool elided() const { return shown != text; }
    };
    // The first value axis's title starts at the plot's left, the second's ends at its right; where
    // both whole would run into each other (or one off the chart) they share the room, shortened.
    std::vector<AxisTitle> valueAxisTitles(const ChartModel& model) const;
    // The second value axis shows only with series or a scale of its own.
    static bool axisShown(const ChartModel& model, const ChartAxisNode& axis);
    static constexpr int kTick = 4;          // pixels of an axis tick outside the plot
    static constexpr int kLegendSample = 20; // pixels of line before each text
    static constexpr double kFarPixel = 1e6; // keeps huge data values inside what the painter handles

private:
    static Scale scaleOf(const ChartAxisNode& axis);
    int m_left = 0;
    int m_top = 0;
    int m_right = 1;
    int m_bottom = 1;
    Scale m_x;
    Scale m_y;
    Scale m_y2;
};
