#pragma once

#include "controls/ChartModel.h"

#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>

// The chart's object model as small handles. Each handle refers to one node of
// the chart's model and keeps the model alive; copying a handle gives a second
// handle on the same object. A default-constructed handle refers to nothing:
// its setters do nothing and its getters give defaults. Indices of series,
// points and collection items count from 1.

using ChartModelPtr = std::shared_ptr<ChartModel>;

class ChartHandle
{
public:
    bool isNull() const { return !m_model; }
    void ReleaseDispatch() { m_model.reset(); }

protected:
    ChartHandle() = default;
    explicit ChartHandle(ChartModelPtr model)
        : m_model(std::move(model))
    {}
    void changed() const;
    void resolve() const; // computes the values the chart chooses itself
    ChartModelPtr m_model;
};

class CChartDoubleValue : public ChartHandle
{
public:
    CChartDoubleValue() = default;
    CChartDoubleValue(ChartModelPtr model, ChartDouble* slot)
        : ChartHandle(std::move(model))
        , m_slot(slot)
    {}
    double GetValue() const;
    void SetValue(double value);
    bool IsDefault() const; // true while the chart chooses the value

private:
    ChartDouble* m_slot = nullptr;
};

class CChartLongValue : public ChartHandle
{
public:
    CChartLongValue() = default;
    CChartLongValue(ChartModelPtr model, ChartLong* slot)
        : ChartHandle(std::move(model))
        , m_slot(slot)
    {}
    long GetValue() const;
    void SetValue(long value);

private:
    ChartLong* m_slot = nullptr;
};

