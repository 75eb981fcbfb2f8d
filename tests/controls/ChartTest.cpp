/*
 * Exercises CChart2D by feeding it data through handles, rendering it to a QImage and searching
 * the pixels for pure colours that nothing else in the picture uses. Data and scales go in first,
 * because the pixel mapping and the plot rectangle are read from the chart's current state and
 * must be fetched again after a change. Expected positions come from the chart's own data-to-pixel
 * mapping or from the plot rectangle worked out the way a caller does it. Later tests cover the
 * data model, file and printer output, repaint batching, mouse signals and handles that outlive
 * their chart.
 */
#include "controls/Chart2D.h"
#include "controls/Picture.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Colours keep red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, the reverse of
// Qt's QRgb. Compare them with image pixels through rgbOf().
constexpr long kRed = 0x0000FF;
constexpr long kGreen = 0x00FF00;
constexpr long kBlue = 0xFF0000;

// A chart of a fixed size with grids off, so that only curves, axes and labels are drawn.
class ChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size is part of the expectations: the bitmap test wants 400 x 300 back and the print
        // test relies on a page exactly twice as large.
        chart.resize(400, 300);
        area = chart.GetChartArea();
        for (const char* name : {"x", "y", "y2"})
            area.GetAxes().GetItem(QString::fromLatin1(name)).GetGrid().GetLine().SetProperty1(0);
    }

    // Groups count from 1. Group 1 is scaled by the axis "y" and group 2 by "y2", while both share
    // "x"; asking for group 3 gives a null handle.
    CChartData data(long group) { return chart.GetChartGroups().GetItem(group).GetData(); }

    // One series of n points at X = 1..n with the given Y values.
    void fill(long group, const std::vector<double>& ys, long color = kRed)
    {
        CChartData d = data(group);
        // The batch keeps a half-filled series from being painted. It may run inside a batch on
        // the chart itself, and ending it here must not end that outer one.
        d.SetBatch(true);
        // The counts have to grow before the values are written, since writes to a series or point
        // that does not exist are dropped.
        d.SetSeriesCount(1);
        d.SetPointCount(1, long(ys.size()));
        for (size_t i = 0; i < ys.size(); ++i) {
            // Chart indices start at 1 and the vector at 0, so ys[0] becomes point 1 with X = 1.
            d.SetX(1, long(i + 1), double(i + 1));
            d.SetY(1, long(i + 1), ys[i]);
        }
        d.SetBatch(false);
        // The curve's colour is what the pixel scans look for, so it has to differ from the
        // colours of the background, axes and labels.
        chart.GetChartGroups().GetItem(group).GetStyles().GetItem(1).GetLine().SetColor(color);
    }

    // Once both ends are set the axis no longer follows the data. Call this before pixelOf(),
    // which maps with the scale in force at that moment.
    void setScale(const char* axis, double min, double max)
    {
        CChartAxis a = area.GetAxes().GetItem(QString::fromLatin1(axis));
        a.GetMin().SetValue(min);
        a.GetMax().SetValue(max);
    }

    QPoint pixelOf(long group, double x, double y)
    {
        long px = 0, py = 0;
        // Method10 turns a data position of this group into chart pixels. Several tests need just
        // one coordinate of the result and pass an arbitrary value for the other.
        chart.GetChartGroups().GetItem(group).Method10(x, y, &px, &py);
        return QPoint(int(px), int(py));
    }

    static QRgb rgbOf(long colorref)
    {
        // Takes the bytes apart from the low end: 0x0000FF gives qRgb(255, 0, 0). qRgb also sets
        // full alpha, which is what QImage::pixel() reports for an opaque image.
        return qRgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
    }

    // Both ends of the range are included, which suits QRect::top() and bottom(). The match is
    // exact, so a blended shade of the colour does not count.
    static bool columnHas(const QImage& image, int x, int top, int bottom, long colorref)
    {
        for (int y = top; y <= bottom; ++y)
            if (image.pixel(x, y) == rgbOf(colorref))
                return true;
        return false;
    }

    // Unites a 1 x 1 rectangle for each matching pixel. Without a match the rectangle stays null,
    // so isEmpty() on the result means that the colour was not drawn.
    static QRect boundsOf(const QImage& image, long colorref)
    {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == rgbOf(colorref))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    // The plot rectangle as a caller works it out from location, insets and border.
    QRect callerPlotRect()
    {
        CChartLocation loc = area.GetLocation();
        CChartPlotArea plot = area.GetPlotArea();
        const long border = area.GetBorder().GetProperty1();
        const long left = loc.GetLeft().GetValue() + plot.GetLeft().GetValue();
        const long top = loc.GetTop().GetValue() + plot.GetTop().GetValue();
        // The border comes off the right and bottom edges but is not added at the left and top.
        // With a left of 0, a width of 400, an inset of 10 and a border of 1, the last plot column
        // is 0 + 400 - 10 - 1 = 389.
        const long right =
            loc.GetLeft().GetValue() + loc.GetWidth().GetValue() - plot.GetRight().GetValue() - border;
        const long bottom =
            loc.GetTop().GetValue() + loc.GetHeight().GetValue() - plot.GetBottom().GetValue() - border;
        // Built from two corner points, the rectangle includes both of them, so its width is right
        // - left + 1.
        return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
    }

    CChart2D chart;
    // A handle onto the chart's area, empty until SetUp() binds it. Being declared after the
    // chart, it is destroyed first.
    CChartArea area;
};

