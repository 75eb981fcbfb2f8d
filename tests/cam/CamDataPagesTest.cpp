/*
 * Drives the cam editor's data list and data graph pages through the dialog and compares what the
 * grids, the chart and the printed files hold. A test adds a profile to the document, opens the
 * dialog, activates the page and then reads it back as row texts, chart points or pixels. The
 * order matters: the profile has to be there before the dialog opens, the graph has to be drawn
 * before pixels are compared, and the answer to a print dialog has to be queued before printing
 * starts.
 */
#include "CamEditorFixture.h"

#include "cam/CamDataGraphPage.h"
#include "cam/CamDataListPage.h"
#include "controls/Chart2D.h"

#include <QFile>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class CamDataPagesTest : public CamEditorTest
{
protected:
    // Profile 1: a rising straight line of 3 points and a falling sine of 5 points.
    void openOnTwoSegments()
    {
        auto profile = std::make_unique<CCamProfile>();
        profile->number = 1;
        // A range of 100 in steps of 50 gives 3 points; the next segment's 200 gives 5. The second
        // starts at 100 and 500, exactly where the first ends.
        profile->AppendSegment(camtest::generated("Straight Line", 0, 100, 0, 500, 50));
        profile->AppendSegment(camtest::generated("sin(-90 to 90)", 100, 300, 500, -300, 50));
        addProfile(std::move(profile));
        openDialog();
    }

    CCamDataListPage& listPage() { return sheet().GetDataListPage(); }
    CCamDataGraphPage& graphPage() { return sheet().GetDataGraphPage(); }
    CChartData chartData() { return graphPage().GetChart()->GetChartGroups().GetItem(1).GetData(); }

    static QStringList rowTexts(const CVSFlexGrid& grid)
    {
        // Row 0 holds the column headings and is skipped, so a grid without data gives an empty
        // list.
        QStringList rows;
        for (long row = 1; row < grid.GetRows(); ++row) {
            QStringList cells;
            for (long col = 0; col < grid.GetCols(); ++col)
                cells << grid.GetCellText(row, col);
            rows << cells.join(' ');
        }
        return rows;
    }

    QPoint pixelOf(double x, double y)
    {
        // The chart converts data coordinates into its own pixels and returns them through the two
        // pointers. The tests call this after showGraph, when the chart has been laid out.
        long px = 0;
        long py = 0;
        graphPage().GetChart()->GetChartGroups().GetItem(1).Method10(x, y, &px, &py);
        return QPoint(int(px), int(py));
    }

    // The next print dialog prints into the PDF file; its document name goes to title.
    static void printNextTo(const QString& pdf, QString* title = nullptr)
    {
        // Only queues the answer; it runs when the next modal dialog appears. The path is captured
        // by value, but title is a bare pointer, so the caller's string must still exist by then.
        fw::interaction().answerNextModal([pdf, title](QDialog& shown) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(shown).printer();
            if (title)
                *title = printer->docName();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            shown.done(QDialog::Accepted); // as chosen in the dialog
        });
    }

    void showGraph()
    {
        // The page is made active and its events handled first so that the chart has its final
        // size; repaint then draws at once instead of waiting for the event loop.
        sheet().SetActivePage(CCamPropertySheet::DataGraphPage);
        QApplication::processEvents();
        graphPage().GetChart()->repaint();
        QApplication::processEvents();
    }
};