class CChartText : public ChartHandle
{
public:
    CChartText() = default;
    CChartText(ChartModelPtr model, ChartTextNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    QString GetText() const;
    void SetText(const QString& text);

private:
    ChartTextNode* m_node = nullptr;
};

// The background picture of a colours object; the file is read when it is set.
class CChartImage : public ChartHandle
{
public:
    CChartImage() = default;
    CChartImage(ChartModelPtr model, ChartColorsNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    QString GetProperty2() const;
    // Returns false (and shows no picture) when the file cannot be read as a picture.
    bool SetProperty2(const QString& fileName);

private:
    ChartColorsNode* m_node = nullptr;
};

class CChartColors : public ChartHandle
{
public:
    CChartColors() = default;
    CChartColors(ChartModelPtr model, ChartColorsNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    long GetBackgroundColor() const;
    void SetBackgroundColor(long colorref);
    long GetForegroundColor() const;
    void SetForegroundColor(long colorref);
    CChartImage GetImage() const;

private:
    ChartColorsNode* m_node = nullptr;
};

// Property 1 the pattern (0 none, 1 solid, 2 long dash, 3 dotted, 4 short dash,
// 5 long-short-long, 6 dash-dot), property 3 the width in pixels.
class CChartLineStyle : public ChartHandle
{
public:
    CChartLineStyle() = default;
    CChartLineStyle(ChartModelPtr model, ChartLineStyleNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    long GetProperty1() const;
    void SetProperty1(long pattern);
    long GetColor() const;
    void SetColor(long colorref);
    long GetProperty3() const;
    void SetProperty3(long width);

private:
    ChartLineStyleNode* m_node = nullptr;
};

// Property 1 the shape: 1 none, 2 dot, 3 box, 4 triangle, 5 diamond.
class CChartSymbolStyle : public ChartHandle
{
public:
    CChartSymbolStyle() = default;
    CChartSymbolStyle(ChartModelPtr model, ChartSymbolNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    long GetProperty1() const;
    void SetProperty1(long shape);

private:
    ChartSymbolNode* m_node = nullptr;
};

class COleFontWrapper : public ChartHandle
{
public:
    COleFontWrapper() = default;
    COleFontWrapper(ChartModelPtr model, ChartFontNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    QString GetName() const;
    void SetName(const QString& name);
    double GetSize() const; // points
    void SetSize(double points);
    bool GetBold() const;
    void SetBold(bool bold);
    bool GetUnderline() const;
    void SetUnderline(bool underline);

private:
    ChartFontNode* m_node = nullptr;
};

// Property 1 the width in pixels, property 2 the type (0 none, otherwise a frame).
class CChartBorder : public ChartHandle
{
public:
    CChartBorder() = default;
    CChartBorder(ChartModelPtr model, ChartBorderNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    long GetProperty1() const;
    void SetProperty1(long width);
    long GetProperty2() const;
    void SetProperty2(long type);

private:
    ChartBorderNode* m_node = nullptr;
};

// A position in data coordinates. Writing it to a label attaches the label to it.
class CChartCoord : public ChartHandle
{
public:
    CChartCoord() = default;
    CChartCoord(ChartModelPtr model, ChartCoordNode* node, long* attach = nullptr)
        : ChartHandle(std::move(model))
        , m_node(node)
        , m_attach(attach)
    {}
    double GetX() const;
    void SetX(double x);
    double GetY() const;
    void SetY(double y);
    long GetIndex() const;
    void SetIndex(long index);

private:
    void attach();
    ChartCoordNode* m_node = nullptr;
    long* m_attach = nullptr;
};

// A position in chart pixels. Writing it to a label attaches the label to it.
class CChartPixelPoint : public ChartHandle
{
public:
    CChartPixelPoint() = default;
    CChartPixelPoint(ChartModelPtr model, ChartPixelNode* node, long* attach = nullptr)
        : ChartHandle(std::move(model))
        , m_node(node)
        , m_attach(attach)
    {}
    long GetX() const;
    void SetX(long x);
    long GetY() const;
    void SetY(long y);

private:
    void attach();
    ChartPixelNode* m_node = nullptr;
    long* m_attach = nullptr;
};

// Where the chart area lies in the chart, in chart pixels.
class CChartLocation : public ChartHandle
{
public:
    CChartLocation() = default;
    CChartLocation(ChartModelPtr model, ChartAreaNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartLongValue GetLeft() const;   // 1
    CChartLongValue GetTop() const;    // 2
    CChartLongValue GetWidth() const;  // 3
    CChartLongValue GetHeight() const; // 4

private:
    CChartLongValue value(int index) const;
    ChartAreaNode* m_node = nullptr;
};

// The plot area's insets inside the chart area, in pixels, and its colours.
class CChartPlotArea : public ChartHandle
{
public:
    CChartPlotArea() = default;
    CChartPlotArea(ChartModelPtr model, ChartPlotAreaNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartColors GetColors() const;    // 2
    CChartLongValue GetTop() const;    // 3
    CChartLongValue GetBottom() const; // 4
    CChartLongValue GetLeft() const;   // 5
    CChartLongValue GetRight() const;  // 6

private:
    ChartPlotAreaNode* m_node = nullptr;
};

class CChartAxisGrid : public ChartHandle
{
public:
    CChartAxisGrid() = default;
    CChartAxisGrid(ChartModelPtr model, ChartAxisNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartDoubleValue GetSpacing() const; // 2
    CChartLineStyle GetLine() const;      // 3

private:
    ChartAxisNode* m_node = nullptr;
};

class CChartAxisStyle : public ChartHandle
{
public:
    CChartAxisStyle() = default;
    CChartAxisStyle(ChartModelPtr model, ChartAxisNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    short GetProperty1() const;
    void SetProperty1(short value);
    CChartLineStyle GetLine() const; // 2

private:
    ChartAxisNode* m_node = nullptr;
};

class CChartAxis : public ChartHandle
{
public:
    CChartAxis() = default;
    CChartAxis(ChartModelPtr model, ChartAxisNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    QString GetName() const;
    CChartText GetTitle() const;           // 1
    CChartDoubleValue GetValue3() const;   // lowest value of the data on this axis
    CChartDoubleValue GetValue4() const;   // highest value of the data on this axis
    CChartDoubleValue GetMin() const;      // 5
    CChartDoubleValue GetMax() const;      // 6
    CChartDoubleValue GetValue7() const;   // tick spacing
    CChartDoubleValue GetValue8() const;   // annotation spacing
    CChartLongValue GetLongValue9() const; // annotation decimals
    CChartAxisGrid GetGrid() const;        // 12
    COleFontWrapper GetFont() const;       // 26
    CChartAxisStyle GetStyle() const;      // 32
    bool GetFlag15() const;
    void SetFlag15(bool flag);
    long GetProperty21() const;
    void SetProperty21(long value);
    long GetProperty22() const;
    void SetProperty22(long value);

private:
    ChartAxisNode* m_node = nullptr;
};

// Axes "x", "y", "y2" (items 1 to 3).
class CChartAxes : public ChartHandle
{
public:
    CChartAxes() = default;
    explicit CChartAxes(ChartModelPtr model)
        : ChartHandle(std::move(model))
    {}
    long GetCount() const;
    CChartAxis GetItem(const QString& name) const; // null when there is no such axis
    CChartAxis GetItem(long index) const;
};

// Marker "x" is a vertical line at its X, marker "y" a horizontal line at its Y
// on the "y" axis; a coordinate of 1e308 leaves the marker unplaced.
class CChartMarker : public ChartHandle
{
public:
    CChartMarker() = default;
    CChartMarker(ChartModelPtr model, ChartMarkerNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    QString GetName() const;
    bool IsShown() const;
    void SetShown(bool shown);
    long GetProperty3() const;
    void SetProperty3(long value);
    CChartCoord GetPosition() const;      // 7
    CChartLineStyle GetLineStyle() const; // 5
    bool IsPlaced() const;

private:
    ChartMarkerNode* m_node = nullptr;
};

class CChartMarkers : public ChartHandle
{
public:
    CChartMarkers() = default;
    explicit CChartMarkers(ChartModelPtr model)
        : ChartHandle(std::move(model))
    {}
    long GetCount() const;
    CChartMarker GetItem(const QString& name) const;
    CChartMarker GetItem(long index) const;
};

class CChartStyle : public ChartHandle
{
public:
    CChartStyle() = default;
    CChartStyle(ChartModelPtr model, ChartStyleNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartLineStyle GetLine() const;     // 1
    CChartSymbolStyle GetSymbol() const; // 3

private:
    ChartStyleNode* m_node = nullptr;
};

class CChartStyles : public ChartHandle
{
public:
    CChartStyles() = default;
    CChartStyles(ChartModelPtr model, ChartGroupNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartStyle GetItem(long series) const;

private:
    ChartGroupNode* m_node = nullptr;
};

// Series labels of a group (shown in the legend).
class CChartTextList : public ChartHandle
{
public:
    CChartTextList() = default;
    CChartTextList(ChartModelPtr model, ChartGroupNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartText GetItem(long series) const;

private:
    ChartGroupNode* m_node = nullptr;
};

// The data of a group: series share the X values and the point count.
// A Y of 1e308 is a gap. Out-of-range indices are ignored (getters give 1e308).
class CChartData : public ChartHandle
{
public:
    static constexpr long kMaxSeries = 256;
    static constexpr long kMaxPoints = 1 << 20;