// 1e308 is the chart's mark for "no value". Points 5 and 6 carry it, which cuts the level line at
// Y = 5 into two pieces, from 1 to 4 and from 7 to 10.
TEST_F(ChartTest, YOfNoValueLeavesAGapInTheCurve)
{
    fill(1, {5, 5, 5, 5, 1e308, 1e308, 5, 5, 5, 5});
    setScale("x", 1, 10);
    setScale("y", 0, 10);
    const QImage image = chart.toImage();
    const QRect plot = callerPlotRect();

    // Halfway between two points the column shows the connecting segment rather than a point: this
    // one is at about X = 2.5, where the line is whole, and the next at about 5.5, between the two
    // missing points.
    const int drawn = (pixelOf(1, 2, 5).x() + pixelOf(1, 3, 5).x()) / 2;
    const int gap = (pixelOf(1, 5, 5).x() + pixelOf(1, 6, 5).x()) / 2;
    EXPECT_TRUE(columnHas(image, drawn, plot.top(), plot.bottom(), kRed));
    EXPECT_FALSE(columnHas(image, gap, plot.top(), plot.bottom(), kRed));
    // The segments on either side of the gap stop at the last points with a value.
    EXPECT_FALSE(columnHas(image, pixelOf(1, 4.5, 5).x(), plot.top(), plot.bottom(), kRed));
    EXPECT_FALSE(columnHas(image, pixelOf(1, 6.5, 5).x(), plot.top(), plot.bottom(), kRed));
}

TEST_F(ChartTest, ValuesThatCannotBeDrawnAreGapsToo)
{
    // log10(0) reaches the chart as minus infinity; values that cannot be drawn leave gaps.
    fill(1, {1, 2, -INFINITY, 3, NAN, 4, INFINITY, 5});
    setScale("x", 1, 8);
    const QImage image = chart.toImage();
    const QRect plot = callerPlotRect();
    // X = 2.5 lies between a drawable point and minus infinity, so no segment may cross it. The Y
    // of 0 has no effect, as just the column is used.
    EXPECT_FALSE(columnHas(image, pixelOf(1, 2.5, 0).x(), plot.top(), plot.bottom(), kRed));
    // The data limits of the axis skip the undrawable values: the remaining ones run from 1 to 5.
    EXPECT_EQ(area.GetAxes().GetItem("y").GetValue3().GetValue(), 1.0);
    EXPECT_EQ(area.GetAxes().GetItem("y").GetValue4().GetValue(), 5.0);
}

