#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

// The data behind a CChart2D: every object of the chart's object model is one
// node here. Nodes live as long as the model and never move, so the object
// wrappers (ChartObjects.h) can refer to them while the model lives.

// A Y value (or a marker or label coordinate) of this size means "no value".
constexpr double kChartNoValue = 1e308;

// True for a value that can be drawn: finite and below the "no value" mark.
inline bool isChartValue(double v)
{
    return std::isfinite(v) && std::abs(v) < kChartNoValue;
}

// COLORREF (0x00BBGGRR) helpers.
inline long chartRgb(int red, int green, int blue)
{
    return long(red & 0xFF) | long(green & 0xFF) << 8 | long(blue & 0xFF) << 16;
}

// A scale value that is computed by the chart until a caller sets it.
struct ChartDouble
{
    double value = 0.0;
    bool isSet = false;
    void set(double v)
    {
        value = v;
        isSet = true;
    }
};

struct ChartLong
{
    long value = 0;
    bool isSet = false;
    void set(long v)
    {
        value = v;
        isSet = true;
    }
};

struct ChartTextNode
{
    QString text;
};

struct ChartFontNode
{
    QString name = QStringLiteral("Arial");
    double size = 8.0; // points
    bool bold = false;
    bool underline = false;
    QFont toFont() const;
};

// A colour that no caller has set may follow the chart's own (ownBackground and
// ownForeground false): the chart area's and the titles' do, so a chart recoloured
// for paper needs only its own colours changed.
struct ChartColorsNode
{
    long background = 0;
    bool hasBackground = true; // labels start without a background of their own
    long foreground = 0xFFFFFF;
    bool ownBackground = true;
    bool ownForeground = true;
    QString imageFile; // background picture, read when it is set
    QImage image;
};

// Line patterns: 0 none, 1 solid, 2 long dash, 3 dotted, 4 short dash,
// 5 long-short-long dash, 6 dash-dot.
struct ChartLineStyleNode
{
    long pattern = 1;
    long color = 0xFFFFFF;
    long width = 1;
    bool ownColor = true; // false: an axis line in the colour of the axis text until a caller sets one
};

// Symbol shapes: 1 none, 2 dot, 3 box, 4 triangle, 5 diamond; others none.
struct ChartSymbolNode
{
    long shape = 1;
};

struct ChartStyleNode
{
    ChartLineStyleNode line;
    ChartSymbolNode symbol;
};

// Style of a series that no caller has styled (index from 0).
ChartStyleNode defaultSeriesStyle(size_t index);

struct ChartBorderNode
{
    long width = 0;
    long type = 0; // 0 none, any other value a plain frame
};

struct ChartCoordNode
{
    double x = 0.0;
    double y = 0.0;
    long index = 1; // chart group whose axes hold the coordinates (1: "y", 2: "y2")
};

struct ChartPixelNode
{
    long x = 0;
    long y = 0;
};

struct ChartAxisNode
{
    enum class Kind { X, Y, Y2 };
    Kind kind = Kind::X;
    QString name;
    ChartTextNode title;
    ChartDouble dataMin;      // 3
    ChartDouble dataMax;      // 4
    ChartDouble min;          // 5
    ChartDouble max;          // 6
    ChartDouble tickSpacing;  // 7
    ChartDouble labelSpacing; // 8
    ChartLong precision;      // 9: decimals of the annotation
    ChartDouble gridSpacing;
    ChartLineStyleNode gridLine;
    ChartLineStyleNode axisLine;
    ChartFontNode font;
    short styleProperty1 = 0;
    bool flag15 = false;
    long property21 = 0;
    long property22 = 0;
    // Bounds of the data drawn against this axis, kept by the chart.
    double boundLow = 0.0;
    double boundHigh = 0.0;
    bool hasBounds = false;
};

struct ChartDataNode
{
    // X is shared by the group's series; so is the point count.
    std::vector<double> x;
    std::vector<std::vector<double>> y;
    long property1 = 0;
    long property3 = 0;
    long property4 = 0;
    bool batch = false;
    std::vector<long> seriesProperty17;
    std::vector<long> seriesProperty18;
    QString method10Text;

    long seriesCount() const { return long(y.size()); }
    long pointCount() const { return long(x.size()); }
};

struct ChartGroupNode
{
    ChartDataNode data;
    std::deque<ChartStyleNode> styles; // grows on demand, never shrinks
    std::deque<ChartTextNode> texts;
    long property2 = 0;
    ChartStyleNode& style(long series); // 1-based
    ChartTextNode& text(long series);   // 1-based
};

struct ChartMarkerNode
{
    QString name;
    bool shown = false;
    long property3 = 0;
    ChartCoordNode position{kChartNoValue, kChartNoValue, 1};
    ChartLineStyleNode line;
};

// Label anchors (side of the anchor point the label lies on): 0 centred on it,
// 1 east, 2 west, 4 north, 8 south (combinable), 16 south-east, 32 north-east.
struct ChartLabelNode
{
    QString name;
    ChartTextNode text;
    bool shown = true;
    long attach = 0; // 0 pixel position, 1 data position
    long anchor = 0;
    long offset = 0; // pixels between the anchor point and the label
    ChartPixelNode pixel;
    ChartCoordNode data;
    ChartFontNode font;
    ChartColorsNode colors;
    ChartBorderNode border;
};

struct ChartTitleNode
{
    ChartTextNode text;
    ChartColorsNode colors;
    ChartFontNode font;
};

struct ChartPlotAreaNode
{
    ChartLong top;    // 3
    ChartLong bottom; // 4
    ChartLong left;   // 5
    ChartLong right;  // 6
    ChartColorsNode colors;
};

struct ChartAreaNode
{
    ChartBorderNode border;
    std::array<ChartLong, 4> location; // left, top, width, height
    ChartColorsNode colors;
    ChartPlotAreaNode plot;
    std::array<ChartMarkerNode, 2> markers;
    std::array<ChartAxisNode, 3> axes;
};

// Called by the model when something visible changed.
class ChartModelObserver
{
public:
    virtual void chartModelChanged() = 0;
    virtual QSize chartModelSize() const = 0;

protected:
    ~ChartModelObserver() = default;
};

struct ChartModel
{
    ChartModel();

    ChartTitleNode header; // title 1
    ChartTitleNode footer; // title 2
    ChartTitleNode legend; // only its colours are used
    ChartColorsNode colors;
    ChartAreaNode area;
    std::array<ChartGroupNode, 2> groups;
    std::deque<ChartLabelNode> labels;
    bool batch = false;
    bool property13 = false;
    QSize size{640, 480}; // chart pixels; follows the observer's size
    ChartModelObserver* observer = nullptr;

    // Data bounds are cached; data changes mark them stale.
    bool boundsStale = true;

    bool isBatched() const;
    void changed(); // repaints unless a batch is open
    void dataChanged();
    ChartAxisNode* axis(const QString& name);
    ChartAxisNode& axis(ChartAxisNode::Kind kind) { return area.axes[size_t(kind)]; }
    const ChartAxisNode& axis(ChartAxisNode::Kind kind) const { return area.axes[size_t(kind)]; }
    ChartMarkerNode* marker(const QString& name);
};