    CChartData() = default;
    CChartData(ChartModelPtr model, ChartDataNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    long GetProperty1() const;
    void SetProperty1(long value);
    long GetSeriesCount() const;
    void SetSeriesCount(long count);
    void SetProperty3(long value);
    void SetProperty4(long value);
    bool GetBatch() const;
    void SetBatch(bool batch);
    long GetPointCount(long series) const;
    void SetPointCount(long series, long count);
    void SetSeriesProperty17(long series, long value);
    void SetSeriesProperty18(long series, long value);
    double GetX(long series, long point) const;
    void SetX(long series, long point, double x);
    double GetY(long series, long point) const;
    void SetY(long series, long point, double y);
    bool Method10(const QString& text);
    bool Method15(long first, long second);

private:
    bool validPoint(long point) const;
    bool validSeries(long series) const;
    ChartDataNode* m_node = nullptr;
};

// Group 1 is drawn against the "x" and "y" axes, group 2 against "x" and "y2".
class CChartGroup : public ChartHandle
{
public:
    CChartGroup() = default;
    CChartGroup(ChartModelPtr model, int index)
        : ChartHandle(std::move(model))
        , m_index(index)
    {}
    long GetProperty2() const;
    void SetProperty2(long value);
    CChartData GetData() const;          // 4
    CChartStyles GetStyles() const;      // 5
    CChartTextList GetTextList6() const; // 6
    // Data coordinates of a chart pixel; 1 when it lies in the plot area
    // (edges included), otherwise 0 with both coordinates 1e308.
    long Method9(long x, long y, double* dataX, double* dataY) const;
    // Chart pixel of data coordinates.
    void Method10(double dataX, double dataY, long* x, long* y) const;
    // The point nearest a chart pixel: focus 0 measures the distance in x and y
    // over the points that have a value, any other focus in x only. Gives 1
    // when a point was found, 0 (series, point 0, distance -1) when there is none.
    long Method11(long x, long y, long focus, long* series, long* point, long* distance) const;

private:
    ChartGroupNode* node() const;
    int m_index = 0; // 0 or 1
};

class CChartGroups : public ChartHandle
{
public:
    CChartGroups() = default;
    explicit CChartGroups(ChartModelPtr model)
        : ChartHandle(std::move(model))
    {}
    long GetCount() const { return 2; }
    CChartGroup GetItem(long index) const; // 1 or 2; null otherwise
};

// Property 11 how the label is placed (0 pixel, 1 data position; writing a
// position sets it), property 12 the anchor (see ChartLabelNode), property 13
// the offset in pixels between the anchor point and the label.
class CChartLabel : public ChartHandle
{
public:
    CChartLabel() = default;
    CChartLabel(ChartModelPtr model, ChartLabelNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartBorder GetBorder() const;            // 1
    CChartColors GetColors() const;            // 2
    CChartText GetText() const;                // 3
    CChartPixelPoint GetPixelPosition() const; // 4
    CChartCoord GetDataPosition() const;       // 5
    QString GetName() const;
    void SetName(const QString& name); // 7
    bool IsShown() const;
    void SetShown(bool shown); // 8
    long GetProperty11() const;
    void SetProperty11(long value);
    long GetProperty12() const;
    void SetProperty12(long value);
    long GetProperty13() const;
    void SetProperty13(long value);
    COleFontWrapper GetFont() const; // 17
    // Where the label is drawn, in chart pixels (empty when it is tied to a point without a value).
    QRectF PixelRect() const;

private:
    ChartLabelNode* m_node = nullptr;
};

class CChartLabels : public ChartHandle
{
public:
    CChartLabels() = default;
    explicit CChartLabels(ChartModelPtr model)
        : ChartHandle(std::move(model))
    {}
    CChartLabel Add();
    long GetCount() const;
    CChartLabel GetItem(const QString& name) const; // the first label of that name
    CChartLabel GetItem(long index) const;
};

class CChartTitle : public ChartHandle
{
public:
    CChartTitle() = default;
    CChartTitle(ChartModelPtr model, ChartTitleNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartText GetText() const;
    CChartColors GetColors() const; // 4
    COleFontWrapper GetFont() const;

private:
    ChartTitleNode* m_node = nullptr;
};

class CChartLegend : public ChartHandle
{
public:
    CChartLegend() = default;
    CChartLegend(ChartModelPtr model, ChartTitleNode* node)
        : ChartHandle(std::move(model))
        , m_node(node)
    {}
    CChartColors GetColors() const; // 3
    // Where the legend is drawn, in chart pixels (empty without a legend).
    QRect PixelRect() const;

private:
    ChartTitleNode* m_node = nullptr;
};

class CChartArea : public ChartHandle
{
public:
    CChartArea() = default;
    explicit CChartArea(ChartModelPtr model)
        : ChartHandle(std::move(model))
    {}
    CChartBorder GetBorder() const;     // 2
    CChartLocation GetLocation() const; // 3
    CChartColors GetColors() const;     // 4
    CChartPlotArea GetPlotArea() const; // 5
    CChartMarkers GetMarkers() const;   // 8
    CChartAxes GetAxes() const;         // 9
    // The plot in the chart's pixels: the location less the plot margins and the border.
    QRect PlotPixelRect() const;
};