// Going from data to a pixel rounds to a whole pixel, so coming back can miss by up to half a
// pixel step. The scales are chosen uneven, negative and very small to show rounding errors that
// neat ranges would hide.
TEST_F(ChartTest, PixelAndDataRoundTripWithinHalfAPixel)
{
    fill(1, {0, 1});
    fill(2, {0, 1});
    setScale("x", -3.5, 1234.25);
    setScale("y", -500, 500);
    setScale("y2", 0.001, 0.002);
    const QRect plot = callerPlotRect();
    struct Case
    {
        long group;
        double x, y;
    };
    const Case cases[] = {{1, -3.5, -500},  {1, 1234.25, 500},   {1, 617.3, 12.34},  {1, 10.0, -499.9},
                          {2, -3.5, 0.001}, {2, 1234.25, 0.002}, {2, 300.0, 0.0015}, {2, 1.0, 0.00173}};
    // A scale runs from the first to the last pixel of the plot: its range spans size - 1 pixel steps.
    const double xPerPixel = (1234.25 + 3.5) / (plot.width() - 1);
    for (const Case& c : cases) {
        // The ranges are 500 - (-500) = 1000 for "y" and 0.002 - 0.001 = 0.001 for "y2". On a plot
        // 201 pixels high that makes steps of 5 and 0.000005.
        const double yPerPixel = (c.group == 1 ? 1000.0 : 0.001) / (plot.height() - 1);
        const QPoint p = pixelOf(c.group, c.x, c.y);
        double x = 0, y = 0;
        // Stops here on failure, because the values compared below mean something just when the
        // pixel was accepted.
        ASSERT_EQ(chart.GetChartGroups().GetItem(c.group).Method9(p.x(), p.y(), &x, &y), 1)
            << c.group << " " << c.x;
        EXPECT_LE(std::abs(x - c.x), xPerPixel / 2 + 1e-9) << c.group << " " << c.x;
        // The slack for floating-point error is smaller than for X, since one step of "y2" is
        // itself only a few millionths.
        EXPECT_LE(std::abs(y - c.y), yPerPixel / 2 + 1e-12) << c.group << " " << c.y;
    }
    // The scale ends lie on the plot rectangle that callers compute.
    EXPECT_EQ(pixelOf(1, -3.5, -500), plot.bottomLeft());
    // Pixel rows grow downwards, so the upper end of a Y scale belongs to the top of the rectangle
    // and the lower end to its bottom.
    EXPECT_EQ(pixelOf(2, 1234.25, 0.002), plot.topRight());
}

TEST_F(ChartTest, PixelOutsideThePlotHasNoDataValue)
{
    fill(1, {0, 1});
    const QRect plot = callerPlotRect();
    // Each point is one pixel beyond one side and centred along the other direction, so a single
    // coordinate out of range must be enough for a refusal.
    const QPoint outside[] = {{plot.left() - 1, plot.center().y()},
                              {plot.right() + 1, plot.center().y()},
                              {plot.center().x(), plot.top() - 1},
                              {plot.center().x(), plot.bottom() + 1}};
    for (const QPoint& p : outside) {
        double x = 0, y = 0;
        EXPECT_EQ(chart.GetChartGroups().GetItem(1).Method9(p.x(), p.y(), &x, &y), 0);
        // A refused pixel sets both outputs to the no-value mark, including the coordinate that
        // was within range.
        EXPECT_EQ(x, 1e308);
        EXPECT_EQ(y, 1e308);
    }
    double x = 0, y = 0;
    // The corner pixel itself still belongs to the plot; together with the points above this fixes
    // the edge to the exact pixel.
    EXPECT_EQ(chart.GetChartGroups().GetItem(1).Method9(plot.left(), plot.bottom(), &x, &y), 1);
}