TEST_F(CamDataPagesTest, TheDataListShowsSizesSubtotalsAndThePointsOfTheChosenSegment)
{
    openOnTwoSegments();
    sheet().SetActivePage(CCamPropertySheet::DataListPage);
    // The columns are the segment number, the master length, the slave length without sign, the
    // number of steps and the running total of steps. For the second segment these are 300 - 100 =
    // 200, 500 down to -300 = 800, 4 steps, and 2 + 4 = 6.
    EXPECT_EQ(rowTexts(*listPage().GetSegmentGrid()), (QStringList{"1 100 500 2 2", "2 200 800 4 6"}));
    EXPECT_EQ(rowTexts(*listPage().GetPointGrid()), (QStringList{"1 0 0", "2 50 250", "3 100 500"}));

    // Selecting the row is followed by a direct call of the click handler, which fills the point
    // grid.
    listPage().GetSegmentGrid()->SetCurrentRow(2);
    listPage().OnClickSegmentGrid();
    // The sine swings by 400 around 100, so a quarter of the way gives 100 + 282.8, shown as 382,
    // and three quarters gives 100 - 282.8, shown as -182: fractions are cut off towards zero.
    EXPECT_EQ(rowTexts(*listPage().GetPointGrid()),
              (QStringList{"1 100 500", "2 150 382", "3 200 100", "4 250 -182", "5 300 -300"}));
}

TEST_F(CamDataPagesTest, TheGraphHoldsEveryPointOfTheProfileAndAClickFramesItsSegment)
{
    openOnTwoSegments();
    showGraph();
    CChartData data = chartData();
    // 3 + 5 points, as each segment brings both of its ends.
    ASSERT_EQ(data.GetPointCount(1), 8);
    EXPECT_EQ(data.GetX(1, 3), 100.0);
    EXPECT_EQ(data.GetY(1, 3), 500.0);
    EXPECT_EQ(data.GetX(1, 4), 100.0); // the joint is given twice
    EXPECT_EQ(data.GetY(1, 8), -300.0);

    // The first segment is framed once the chart has been drawn.
    const auto frameOf = [this](double masterStart, double masterEnd, double low, double high) {
        // Pixel rows grow downwards, so the high slave value belongs to the top left corner and
        // the low one to the bottom right.
        return QRect(pixelOf(masterStart, high), pixelOf(masterEnd, low));
    };
    EXPECT_EQ(graphPage().GetFrame(), frameOf(0, 100, 0, 500));

    // Master 220 lies between 100 and 300, inside the second segment. The press goes to the chart
    // widget, in that widget's own coordinates.
    const QPoint inSecond = pixelOf(220, 0);
    QMouseEvent press(QEvent::MouseButtonPress, inSecond, graphPage().GetChart()->mapToGlobal(inSecond),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graphPage().GetChart(), &press);
    EXPECT_EQ(graphPage().GetFrame(), frameOf(100, 300, -300, 500));
}

TEST_F(CamDataPagesTest, TheGraphOfTheLargestProfileHoldsItsLastPoint)
{
    auto profile = std::make_unique<CCamProfile>();
    profile->number = 1;
    for (int k = 0; k < CCamProfile::MaxSegments; ++k) // 16 segments of 257 points
        profile->AppendSegment(
            camtest::generated("Straight Line", 256 * k, 256 * (k + 1), 2560 * k, 2560 * (k + 1), 1));
    addProfile(std::move(profile));
    openDialog();
    showGraph();
    CChartData data = chartData();
    ASSERT_EQ(data.GetPointCount(1), 16 * 257);
    // Fifteen full segments take 15 * 257 = 3855 points, so point 4096 is the 241st of the last
    // segment: 15 * 256 + 240 = 4080.
    EXPECT_EQ(data.GetX(1, 4096), 4080.0);
    EXPECT_EQ(data.GetX(1, 4112), 4096.0);
    EXPECT_EQ(data.GetY(1, 4112), 40960.0);
}

