// The analysis graph in the Mechanical Analysis window: curves with their gaps, scales, sliders, marker
// lines, zoom levels, crosshair, measuring, picture and print-out.
#include "AnalysisDialogFixture.h"

#include <QComboBox>
#include <QImage>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <limits>

namespace {

using tuning::AnalysisGraph;

// One data range and the scale step expected for it. The expected steps in the list below all fit
// a fifth of the larger magnitude, cut to a whole number, plus 2: for -20.0 to 37.2 that is 37.2 /
// 5 = 7.44, so 7 + 2 = 9.
struct AutoScaleCase
{
    double low;
    double high;
    int step;
};

class AutoScaleTest : public testing::TestWithParam<AutoScaleCase>
{};

TEST_P(AutoScaleTest, TakesTheLargerEndOfTheDataRange)
{
    EXPECT_EQ(tuning::AutoScaleStep(GetParam().low, GetParam().high), GetParam().step);
}

// The larger end may be the negative one (-12.5 gives 4) or the positive one (37.2 gives 9). An
// empty range of 0 to 0 still gets a step of 2, so the axis never collapses to zero height.
INSTANTIATE_TEST_SUITE_P(Ranges, AutoScaleTest,
                         testing::Values(AutoScaleCase{-12.5, 3.0, 4}, AutoScaleCase{-20.0, 37.2, 9},
                                         AutoScaleCase{0.0, 0.0, 2}, AutoScaleCase{-0.5, 0.2, 2},
                                         AutoScaleCase{-180.0, 170.0, 38}));

// SetUp opens the window without a result, so each test decides itself when the first curve
// arrives by calling show(). The crosshair test relies on this to see the window before there is a
// graph.
class AnalysisGraphTest : public AnalysisDialogFixture
{
protected:
    void SetUp() override
    {
        AnalysisDialogFixture::SetUp();
        open();
    }
    // Hands a result to the window and then runs the idle pass by hand, because no event loop is
    // turning here. Without an argument the fixture's standard response is shown.
    void show(const uxquilo::AnalysisResult& result = response())
    {
        dialog->ShowResult(result);
        dialog->OnKickIdle();
    }
    QRect plot() const { return graph().PlotRect(); }
    // The chart pixel column of a point of the curve.
    long pixelOf(int point) const
    {
        long x = 0;
        long y = 0;
        // Converts the point's frequency into a pixel column with the chart's own conversion, so
        // the tests hold for any window size. Points count from 1. The y value of 0.0 is only a
        // filler, since just the column is returned.
        chart().GetChartGroups().GetItem(1).Method10(data(1).GetX(1, point), 0.0, &x, &y);
        return x;
    }
    // Drags a rubber band along the middle of the plot, from press over move to release, and then
    // runs the idle pass so that the buttons catch up. from may lie to the right of to.
    void band(long from, long to)
    {
        const long y = plot().center().y();
        graph().OnMouseDown(1, 0, from, y);
        graph().OnMouseMove(1, 0, to, y);
        graph().OnMouseUp(1, 0, to, y);
        dialog->OnKickIdle();
    }
    QString title(const char* name) const { return axis(name).GetTitle().GetText(); }
    QSlider* slider(int id) const { return item<QSlider>(id); }
    QAction* action(int id) const { return dialog->ToolBarAction(id); }
};

// A response of exactly 0 has a gain of minus infinity. It has to become a hole in the curve while
// its frequency stays in place, and it must not enter the search for the largest magnitude, which
// would otherwise be infinite.
TEST_F(AnalysisGraphTest, AGainOfMinusInfinityIsAGapAndStaysOutOfTheAutomaticScale)
{
    uxquilo::AnalysisResult result = response();
    result.gainDb[4] = -std::numeric_limits<double>::infinity(); // a response of exactly 0
    result.gainDb[9] = -37.2;
    show(result);
    // The chart holds the 410 curve points followed by the points reserved for the marker lines.
    EXPECT_EQ(data(1).GetPointCount(1), 410 + AnalysisGraph::kMarkerPoints);
    // The result's arrays count from 0 and the chart's points from 1, so gainDb[4] is point 5. Its
    // neighbour, point 6, keeps its value, which shows that the gap is one point wide.
    EXPECT_EQ(data(1).GetY(1, 5), kChartNoValue);
    EXPECT_DOUBLE_EQ(data(1).GetY(1, 6), result.gainDb[5]);
    EXPECT_DOUBLE_EQ(data(1).GetX(1, 5), result.frequency[4]);
    EXPECT_EQ(graph().gainStep(), 9) << "-37.2 is the largest magnitude";
    // The axis reaches five steps to either side of zero: 5 * 9 = 45. The slider takes the same
    // limits.
    EXPECT_DOUBLE_EQ(axis("y").GetMin().GetValue(), -45.0);
    EXPECT_DOUBLE_EQ(axis("y").GetMax().GetValue(), 45.0);
    EXPECT_EQ(slider(res::IDC_MECH_GAIN_SLIDER)->minimum(), -45);
    EXPECT_EQ(slider(res::IDC_MECH_GAIN_SLIDER)->maximum(), 45);
    EXPECT_EQ(graph().phaseStep(), 42) << "-200 degrees";
    EXPECT_DOUBLE_EQ(axis("x").GetMin().GetValue(), 3.90625);
    EXPECT_DOUBLE_EQ(axis("x").GetMax().GetValue(), 2000.0) << "the measurement frequency + 400 Hz";
}

// A scale picked from the list replaces the automatic step. The axis again spans five steps each
// way, so 10 gives -50 to 50 for the gain and 36 gives -180 to 180 for the phase.
TEST_F(AnalysisGraphTest, AChosenScaleSetsTheAxisAndTheSlider)
{
    show();
    item<QComboBox>(res::IDC_MECH_GAIN_SCALE)->setCurrentText("10");
    EXPECT_DOUBLE_EQ(axis("y").GetMin().GetValue(), -50.0);
    EXPECT_DOUBLE_EQ(axis("y").GetMax().GetValue(), 50.0);
    EXPECT_DOUBLE_EQ(axis("y").GetValue7().GetValue(), 10.0);
    EXPECT_EQ(slider(res::IDC_MECH_GAIN_SLIDER)->maximum(), 50);
    item<QComboBox>(res::IDC_MECH_PHASE_SCALE)->setCurrentText("36");
    EXPECT_DOUBLE_EQ(axis("y2").GetMax().GetValue(), 180.0);
    EXPECT_EQ(axis("y2").GetLongValue9().GetValue(), 0);
    EXPECT_TRUE(slider(res::IDC_MECH_PHASE_SLIDER)->isEnabled());

    // The slider moves the axis without changing its span: -50 + 20 = -30 and 50 + 20 = 70.
    slider(res::IDC_MECH_GAIN_SLIDER)->setValue(20);
    EXPECT_DOUBLE_EQ(axis("y").GetMin().GetValue(), -30.0);
    EXPECT_DOUBLE_EQ(axis("y").GetMax().GetValue(), 70.0);
    // Points 411 and 412 are the upper and lower end of the resonance line. They are stored as
    // data values, not as pixels, so they have to be rewritten whenever the axis moves or the line
    // no longer fills the plot.
    EXPECT_DOUBLE_EQ(data(1).GetY(2, 411), 70.0) << "the resonance line follows the axis";
    EXPECT_DOUBLE_EQ(data(1).GetY(2, 412), -30.0);
}

// The marker lines are extra series in the same chart data as the curves. They use the points
// behind the 410 curve points: x holds the estimated frequency, and the two y values are the ends
// of the axis the group belongs to.
TEST_F(AnalysisGraphTest, MarkerLinesStandAtTheEstimates)
{
    show();
    const CChartGroup gain = chart().GetChartGroups().GetItem(1);
    const CChartGroup phase = chart().GetChartGroups().GetItem(2);
    EXPECT_EQ(gain.GetTextList6().GetItem(2).GetText(), "Estimated Resonance Frequency = 276 [Hz]");
    EXPECT_EQ(phase.GetTextList6().GetItem(2).GetText(), "Estimated Anti-Resonance Frequency = 159 [Hz]");
    EXPECT_DOUBLE_EQ(data(1).GetX(1, 411), 276.0);
    EXPECT_DOUBLE_EQ(data(1).GetY(2, 411), axis("y").GetMax().GetValue());
    EXPECT_DOUBLE_EQ(data(1).GetY(2, 412), axis("y").GetMin().GetValue());
    EXPECT_DOUBLE_EQ(data(2).GetX(1, 411), 159.0);
    EXPECT_DOUBLE_EQ(data(2).GetY(2, 412), axis("y2").GetMin().GetValue());
    // The curve itself has no value at the six marker points. Otherwise it would run on from its
    // last frequency back to the marker lines.
    for (long point = 411; point <= 416; ++point)
        EXPECT_EQ(data(1).GetY(1, point), kChartNoValue) << point;

    uxquilo::AnalysisResult none = response();
    // An estimate of -1 means that none was found. The label then loses its number, and the line's
    // points must be emptied, because the first result has already filled them.
    none.resonance = {-1, -1, -1};
    none.antiResonance = -1;
    show(none);
    EXPECT_EQ(gain.GetTextList6().GetItem(2).GetText(), "Estimated Resonance Frequency");
    EXPECT_EQ(phase.GetTextList6().GetItem(2).GetText(), "Estimated Anti-Resonance Frequency");
    // Series 2 to 4 of the gain data are checked for the three resonance estimates and series 2 of
    // the phase data for the single anti-resonance. All points are covered, so nothing of the
    // first result may remain.
    for (long point = 1; point <= 416; ++point) {
        for (long series = 2; series <= 4; ++series)
            EXPECT_EQ(data(1).GetY(series, point), kChartNoValue) << series << " " << point;
        EXPECT_EQ(data(2).GetY(2, point), kChartNoValue) << point;
    }
}

// Follows one zoom level from the band through scrolling and back out. The window always shows the
// same number of points while it scrolls, so the expected limits are point numbers turned into
// frequencies.
TEST_F(AnalysisGraphTest, ARubberBandZoomsToItsPointsAndTheScrollBarMovesThem)
{
    show();
    EXPECT_FALSE(action(res::ID_MECH_ZOOM_UP)->isEnabled());
    // A band one pixel wide covers too few points and is dropped without opening a level.
    band(pixelOf(100), pixelOf(100) + 1);
    EXPECT_EQ(graph().ZoomLevel(), 0) << "a band narrower than 3 points";

    // Going from a point to a pixel and back can land on a neighbour, since several points may
    // share a column. The later checks therefore use the points the graph itself finds, and these
    // may differ from 100 and 200 by one at most.
    const int first = graph().PointAtPixel(pixelOf(100));
    const int last = graph().PointAtPixel(pixelOf(200));
    ASSERT_NEAR(first, 100, 1);
    ASSERT_NEAR(last, 200, 1);
    band(pixelOf(200), pixelOf(100)); // from right to left
    dialog->OnKickIdle();
    ASSERT_EQ(graph().ZoomLevel(), 1);
    EXPECT_DOUBLE_EQ(axis("x").GetMin().GetValue(), data(1).GetX(1, first));
    EXPECT_DOUBLE_EQ(axis("x").GetMax().GetValue(), data(1).GetX(1, last));
    EXPECT_TRUE(action(res::ID_MECH_ZOOM_UP)->isEnabled());
    auto* scroll = item<QScrollBar>(res::IDC_MECH_SCROLL);
    EXPECT_TRUE(scroll->isEnabled());
    EXPECT_EQ(scroll->value(), first);
    // The scroll value is the first visible point, so its maximum is where the last visible point
    // is number 410. With 100 to 200 shown this is 410 - 100 = 310.
    EXPECT_EQ(scroll->maximum(), 410 - (last - first));
    // Scrolling to 300 shifts both ends by the same amount; a window of 100 to 200 becomes 300 to
    // 400.
    scroll->setValue(300);
    EXPECT_DOUBLE_EQ(axis("x").GetMin().GetValue(), data(1).GetX(1, 300));
    EXPECT_DOUBLE_EQ(axis("x").GetMax().GetValue(), data(1).GetX(1, 300 + last - first));

    action(res::ID_MECH_ZOOM_UP)->trigger();
    EXPECT_EQ(graph().ZoomLevel(), 0);
    EXPECT_FALSE(scroll->isEnabled());
    EXPECT_DOUBLE_EQ(axis("x").GetMax().GetValue(), 2000.0);
}

TEST_F(AnalysisGraphTest, TheTwentyFourthBandIsRefusedAndResetZoomKeepsTheMeasurementDate)
{
    show();
    const QString date = graph().DateTitle();
    ASSERT_FALSE(date.isEmpty());
    // The bands leave out just two pixels at either side, so the range shrinks slowly. Narrower
    // bands would soon cover fewer than 3 points and be dropped before level 23 is reached.
    for (int level = 1; level <= 23; ++level) {
        // Each band spans what is shown.
        band(plot().left() + 2, plot().right() - 2);
        ASSERT_EQ(graph().ZoomLevel(), level);
    }
    // The level stays at 23 and the user hears one beep. As the count is for the whole test, the
    // 23 accepted bands must have been silent.
    band(plot().left() + 2, plot().right() - 2);
    EXPECT_EQ(graph().ZoomLevel(), 23);
    EXPECT_TRUE(graph().IsZoomFull());
    EXPECT_EQ(fw::interaction().beepCount(), 1);

    // Reset goes from level 23 to 0 in one step and makes room for new bands. The date title
    // belongs to the measurement, not to the zoom, and has to survive.
    action(res::ID_MECH_ZOOM_RESET)->trigger();
    EXPECT_EQ(graph().ZoomLevel(), 0);
    EXPECT_FALSE(graph().IsZoomFull());
    EXPECT_EQ(graph().DateTitle(), date);
}

// The crosshair writes the values at the cursor into the axis titles. The expected texts come from
// the chart's own conversion of the same pixel, so they don't depend on the plot's size.
TEST_F(AnalysisGraphTest, TheCrosshairReadsTheValuesUnderTheCursor)
{
    EXPECT_FALSE(action(res::ID_MECH_MARKERS)->isEnabled()) << "no graph yet";
    show();
    action(res::ID_MECH_MARKERS)->trigger();
    EXPECT_TRUE(action(res::ID_MECH_MARKERS)->isChecked());
    const QPoint at = plot().center();
    graph().OnMouseMove(0, 0, at.x(), at.y());
    double frequency = 0;
    double gain = 0;
    chart().GetChartGroups().GetItem(1).Method9(at.x(), at.y(), &frequency, &gain);
    EXPECT_EQ(title("x"), QString::asprintf("Frequency[Hz] = %0.3f", frequency));
    EXPECT_EQ(title("y"), QString::asprintf("Gain[dB] = %0.0f", gain));
    EXPECT_TRUE(title("y2").startsWith("Phase[deg] = ")) << title("y2").toStdString();
    // The marker is placed at the frequency in axis units, not at the pixel.
    EXPECT_DOUBLE_EQ(chart().GetChartArea().GetMarkers().GetItem("x").GetPosition().GetX(), frequency);

    // The same button switches the crosshair off again, and the titles must go back to their plain
    // text rather than keep the last reading.
    action(res::ID_MECH_MARKERS)->trigger();
    EXPECT_EQ(title("x"), "Frequency[Hz]");
    EXPECT_EQ(title("y"), "Gain[dB]");
    EXPECT_EQ(title("y2"), "Phase[deg]");
}

TEST_F(AnalysisGraphTest, MeasuringShowsTheDistancesBetweenTwoPoints)
{
    show();
    action(res::ID_MECH_MEASURE)->trigger();
    // Both points lie 30 pixels inside opposite corners, so that they are in the plot and differ
    // in both directions.
    const QPoint from = plot().topLeft() + QPoint(30, 30);
    const QPoint to = plot().bottomRight() - QPoint(30, 30);
    graph().OnMouseDown(1, 0, from.x(), from.y());
    graph().OnMouseMove(1, 0, to.x(), to.y());
    graph().OnMouseUp(1, 0, to.x(), to.y());
    ASSERT_TRUE(graph().IsMeasureLineComplete());
    double x[2], gain[2], phase[2], ignored;
    // Each point is converted twice, since gain and phase have axes of their own: the same pixel
    // row stands for a different value in each chart group. The frequency is taken from the first
    // group only.
    for (int i = 0; i < 2; ++i) {
        const QPoint& p = i == 0 ? from : to;
        chart().GetChartGroups().GetItem(1).Method9(p.x(), p.y(), &x[i], &gain[i]);
        chart().GetChartGroups().GetItem(2).Method9(p.x(), p.y(), &ignored, &phase[i]);
    }
    // The distances carry no sign, so it doesn't matter from which end the line is drawn.
    EXPECT_EQ(title("x"), QString::asprintf("Frequency[Hz](d=%0.3f)", std::abs(x[1] - x[0])));
    EXPECT_EQ(title("y"), QString::asprintf("Gain[dB](d=%0.0f)", std::abs(gain[1] - gain[0])));
    EXPECT_EQ(title("y2"), QString::asprintf("Phase[deg](d=%0.0f)", std::abs(phase[1] - phase[0])));

    // Hiding the crosshair leaves the distances; leaving measure mode takes them away.
    action(res::ID_MECH_MARKERS)->trigger();
    action(res::ID_MECH_MARKERS)->trigger();
    EXPECT_TRUE(title("x").startsWith("Frequency[Hz](d="));
    action(res::ID_MECH_MEASURE)->trigger();
    EXPECT_EQ(title("x"), "Frequency[Hz]");
}

// Saving a picture must draw the measure line into the file and afterwards leave the chart data as
// it was: 410 curve points and 6 marker points.
TEST_F(AnalysisGraphTest, ThePictureCarriesTheMeasureLineAndTheChartGetsItsPointsBack)
{
    show();
    action(res::ID_MECH_MEASURE)->trigger();
    const QPoint from = plot().topLeft() + QPoint(20, 20);
    const QPoint to = plot().bottomRight() - QPoint(20, 20);
    graph().OnMouseDown(1, 0, from.x(), from.y());
    // There is no move between press and release here; the release alone has to set the second end
    // of the line.
    graph().OnMouseUp(1, 0, to.x(), to.y());
    QTemporaryDir folder;
    const QString path = folder.filePath("graph.bmp");
    // The answer to the file dialog has to be in place before the button is triggered, because
    // saving asks for the path at once.
    chooseFile(path);
    action(res::ID_MECH_SAVE_PICTURE)->trigger();
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), chart().size());
    // The line's middle is looked for within 3 pixels each way, since a slanted line is rounded to
    // whole pixels and need not hit the computed point.
    const QPoint middle = (from + to) / 2;
    bool blue = false;
    for (int dx = -3; dx <= 3 && !blue; ++dx)
        for (int dy = -3; dy <= 3 && !blue; ++dy)
            blue = picture.pixelColor(middle + QPoint(dx, dy)) == QColor(0, 0, 255);
    EXPECT_TRUE(blue) << "the measure line is in the picture";
    EXPECT_EQ(data(2).GetPointCount(1), 416);
}

TEST_F(AnalysisGraphTest, PrintsInPaperColoursAndKeepsTheScreenColours)
{
    show();
    // The colours are read before printing so that the check afterwards compares with what the
    // screen really had.
    const long background = chart().GetColors().GetBackgroundColor();
    const long gainAxis = axis("y").GetStyle().GetLine().GetColor();
    QTemporaryDir folder;
    const QString pdf = folder.filePath("graph.pdf");
    // Printing goes to a PDF file in a temporary folder, so the test needs no printer.
    chart().printer().setOutputFormat(QPrinter::PdfFormat);
    chart().printer().setOutputFileName(pdf);
    // The answer must be registered first: the print command opens a modal dialog, and nothing
    // after the trigger would run until it is closed.
    fw::interaction().answerNextModal([](QDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); });
    action(res::ID_MECH_PRINT)->trigger();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_EQ(chart().GetColors().GetBackgroundColor(), background);
    EXPECT_EQ(axis("y").GetStyle().GetLine().GetColor(), gainAxis);
    EXPECT_EQ(data(2).GetPointCount(1), 416);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join(u'\n').toStdString();
}

} // namespace