TEST_F(ChartTest, NearestPointAtBothPlotEdges)
{
    // A thousand points on a chart 400 pixels wide means that several share each pixel column. The
    // search must still return exactly the first and last point at the edges, not a neighbour in
    // the same column.
    std::vector<double> ys(1000);
    for (size_t i = 0; i < ys.size(); ++i)
        ys[i] = std::sin(double(i) / 50.0);
    fill(1, ys);
    setScale("x", 1, 1000);
    const QRect plot = callerPlotRect();
    CChartGroup group = chart.GetChartGroups().GetItem(1);
    struct Case
    {
        int x;
        long focus;
        long point;
    };
    // With focus 1, positions 20 pixels outside the plot still resolve to the end points. Focus 0
    // is tried on the edges themselves.
    const Case cases[] = {{plot.left(), 1, 1},          {plot.right(), 1, 1000}, {plot.left() - 20, 1, 1},
                          {plot.right() + 20, 1, 1000}, {plot.left(), 0, 1},     {plot.right(), 0, 1000}};
    for (const Case& c : cases) {
        long series = -1, point = -1, distance = -1;
        // Aims at the height of the expected point, so that it is also the nearest one when the
        // vertical distance counts. Points start at 1, hence the index c.point - 1.
        const int y = pixelOf(1, c.point, ys[size_t(c.point - 1)]).y();
        EXPECT_EQ(group.Method11(c.x, y, c.focus, &series, &point, &distance), 1);
        EXPECT_EQ(point, c.point) << c.x << " focus " << c.focus;
        EXPECT_EQ(series, 1);
    }
}

TEST_F(ChartTest, NearestPointSkipsGapsAndEmptyGroups)
{
    CChartGroup group = chart.GetChartGroups().GetItem(1);
    // The starting values differ from the expected 0 and -1, so the checks prove that a search
    // without a hit really writes point and distance.
    long series = -1, point = -1, distance = 0;
    EXPECT_EQ(group.Method11(100, 100, 0, &series, &point, &distance), 0);
    EXPECT_EQ(point, 0);
    EXPECT_EQ(distance, -1);

    fill(1, {1, 1e308, 1e308, 1e308, 1});
    setScale("x", 1, 5);
    // X = 3 is in the middle of the gap, equally far from points 1 and 5. Pixel rounding may
    // favour either, so the focus 0 search accepts both.
    const QPoint middle = pixelOf(1, 3, 1);
    EXPECT_EQ(group.Method11(middle.x(), middle.y(), 0, &series, &point, &distance), 1);
    EXPECT_TRUE(point == 1 || point == 5) << point;
    EXPECT_EQ(group.Method11(middle.x(), middle.y(), 1, &series, &point, &distance), 1);
    EXPECT_EQ(point, 3); // the sample under the x position, with or without a value
}

TEST_F(ChartTest, DataAnchoredLabelFollowsAnAxisRangeChange)
{
    fill(1, {0, 10});
    setScale("x", 0, 10);
    setScale("y", 0, 10);
    CChartLabel label = chart.GetChartLabels().Add();
    label.SetName("Zero");
    label.GetText().SetText("#");
    label.GetColors().SetBackgroundColor(kGreen);
    // Index 1 with X = 5 and Y = 5 names the same place as pixelOf(1, 5, 5). Writing to this
    // position switches the label to data anchoring, which Property11 reports as 1.
    CChartCoord position = label.GetDataPosition();
    position.SetIndex(1);
    position.SetX(5);
    position.SetY(5);
    EXPECT_EQ(label.GetProperty11(), 1);

    // The background fills the label's box, so the centre of the green area stands for the label's
    // position. The 3 pixels allow for rounding and for boxes of even size.
    const QPoint before = boundsOf(chart.toImage(), kGreen).center();
    EXPECT_LE((before - pixelOf(1, 5, 5)).manhattanLength(), 3);

    setScale("x", 0, 20);
    const QPoint after = boundsOf(chart.toImage(), kGreen).center();
    EXPECT_LE((after - pixelOf(1, 5, 5)).manhattanLength(), 3);
    // X = 5 is halfway along a scale of 0 to 10 but a quarter of the way along 0 to 20. On a plot
    // 300 pixels wide the label moves from 150 to 75 pixels from the left edge.
    EXPECT_LT(after.x(), before.x() - 50);

    // A pixel placement stays where it was put.
    label.GetPixelPosition().SetX(60);
    label.GetPixelPosition().SetY(40);
    EXPECT_EQ(label.GetProperty11(), 0);
    // On this scale X = 5 falls on the right edge, so a label still tied to its data would end up
    // far from (60, 40).
    setScale("x", 0, 5);
    EXPECT_LE((boundsOf(chart.toImage(), kGreen).center() - QPoint(60, 40)).manhattanLength(), 3);
}