TEST_F(CamDataPagesTest, AProfileWithoutSegmentsShowsOneMarkerPointAndEmptyLists)
{
    auto empty = std::make_unique<CCamProfile>();
    empty->number = 1;
    addProfile(std::move(empty));
    openDialog();
    showGraph();
    CChartData data = chartData();
    ASSERT_EQ(data.GetPointCount(1), 10);
    EXPECT_EQ(data.GetX(1, 1), 1.0);
    EXPECT_EQ(data.GetY(1, 1), 10.0);
    for (long point = 2; point <= 10; ++point)
        EXPECT_EQ(data.GetY(1, point), 1e308) << point;
    EXPECT_TRUE(graphPage().GetFrame().isNull());

    sheet().SetActivePage(CCamPropertySheet::DataListPage);
    // The heading row counts too, so 1 means no data rows.
    EXPECT_EQ(listPage().GetSegmentGrid()->GetRows(), 1);
    EXPECT_EQ(listPage().GetPointGrid()->GetRows(), 1);
}

TEST_F(CamDataPagesTest, PrintingTheGraphWritesTheChartAndLeavesItsColours)
{
    openOnTwoSegments();
    showGraph();
    CChart2D& chart = *graphPage().GetChart();
    // Reads the colours anew on each call, so the same lambda serves for the values before and
    // after printing.
    const auto colours = [&chart] {
        const CChartColors plot = chart.GetChartArea().GetPlotArea().GetColors();
        return std::vector<long>{chart.GetColors().GetBackgroundColor(),
                                 chart.GetColors().GetForegroundColor(), plot.GetBackgroundColor(),
                                 plot.GetForegroundColor()};
    };
    const std::vector<long> before = colours();
    const QString pdf = folder.filePath("Graph.pdf");
    printNextTo(pdf);
    dialog->OnPrint();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_EQ(colours(), before);
    // The chart on screen must have no title left on it once printing is done.
    EXPECT_TRUE(chart.GetTitle1().GetText().GetText().isEmpty());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(CamDataPagesTest, PrintingTheDataListWritesThePointsOfTheSegment)
{
    openOnTwoSegments();
    sheet().SetActivePage(CCamPropertySheet::DataListPage);
    const QString pdf = folder.filePath("List.pdf");
    QString title;
    printNextTo(pdf, &title);
    dialog->OnPrint();
    // The first segment is the chosen one although no row was clicked.
    EXPECT_EQ(title, "Data List - Profile 1,Segment 1");
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace

TEST_F(CamDataPagesTest, TheTablesShowEveryColumnAtTheSizeTheEditorOpensWith)
{
    auto profile = std::make_unique<CCamProfile>();
    profile->number = 1;
    profile->AppendSegment(camtest::generated("Straight Line", 0, 100, 0, 500, 50));
    addProfile(std::move(profile));
    dialog = std::make_unique<CElectronicCamDlg>(document.get(), host, false);
    dialog->OnInitDialog();
    dialog->show(); // at the size it asks for

    // Each grid is paired with the page it sits on, which must be active before the grid's
    // geometry can be measured.
    const std::pair<int, CVSFlexGrid*> tables[] = {
        {CCamPropertySheet::PositionSettingPage, &segmentGrid()},
        {CCamPropertySheet::DataListPage, listPage().GetSegmentGrid()},
        {CCamPropertySheet::DataListPage, listPage().GetPointGrid()},
        {CCamPropertySheet::PositionSettingPage, &profileList()},
    };
    for (const auto& [page, grid] : tables) {
        sheet().SetActivePage(page);
        // One layout pass can post further events, so the queue is emptied several times before
        // measuring.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        for (int col = 0; col < grid->model()->columnCount(); ++col) {
            if (grid->isColumnHidden(col))
                continue;
            // The headings are ordinary cells of row 0, so visualRect gives their place. Lying
            // inside the viewport means no scrolling is needed; the width check below means the
            // text is not cut off.
            const QRect header = grid->visualRect(grid->model()->index(0, col));
            EXPECT_TRUE(grid->viewport()->rect().contains(header))
                << grid->GetCellText(0, col).toStdString() << " on page " << page;
            EXPECT_GE(header.width(), grid->fontMetrics().horizontalAdvance(grid->GetCellText(0, col)))
                << grid->GetCellText(0, col).toStdString();
        }
    }
}