TEST_F(ChartTest, LabelAnchorPlacesTheLabelBesideItsPoint)
{
    CChartLabel label = chart.GetChartLabels().Add();
    label.GetText().SetText("<");
    label.GetColors().SetBackgroundColor(kGreen);
    label.GetPixelPosition().SetX(200);
    label.GetPixelPosition().SetY(150);
    // Property13 is the distance in pixels between label and point. From the point (200, 150) a
    // distance of 30 gives the limits tested below: 230 and 170 across, 120 and 180 down.
    label.SetProperty13(30);
    struct Case
    {
        long anchor;
        bool right, left, above, below;
    };
    // The values 1, 2, 4 and 8 put the label right, left, above and below; 16 is right and below,
    // 32 right and above. The false entries count as well: a label to the right must not also be
    // wholly above or below the limits.
    const Case cases[] = {{1, true, false, false, false}, {2, false, true, false, false},
                          {4, false, false, true, false}, {8, false, false, false, true},
                          {16, true, false, false, true}, {32, true, false, true, false}};
    for (const Case& c : cases) {
        label.SetProperty12(c.anchor);
        const QRect r = boundsOf(chart.toImage(), kGreen);
        EXPECT_EQ(r.left() >= 230, c.right) << c.anchor;
        EXPECT_EQ(r.right() <= 170, c.left) << c.anchor;
        EXPECT_EQ(r.bottom() <= 120, c.above) << c.anchor;
        EXPECT_EQ(r.top() >= 180, c.below) << c.anchor;
    }
}

TEST_F(ChartTest, MarkerAtNoValueIsNotPlaced)
{
    fill(1, {0, 10});
    setScale("x", 0, 10);
    // Blue is used by nothing else in this chart, so any blue pixel belongs to the marker.
    CChartMarker marker = area.GetMarkers().GetItem("x");
    marker.GetLineStyle().SetColor(kBlue);
    marker.GetLineStyle().SetProperty1(1);
    marker.SetShown(true);
    marker.GetPosition().SetX(1e308);
    // Being shown is not enough: without a value for X the marker has no place and draws nothing.
    EXPECT_FALSE(marker.IsPlaced());
    EXPECT_TRUE(boundsOf(chart.toImage(), kBlue).isEmpty());

    marker.GetPosition().SetX(5);
    EXPECT_TRUE(marker.IsPlaced());
    const QRect line = boundsOf(chart.toImage(), kBlue);
    // A marker with just an X is a vertical line, one pixel wide and as high as the plot, so the Y
    // passed here does not matter.
    EXPECT_EQ(line.left(), pixelOf(1, 5, 0).x());
    EXPECT_EQ(line.width(), 1);
    EXPECT_EQ(line.height(), callerPlotRect().height());

    marker.SetShown(false);
    EXPECT_TRUE(boundsOf(chart.toImage(), kBlue).isEmpty());
    EXPECT_FALSE(area.GetMarkers().GetItem("z").IsShown()); // unknown names give an empty handle
}

TEST_F(ChartTest, DataModelKeepsSharedXAndGapsForNewPoints)
{
    CChartData d = data(1);
    // The point count and X values are shared: both are set through series 1 below and read back
    // through series 2 and 4. Y values belong to their own series.
    d.SetSeriesCount(4);
    d.SetPointCount(1, 2);
    d.SetX(1, 2, 7.5);
    d.SetY(3, 2, 1.25);
    EXPECT_EQ(d.GetX(4, 2), 7.5);
    EXPECT_EQ(d.GetPointCount(2), 2);
    EXPECT_EQ(d.GetY(3, 2), 1.25);
    EXPECT_EQ(d.GetY(2, 2), 1e308); // a new point has no value

    // Growing from 2 to 8 points keeps the values already there and gives the added points no
    // value.
    d.SetPointCount(1, 8);
    EXPECT_EQ(d.GetY(3, 8), 1e308);
    EXPECT_EQ(d.GetY(3, 2), 1.25);

    // Out-of-range indices and counts are refused without touching the data.
    d.SetY(5, 1, 3.0);
    // Points run from 1 to 8 here, so 9 is just past the end and the 0 in the next call just
    // before the start.
    d.SetY(1, 9, 3.0);
    d.SetX(1, 0, 3.0);
    d.SetPointCount(1, -1);
    d.SetPointCount(1, CChartData::kMaxPoints + 1);
    d.SetSeriesCount(CChartData::kMaxSeries + 1);
    EXPECT_EQ(d.GetPointCount(1), 8);
    EXPECT_EQ(d.GetSeriesCount(), 4);
    // Reading outside the range gives the no-value mark instead of failing.
    EXPECT_EQ(d.GetY(5, 1), 1e308);
    EXPECT_EQ(d.GetX(1, 9), 1e308);
    EXPECT_TRUE(chart.GetChartGroups().GetItem(3).isNull());
}

TEST_F(ChartTest, AxisValuesFollowDataUntilSet)
{
    fill(1, {-12.5, 3.0, 1.0});
    CChartAxis y = area.GetAxes().GetItem("y");
    // Value3 and Value4 are the smallest and largest Y of the data. The scale ends are compared
    // with <= and >= because an automatic scale may reach beyond the data.
    EXPECT_EQ(y.GetValue3().GetValue(), -12.5);
    EXPECT_EQ(y.GetValue4().GetValue(), 3.0);
    EXPECT_LE(y.GetMin().GetValue(), -12.5);
    EXPECT_GE(y.GetMax().GetValue(), 3.0);

    y.GetMin().SetValue(-45);
    y.GetMax().SetValue(45);
    y.GetValue7().SetValue(9);
    // The lower data limit follows the new value to -100, while the scale end set by hand stays at
    // -45.
    data(1).SetY(1, 1, -100);
    EXPECT_EQ(y.GetValue3().GetValue(), -100.0);
    EXPECT_EQ(y.GetMin().GetValue(), -45.0);
    EXPECT_EQ(y.GetValue7().GetValue(), 9.0);
    // The step set through Value7 also becomes the spacing of the grid.
    EXPECT_EQ(y.GetGrid().GetSpacing().GetValue(), 9.0);

    // A scale whose ends are equal or reversed still maps without dividing by zero.
    y.GetMax().SetValue(-45);
    // Both ends are now -45, a range of 0. No particular value is expected back, just a finite
    // one.
    double x = 0, v = 0;
    const QRect plot = callerPlotRect();
    chart.GetChartGroups().GetItem(1).Method9(plot.center().x(), plot.center().y(), &x, &v);
    EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ChartTest, BitmapAndPdfHaveTheExpectedSize)
{
    fill(1, {1, 3, 2});
    QTemporaryDir dir;
    const QString bmp = dir.filePath("graph.bmp");
    ASSERT_TRUE(chart.Method20(bmp, 1));
    QFile bmpFile(bmp);
    ASSERT_TRUE(bmpFile.open(QIODevice::ReadOnly));
    // The two letters that open a Windows bitmap file; they are checked apart from the image size
    // because QImage can recognise other formats too.
    EXPECT_TRUE(bmpFile.read(2) == "BM");
    EXPECT_EQ(QImage(bmp).size(), QSize(400, 300));
    // The folder does not exist, so the file cannot be created and the call has to say so.
    EXPECT_FALSE(chart.Method20(dir.filePath("missing/graph.bmp"), 1));

    const QString pdf = dir.filePath("graph.pdf");
    // Format, file name and page layout must be set on the chart's own printer before Method18
    // prints through it.
    chart.printer().setOutputFormat(QPrinter::PdfFormat);
    chart.printer().setOutputFileName(pdf);
    chart.printer().setPageSize(QPageSize(QPageSize::A4));
    chart.printer().setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(chart.Method18(1, 4, 0, 0, 0, 0));
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray contents = pdfFile.readAll();
    EXPECT_TRUE(contents.startsWith("%PDF"));
    EXPECT_TRUE(contents.contains("/MediaBox [0 0 842.000000 595.000000]")); // A4 landscape in points
    // The character after "/Page" matters: without it the count would include the "/Type /Pages"
    // node of the page tree.
    EXPECT_EQ(contents.count("/Type /Page\n") + contents.count("/Type /Page\r"), 1);
}

TEST_F(ChartTest, PrintDrawsTheSameChartScaledIntoTheRectangle)
{
    fill(1, {1, 3, 2});
    const QImage screen = chart.toImage();
    // Twice the chart's size in both directions, so halving a position on the page gives the
    // position on the screen.
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ASSERT_TRUE(chart.Method17(&painter, 0, 0, 800, 600, 3, 4));
    // Painting has to be finished before the page's pixels are read.
    painter.end();
    EXPECT_LE((boundsOf(page, kRed).center() / 2 - boundsOf(screen, kRed).center()).manhattanLength(), 1);
    EXPECT_FALSE(chart.Method17(nullptr, 0, 0, 800, 600, 3, 4));
}

TEST_F(ChartTest, BatchHoldsRepaintsUntilItEnds)
{
    int repaints = 0;
    QObject::connect(&chart, &CChart2D::Repainted,
                     [&](QPainter* painter, long, long, long right, long bottom) {
                         EXPECT_TRUE(painter && painter->isActive());
                         EXPECT_EQ(QSize(int(right), int(bottom)), QSize(400, 300));
                         ++repaints;
                     });
    chart.show();
    QApplication::processEvents();
    // The system may ask for more than one paint when a window appears, so the count reached is
    // taken as the starting point instead of a fixed number.
    const int settled = repaints;
    EXPECT_GE(settled, 1);

    chart.SetBatch(true);
    // fill() starts and ends a batch of its own on the data; the count below shows that the
    // chart's batch outlasts it.
    fill(1, {1, 2, 3});
    chart.GetTitle1().GetText().SetText("Profile 1");
    QApplication::processEvents();
    EXPECT_EQ(repaints, settled);

    chart.SetBatch(false);
    QApplication::processEvents();
    EXPECT_GT(repaints, settled);
}

TEST_F(ChartTest, MouseEventsCarryButtonShiftAndChartPixels)
{
    using Args = std::array<long, 4>;
    std::vector<Args> down, up, move;
    int click = 0, dblClick = 0;
    auto recorder = [](std::vector<Args>& into) {
        // The vector is captured by reference, so each signal appends to the caller's list in the
        // order button, shift, x, y.
        return [&into](short button, short shift, long x, long y) { into.push_back({button, shift, x, y}); };
    };
    QObject::connect(&chart, &CChart2D::MouseDown, recorder(down));
    QObject::connect(&chart, &CChart2D::MouseUp, recorder(up));
    QObject::connect(&chart, &CChart2D::MouseMove, recorder(move));
    QObject::connect(&chart, &CChart2D::Click, [&] { ++click; });
    QObject::connect(&chart, &CChart2D::DblClick, [&] { ++dblClick; });
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // sendEvent() delivers at once, so the recorded arguments can be checked without running
        // the event loop.
        QMouseEvent event(type, at, chart.mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(&chart, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {30, 40}, Qt::ShiftModifier);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {35, 41});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {36, 42});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0], (Args{1, 1, 30, 40}));
    // A move names no button of its own; the 1 comes from the buttons held down. The shift value
    // is 0 again, since that event carried no modifier.
    EXPECT_EQ(move[0], (Args{1, 0, 35, 41}));
    EXPECT_EQ(up[0], (Args{1, 0, 36, 42}));
    EXPECT_EQ(click, 1);

    // A double click: the second press becomes the double click, its release no click.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {30, 40});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {30, 40});
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {30, 40});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {30, 40});
    // Totals for both sequences: the double click is not counted as a press, so there are 2
    // presses, but each of the 3 releases is reported. The last release adds no click, which
    // leaves 2.
    EXPECT_EQ(dblClick, 1);
    EXPECT_EQ(click, 2);
    EXPECT_EQ(up.size(), 3u);
    EXPECT_EQ(down.size(), 2u);
}

TEST_F(ChartTest, PlotPictureAndLegendAreDrawnInThePlotArea)
{
    // As for printing: the grid bitmap is written to a file, made the plot picture, and the file removed.
    QTemporaryDir dir;
    const QString grid = dir.filePath("Grid.bmp");
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromResource(res::IDB_PLOT_GRID_PRINT, "BMP"));
    ASSERT_TRUE(picture.SaveAsBitmap(grid));
    CChartImage image = area.GetPlotArea().GetColors().GetImage();
    EXPECT_TRUE(image.SetProperty2(grid));
    // The file goes before anything is drawn, so the chart must hold the picture in memory rather
    // than read it again.
    QFile::remove(grid);
    const QRect plot = callerPlotRect();
    QImage drawn = chart.toImage();
    EXPECT_EQ(drawn.pixelColor(plot.left() + 5, plot.top() + 5),
              QColor(Qt::white)); // the paper grid's ground
    EXPECT_EQ(drawn.pixelColor(plot.left() - 5, plot.top() + 5), QColor(Qt::black));

    // A failed load also drops the previous picture, so the plot goes back to its black ground.
    EXPECT_FALSE(image.SetProperty2(dir.filePath("missing.bmp")));
    EXPECT_EQ(chart.toImage().pixelColor(plot.left() + 5, plot.top() + 5), QColor(Qt::black));

    // A series with a label text shows in the legend, above the plot where it covers no curve; the
    // plot makes room for it, one row per line of entries.
    fill(1, {1, 2});
    chart.GetLegend().GetColors().SetBackgroundColor(kGreen);
    // The series has no label text yet, so the legend stays away altogether.
    EXPECT_TRUE(boundsOf(chart.toImage(), kGreen).isEmpty());
    CChartGroup group = chart.GetChartGroups().GetItem(1);
    group.GetData().SetSeriesCount(4);
    group.GetTextList6().GetItem(1).SetText("Estimated Resonance Frequency");
    const QRect oneRow = boundsOf(chart.toImage(), kGreen);
    const QRect below = callerPlotRect();
    // An empty rectangle has a bottom of -1, which would pass the next comparison without any
    // legend being drawn.
    ASSERT_FALSE(oneRow.isEmpty());
    EXPECT_LT(oneRow.bottom(), below.top());
    // The earlier rectangle was taken before there was a legend; the plot's top has moved down to
    // make room.
    EXPECT_GT(below.top(), plot.top());
    EXPECT_GE(oneRow.left(), 0);
    for (long series : {2, 3, 4})
        group.GetTextList6().GetItem(series).SetText("Estimated Anti-Resonance Frequency = 1234 [Hz]");
    const QRect rows = boundsOf(chart.toImage(), kGreen);
    EXPECT_GT(rows.height(), oneRow.height()) << "entries that do not fit beside each other take more rows";
    EXPECT_LT(rows.bottom(), callerPlotRect().top());
    EXPECT_LT(rows.right(), chart.width());
}

TEST(ChartHandles, OutliveTheirChartSafely)
{
    // Handles declared outside the block and filled from a chart that is gone when it ends. What
    // they refer to must live on with them, so writing and reading back still work.
    CChartAxis axis;
    CChartLabel label;
    {
        CChart2D chart;
        axis = chart.GetChartArea().GetAxes().GetItem("y2");
        label = chart.GetChartLabels().Add();
    }
    axis.GetMin().SetValue(3.0);
    label.GetText().SetText("still here");
    EXPECT_EQ(axis.GetMin().GetValue(), 3.0);
    EXPECT_EQ(label.GetText().GetText(), "still here");
    // A handle that was never bound drops what is written and reads as 0.
    CChartAxis empty;
    empty.GetMax().SetValue(1.0);
    EXPECT_EQ(empty.GetMax().GetValue(), 0.0);
}

} // namespace
