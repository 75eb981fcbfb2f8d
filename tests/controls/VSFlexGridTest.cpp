/*
 * Drives CVSFlexGrid through its own calls and checks the outcome both in its getters and in what
 * the Qt view shows: model data, cell rectangles, spans and pixels. The fixture supplies a grid of
 * four rows, the first a header row, with the cursor at row 1, column 1. Rows are numbered from 0
 * with the header rows included. Sorting works on the current selection, so a SelectRange comes
 * before SortSelectedRows, and the merging test calls Refresh before it reads spans. Mouse and key
 * tests send events and watch the grid's signals.
 */
#include "GridTestFixture.h"

#include "controls/GridColors.h"
#include "controls/GridDelegate.h"
#include "support/UserInput.h"

#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>

// ---- shape and rows

TEST_F(GridTest, FirstDataRowIsTheHeaderRowCount)
{
    // The largest count, 3, still leaves row 3 of the four as a data row for the cursor to move
    // to.
    for (long headers : {0L, 1L, 2L, 3L}) {
        SCOPED_TRACE(headers);
        grid->SetHeaderRowCount(headers);
        EXPECT_EQ(grid->GetHeaderRowCount(), headers);
        grid->SetCurrentRow(headers);
        EXPECT_EQ(grid->GetCurrentRow() - grid->GetHeaderRowCount(), 0);
    }
}

TEST_F(GridTest, AddRowPlacesTabSeparatedTexts)
{
    struct Case
    {
        const char* name;
        // No value means the row is appended; 4, one past the last row, has the same result.
        std::optional<long> index;
        long expectedRow;
    };
    const Case cases[] = {
        {"appended without an index", std::nullopt, 4},
        {"inserted at the first data row", 1, 1},
        {"inserted at the end", 4, 4},
        {"appended when the index is beyond the grid", 99, 4},
        {"appended when the index is negative", -3, 4},
    };
    for (const Case& c : cases) {
        // Rebuilds the fixture's grid, since every case expects to go from four rows to five.
        // Without it the second case would already find five.
        SetUp();
        SCOPED_TRACE(c.name);
        // The texts fill columns from 0: "9" goes to column 0, "New" to 1, "5" to 2, and nothing
        // is left for column 3.
        grid->AddRow("9\tNew\t5", c.index);
        EXPECT_EQ(grid->GetRows(), 5);
        EXPECT_EQ(grid->GetCellText(c.expectedRow, 1), "New");
        EXPECT_EQ(grid->GetCellText(c.expectedRow, 2), "5");
        EXPECT_EQ(grid->GetCellText(c.expectedRow, 3), ""); // missing texts leave cells empty
    }
}

TEST_F(GridTest, RowsGrowAndShrinkKeepingTheirTexts)
{
    grid->SetRows(6);
    EXPECT_EQ(grid->GetRows(), 6);
    EXPECT_EQ(grid->GetCellText(3, 1), "Charlie");
    EXPECT_EQ(grid->GetCellText(5, 1), "");
    // Shrinking cuts from the bottom, so the header row and "Delta" in row 1 remain.
    grid->SetRows(2);
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(grid->GetCellText(1, 1), "Delta");
    grid->RemoveRow(1);
    EXPECT_EQ(grid->GetRows(), 1);
    EXPECT_EQ(grid->GetCellText(0, 1), "Name");
}

TEST_F(GridTest, CallsOutsideTheGridChangeNothing)
{
    grid->SetCellText(10, 1, "x");
    grid->SetCellText(1, -1, "x");
    grid->RemoveRow(42);
    grid->SetRowHidden(42, true);
    // A negative count is ignored rather than taken as zero; the row count is still 4 below.
    grid->SetRows(-1);
    // The block starts inside the grid but ends far outside. Colouring it must not add rows to
    // make it fit.
    grid->SetCellRangeProperty(6, 1, 1, 50, 50, 0xFF);
    grid->SetCurrentRow(0); // a header row cannot take the cursor
    EXPECT_EQ(grid->GetCellText(10, 1), "");
    EXPECT_EQ(grid->GetRows(), 4);
    EXPECT_EQ(column(1), QStringList({"Delta", "alpha", "Charlie"}));
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_FALSE(grid->GetRowHidden(42));
}

TEST_F(GridTest, CellValueReadsNumbersAndCheckTexts)
{
    // "TRUE" in any of the tested spellings reads as -1, not 1, so callers should test for
    // non-zero. Blanks around a number are skipped, and text that is no number reads as 0.
    const std::pair<const char*, double> cases[] = {
        {"TRUE", -1.0}, {"true", -1.0}, {"FALSE", 0.0}, {"12.5", 12.5},
        {" -3 ", -3.0}, {"abc", 0.0},   {"", 0.0},
    };
    for (const auto& [text, value] : cases) {
        grid->SetCellText(1, 2, text);
        EXPECT_DOUBLE_EQ(grid->GetCellValue(1, 2), value) << text;
    }
}

// ---- finding and sorting

TEST_F(GridTest, FindRowMatchesTheGivenColumn)
{
    // An empty optional lets FindRow apply its own default. The result is a row number counted
    // with the header rows, or -1 both for no match and for a column outside the grid.
    struct Case
    {
        const char* text;
        std::optional<long> start;
        std::optional<long> col;
        std::optional<bool> caseSensitive;
        std::optional<bool> fullMatch;
        long expected;
    };
    const Case cases[] = {
        {"Delta", {}, 1, {}, {}, 1},     {"ALPHA", {}, 1, {}, {}, 2},  // case-insensitive by default
        {"ALPHA", {}, 1, true, {}, -1},                                // unless asked
        {"Char", {}, 1, {}, {}, -1},                                   // whole text by default
        {"Char", {}, 1, {}, false, 3},                                 // beginning of the text
        {"Omega", {}, 1, {}, {}, -1},                                  // absent text
        {"Delta", 2, 1, {}, {}, -1},                                   // search starts at the given row
        {"k-charlie", {}, 3, {}, {}, 3},                               // hidden columns are searched
        {"2", {}, {}, {}, {}, 2},                                      // column 0 by default
        {"Name", {}, 1, {}, {}, -1},                                   // header rows are skipped by default
        {"Name", 0, 1, {}, {}, 0},       {"Delta", {}, 9, {}, {}, -1}, // column outside the grid
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->FindRow(c.text, c.start, c.col, c.caseSensitive, c.fullMatch), c.expected) << c.text;
}

TEST_F(GridTest, InsertSortFindPutsTheCursorOnTheNewRow)
{
    grid->AddRow("4\tBravo\t7\tk-bravo");
    const long last = grid->GetRows() - 1;
    // The selected column is the sort key and the selected rows are the ones that move, so the
    // block has to reach the row just added.
    grid->SelectRange(grid->GetHeaderRowCount(), 1, last, 1);
    grid->SortSelectedRows(1);
    // The order ignores case: a comparison by character code would put "alpha" after "Delta".
    EXPECT_EQ(column(1), QStringList({"alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(column(3), QStringList({"k-alpha", "k-bravo", "k-charlie", "k-delta"})); // rows move whole

    // Sorting makes earlier row numbers stale. The new row was added as row 4 and now stands at
    // row 2, so it has to be looked up again.
    const long found = grid->FindRow("Bravo", {}, 1);
    ASSERT_EQ(found, 2);
    grid->SetCurrentRow(found);
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    EXPECT_EQ(grid->GetCellText(grid->GetCurrentRow(), 1), "Bravo");
}

TEST_F(GridTest, SortComparesNumbersAsNumbersAndKeepsHeaderRows)
{
    grid->SelectRange(0, 2, grid->GetRows() - 1, 2); // a block that starts on the header row
    grid->SortSelectedRows(1);
    EXPECT_EQ(grid->GetCellText(0, 2), "Number");
    // Compared as text, "100" would come before "40" and "9". Order 1 sorts ascending and order 2
    // descending.
    EXPECT_EQ(column(2), QStringList({"9", "40", "100"}));
    // The selection is still in force after the first sort, so it need not be made again.
    grid->SortSelectedRows(2);
    EXPECT_EQ(column(2), QStringList({"100", "40", "9"}));
}

TEST_F(GridTest, SelectionReportsItsBlockFromEitherEnd)
{
    long r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // The first pair becomes the cursor and the second the opposite end. GetSelection puts the
    // corners in order, so (3,2) to (1,1) is reported as 1, 1, 3, 2, while the current row stays 3
    // and the end row is 1.
    grid->SelectRange(3, 2, 1, 1);
    grid->GetSelection(&r1, &c1, &r2, &c2);
    EXPECT_EQ(std::vector<long>({r1, c1, r2, c2}), std::vector<long>({1, 1, 3, 2}));
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    EXPECT_EQ(grid->GetSelectionEndRow(), 1);

    grid->SelectRange(2, 1); // a single cell
    grid->GetSelection(&r1, &c1, &r2, &c2);
    EXPECT_EQ(std::vector<long>({r1, c1, r2, c2}), std::vector<long>({2, 1, 2, 1}));
    EXPECT_EQ(grid->GetSelectionEndRow(), 2);
    grid->SelectRange(2, 0); // a line selected by its number in the header column
    // Adding a row must leave the cursor where it is, even in column 0.
    grid->AddRow("4\tEcho");
    EXPECT_EQ(grid->GetCurrentRow(), 2);
    EXPECT_EQ(grid->GetCurrentCol(), 0);

    grid->SelectRange(1, 1, 4, 2);
    // Rows 0 to 2 remain, so the selected rows 1 to 4 shrink to 1 to 2.
    grid->SetRows(3); // the block is cut with the rows
    grid->GetSelection(&r1, &c1, &r2, &c2);
    EXPECT_EQ(std::vector<long>({r1, c1, r2, c2}), std::vector<long>({1, 1, 2, 2}));
}

// ---- hidden rows, groups, merging

TEST_F(GridTest, ReadersSkipHiddenAndGroupRows)
{
    // Inserting at row 1 pushes the others down: "Delta" is now row 2, "alpha" row 3 and "Charlie"
    // row 4.
    grid->AddRow("Group A", 1);
    grid->SetRowIsGroup(1, true);
    grid->SetRowHidden(3, true); // "alpha"
    QStringList read;
    for (long r = grid->GetHeaderRowCount(); r < grid->GetRows(); ++r) {
        // Hidden rows and group rows still count in GetRows, so a reader has to test for both.
        if (grid->GetRowHidden(r) || grid->GetRowIsGroup(r))
            continue;
        read << grid->GetCellText(r, 1);
    }
    EXPECT_EQ(read, QStringList({"Delta", "Charlie"}));
    // GetRowHidden is the grid's own answer and isRowHidden that of the Qt view; the two must
    // agree after hiding and after showing.
    EXPECT_TRUE(grid->isRowHidden(3));
    grid->SetRowHidden(3, false);
    EXPECT_FALSE(grid->GetRowHidden(3));
    EXPECT_FALSE(grid->isRowHidden(3));
}

TEST_F(GridTest, HiddenRowsMoveWithTheirTextsWhenSorted)
{
    grid->SetRowHidden(1, true); // "Delta"
    grid->SelectRange(1, 1, grid->GetRows() - 1, 1);
    grid->SortSelectedRows(1);
    // FindRow also finds hidden rows, which is how the moved one is located here.
    const long delta = grid->FindRow("Delta", {}, 1);
    ASSERT_EQ(delta, 3);
    for (long r = 1; r < grid->GetRows(); ++r) {
        // The flag belongs to the row and not to its position. "Delta" takes it from row 1 to row
        // 3, and row 1, now holding "alpha", must be visible.
        EXPECT_EQ(grid->GetRowHidden(r), r == delta) << r;
        EXPECT_EQ(grid->isRowHidden(int(r)), r == delta) << r;
    }
}

TEST_F(GridTest, HiddenColumnsKeepTheirData)
{
    // Column -1 addresses all columns at once.
    grid->SetColHidden(-1, true);
    for (int c = 0; c < grid->GetCols(); ++c)
        EXPECT_TRUE(grid->isColumnHidden(c)) << c;
    grid->SetColHidden(-1, false);
    grid->SetColHidden(3, true);
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_FALSE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->GetCellText(2, 3), "k-alpha");

    grid->SetColWidth(3, 1440); // a hidden column keeps its width for when it is shown
    // Widths are kept in whole pixels, so the value read back may be off by one pixel in twips,
    // which is 15 at 96 dpi.
    EXPECT_NEAR(grid->GetColWidth(3), 1440, 1440.0 / grid->logicalDpiX());
    EXPECT_EQ(grid->columnWidth(3), 0);
    grid->SetColHidden(3, false);
    // 1440 twips are one inch, so the column returns with as many pixels as the screen has per
    // inch.
    EXPECT_EQ(grid->columnWidth(3), grid->logicalDpiX());
}

TEST_F(GridTest, MergingJoinsEqualNeighboursOfFlaggedRowsAndColumns)
{
    grid->SetRows(5);
    // Rows 2 to 4 of column 0 now hold the same text and form one run of three, which the span
    // check below expects.
    for (long r = 2; r <= 4; ++r)
        grid->SetCellText(r, 0, "Y");
    grid->SetCellText(0, 0, "Axis");
    grid->SetCellText(0, 1, "Axis");
    grid->SetRowMerge(0, true);
    grid->SetColMerge(0, true);
    grid->Refresh();
    EXPECT_EQ(grid->columnSpan(0, 0), 1) << "merging is off until a merge mode is set";

    grid->SetMergeMode(1);
    grid->Refresh();
    EXPECT_EQ(grid->columnSpan(0, 0), 2);
    EXPECT_EQ(grid->rowSpan(0, 0), 1); // already part of the row's merge
    EXPECT_EQ(grid->rowSpan(2, 0), 3);
    EXPECT_EQ(grid->columnSpan(1, 1), 1); // row 1 is not flagged

    // The run becomes Y, X, Y. Only direct neighbours join, so the two remaining "Y" cells stay
    // apart.
    grid->SetCellText(3, 0, "X");
    grid->Refresh();
    EXPECT_EQ(grid->rowSpan(2, 0), 1);
}

TEST_F(GridTest, HeaderRowsAndColumnsStayInPlaceWhenScrolled)
{
    grid->SetRows(200);
    grid->SetCellText(100, 1, "far down");
    // A small window makes sure that 200 rows have to scroll.
    grid->resize(300, 200);
    // Lets the view handle the pending resize before the top row is set, as the scroll range
    // depends on the viewport's size.
    QApplication::processEvents();
    grid->SetTopRow(100);
    QApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    const int headerHeight = grid->rowHeight(0);
    const QRect far = grid->visualRect(index(100, 1));
    EXPECT_EQ(far.top(), headerHeight) << "the top row shows right below the header row";

    const QImage shot = grid->grab().toImage();
    // visualRect counts from the viewport, whereas the picture shows the whole widget, so the
    // viewport's offset is added. The point lies near the right edge of the title cell to hit
    // background rather than text.
    const QPoint inTitle = grid->viewport()->pos() + QPoint(far.right() - 2, headerHeight / 2);
    EXPECT_EQ(QColor(shot.pixel(inTitle)), grid->palette().color(QPalette::Button));

    click(100, 1); // moves the cursor to the row shown below the header
    EXPECT_EQ(grid->GetCurrentRow(), 100);
    // This point is over the title in row 0, while in scrolled coordinates a data row lies beneath
    // it. The grid must answer with what is drawn on top.
    const QPoint titleCell(far.center().x(), headerHeight / 2);
    QMouseEvent press(QEvent::MouseButtonPress, titleCell, grid->viewport()->mapToGlobal(titleCell),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    EXPECT_EQ(grid->GetMouseRow(), 0) << "the header row is under the pointer, not the row scrolled below it";
    EXPECT_EQ(grid->GetMouseCol(), 1);
    // A press on the header row updates the mouse cell but leaves the cursor alone.
    EXPECT_EQ(grid->GetCurrentRow(), 100);

    const QPoint rowTitle(grid->columnWidth(0) / 2, far.center().y()); // the header column, scrolled along
    // No button is held: plain hovering is enough to update the mouse row and column.
    QMouseEvent move(QEvent::MouseMove, rowTitle, grid->viewport()->mapToGlobal(rowTitle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(grid->GetMouseRow(), 100);
    EXPECT_EQ(grid->GetMouseCol(), 0);
}

// ---- look

TEST_F(GridTest, ColoursOfSelectorsSixAndSevenReadBack)
{
    const QPalette palette = grid->palette();
    struct Case
    {
        long colorRef;
        QColor expected;
    };
    // Plain values hold red in the lowest byte, then green, then blue, so 0x00C8A0 is red A0,
    // green C8, blue 00. With the top bit set, the low byte names a system colour, which is looked
    // up in the palette.
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {0x00C8A0, QColor(0xA0, 0xC8, 0)},
        {0x8000000F, palette.color(QPalette::Button)},
        {0x80000005, palette.color(QPalette::Base)},
        {0x80000018, palette.color(QPalette::ToolTipBase)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.colorRef, 16).toStdString());
        grid->SetCellRangeProperty(6, 1, 1, 2, 2, c.colorRef);
        // Selector 6 colours the background and selector 7 the text. Without a second corner the
        // call covers just the cell at row 3, column 2.
        grid->SetCellRangeProperty(7, 3, 2, std::nullopt, std::nullopt, c.colorRef);
        for (long r = 1; r <= 2; ++r)
            for (long col = 1; col <= 2; ++col)
                EXPECT_EQ(index(r, col).data(Qt::BackgroundRole).value<QColor>(), c.expected);
        EXPECT_EQ(index(3, 2).data(Qt::ForegroundRole).value<QColor>(), c.expected);
        EXPECT_FALSE(index(3, 1).data(Qt::ForegroundRole).isValid()); // outside the single cell
    }
    // These two give the last row and the last column as indexes, one less than the counts.
    EXPECT_EQ(grid->GetProperty86(), grid->GetRows() - 1);
    EXPECT_EQ(grid->GetProperty87(), grid->GetCols() - 1);
}

TEST_F(GridTest, BackAndSelectionColoursKeepTheirValues)
{
    grid->SetBackColor(0xFFFFFF);
    grid->SetSelectionBackColor(0xC000FF);
    grid->SetProperty20(0x8000000F);
    EXPECT_EQ(grid->GetSelectionBackColor(), 0xC000FF);
    EXPECT_EQ(grid->GetProperty20(), 0x8000000F);
    // The bytes C0, 00, FF are blue, green and red, hence the reversed order in QColor.
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(0xFF, 0x00, 0xC0));
    EXPECT_EQ(index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // The white back colour reaches data cells, while the header row keeps the button colour.
    EXPECT_EQ(index(0, 1).data(Qt::BackgroundRole).value<QColor>(), grid->palette().color(QPalette::Button));
}

TEST_F(GridTest, SizesAreTwipsAtTheScreenResolution)
{
    // An inch has 1440 twips. At 96 dpi a pixel is 15 twips, so 630 twips become 42 pixels, and
    // 200 twips round from 13.33 to 13.
    const double pixelsPerTwip = grid->logicalDpiX() / 1440.0;
    for (long twips : {200L, 630L, 1440L, 2000L}) {
        grid->SetColWidth(2, twips);
        EXPECT_EQ(grid->columnWidth(2), qRound(twips * pixelsPerTwip));
        EXPECT_NEAR(grid->GetColWidth(2), twips, 1440.0 / grid->logicalDpiX());
        grid->SetRowHeight(1, twips);
        EXPECT_NEAR(grid->GetRowHeight(1), twips, 1440.0 / grid->logicalDpiY());
    }
}

TEST_F(GridTest, AutoFitWidensToTheLongestTextPlusExtraSpace)
{
    grid->SetCellText(2, 1, "a considerably longer name than the others");
    // The arguments are the first and last column, a flag for equal widths and extra space in
    // twips.
    grid->AutoFitColumns(0, grid->GetCols() - 1, 0, 0);
    const int fitted = grid->columnWidth(1);
    EXPECT_GT(fitted, grid->fontMetrics().horizontalAdvance("a considerably longer name than the others"));
    EXPECT_LT(grid->columnWidth(2), fitted);

    grid->AutoFitColumns(1, 1, 0, 1440);
    // 1440 twips of extra space add one inch in pixels; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(grid->columnWidth(1), fitted + grid->logicalDpiX(), 1);

    grid->AutoFitColumns(1, 2, 1, 0); // equal widths
    EXPECT_EQ(grid->columnWidth(1), grid->columnWidth(2));
}

TEST_F(GridTest, AutoFitLeavesTheTextBesideACellButton)
{
    const QString text = QStringLiteral("sin(-90 to 90)");
    grid->SetCellText(2, 1, text);
    // The list "..." gives the column's cells a button, which takes up room at the right of the
    // cell.
    grid->SetColComboList(1, QStringLiteral("..."));
    grid->AutoFitColumns(1, 1, 0, 0);
    // Taken after fitting, because the rectangle follows the new column width.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    const QRect button = controls::GridDelegate::cellButtonRect(cell);
    // The room left of the button has to hold the whole text. A width fitted to the text alone
    // would let the button cover its end.
    EXPECT_GE(button.left() - cell.left(), grid->fontMetrics().horizontalAdvance(text));
}

TEST_F(GridTest, AutoFitMeasuresAgainAfterAFontChange)
{
    const QString text = QStringLiteral("a considerably longer name than the others");
    grid->SetCellText(2, 1, text);
    // This first fit measures the text in the old font. The second must not rely on that result,
    // although the text itself is unchanged.
    grid->AutoFitColumns(1, 1, 0, 0);
    const int before = grid->columnWidth(1);
    grid->SetFontSize(float(grid->font().pointSizeF() * 2));
    grid->AutoFitColumns(1, 1, 0, 0);
    EXPECT_GT(grid->columnWidth(1), before) << "the widths measured in the old font are not reused";
    EXPECT_GT(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(text));
}

TEST_F(GridTest, FontNameAndSizeReadBack)
{
    grid->SetFontName("Arial");
    grid->SetFontSize(10.0f);
    EXPECT_EQ(grid->GetFontName(), "Arial");
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 10.0);
    // A size that is not positive cannot be a font size, so the earlier 10 points stay in force.
    grid->SetFontSize(-1.0f); // refused
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 10.0);
}

// Needs no grid: the conversion depends on nothing but the value and the palette passed in.
TEST(GridColorsTest, SystemColoursComeFromThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
    EXPECT_EQ(controls::colorFromColorRef(0x8000000F, palette), QColor(1, 2, 3));
    EXPECT_EQ(controls::colorFromColorRef(0x8000000E, palette), QColor(4, 5, 6));
    // As a signed 32-bit number this value is negative and widens to 0xFFFFFFFF8000000F in 64
    // bits, so the extra high bits must not hide the system colour.
    EXPECT_EQ(controls::colorFromColorRef(qint32(0x8000000F), palette), QColor(1, 2, 3)); // sign-extended
    // The way back puts red 0x11 in the lowest byte and blue 0x33 in the highest of the three.
    EXPECT_EQ(controls::colorRefFromColor(QColor(0x11, 0x22, 0x33)), 0x332211);
}

// ---- cursor, mouse and keys

TEST_F(GridTest, CursorMoveCanBeCancelledAndIsReported)
{
    std::vector<std::vector<long>> after;
    // Both handlers capture by reference, so changing this flag later switches the connected
    // handler from refusing to allowing.
    bool refuse = true;
    QObject::connect(grid.get(), &CVSFlexGrid::BeforeCursorMove,
                     [&](long, long, long, long, bool* cancel) { *cancel = refuse; });
    // Receives the old row and column followed by the new ones.
    QObject::connect(grid.get(), &CVSFlexGrid::AfterCursorMove, [&](long r0, long c0, long r1, long c1) {
        after.push_back({r0, c0, r1, c1});
    });
    grid->SetCurrentRow(3);
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    // A refused move sends no report, so listeners never hear of a cell that was not entered.
    EXPECT_TRUE(after.empty());

    refuse = false;
    grid->SetCurrentRow(3);
    grid->SetCurrentCol(2);
    EXPECT_EQ(grid->GetCurrentRow(), 3);
    EXPECT_EQ(grid->GetCurrentCol(), 2);
    // Two setters make two separate moves, the second starting where the first ended: (1,1) to
    // (3,1), then (3,1) to (3,2).
    EXPECT_EQ(after, (std::vector<std::vector<long>>{{1, 1, 3, 1}, {3, 1, 3, 2}}));
}

TEST_F(GridTest, ClickReportsTheCellUnderTheMouseAndMovesOnlyOnDataCells)
{
    int clicks = 0;
    QObject::connect(grid.get(), &CVSFlexGrid::Click, [&] { ++clicks; });
    // The cursor starts in row 1, so finding it in row 2 afterwards shows that the click moved it.
    click(2, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->GetMouseRow(), 2);
    EXPECT_EQ(grid->GetMouseCol(), 2);
    EXPECT_EQ(grid->GetCurrentRow(), 2);

    click(0, 1); // header row: reported, cursor stays
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid->GetMouseRow(), 0);
    EXPECT_EQ(grid->GetCurrentRow(), 2);
}

TEST_F(GridTest, KeyDownHandlerCanTakeTheKey)
{
    short seen = 0;
    bool take = true;
    // The key is passed by pointer. A handler that writes 0 uses it up, and the grid then skips
    // its own action.
    QObject::connect(grid.get(), &CVSFlexGrid::KeyDown, [&](short* key, short) {
        seen = *key;
        if (take)
            *key = 0;
    });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &down);
    // The handler sees the Windows virtual key code for the down arrow, not the Qt key value that
    // was sent.
    EXPECT_EQ(seen, 0x28);
    EXPECT_EQ(grid->GetCurrentRow(), 1);

    // With the handler only watching, the same key press moves the cursor from row 1 to row 2.
    take = false;
    QApplication::sendEvent(grid.get(), &down);
    EXPECT_EQ(grid->GetCurrentRow(), 2);
}

TEST_F(GridTest, TheUserWidensAColumnByDraggingItsEdgeInTheHeaderRowWhereAllowed)
{
    for (const long allow : {0L, 1L}) {
        // Gives each pass a fresh grid with its original widths; the signal is connected
        // afterwards so that it belongs to the grid under test.
        SetUp();
        SCOPED_TRACE(allow);
        int clicks = 0;
        QObject::connect(grid.get(), &CVSFlexGrid::Click, [&] { ++clicks; });
        grid->SetAllowUserResizing(allow);
        const int width = grid->columnWidth(1);
        const QRect header = grid->visualRect(grid->model()->index(0, 1));
        // right() is the last pixel inside column 1, so the press lands on that column and not on
        // its neighbour.
        const QPoint edge(header.right(), header.center().y());
        userinput::mousePress(grid->viewport(), edge);
        // The held button is passed along, since a move without one would be hovering and not a
        // drag.
        userinput::mouseMove(grid->viewport(), edge + QPoint(30, 0), Qt::LeftButton);
        userinput::mouseRelease(grid->viewport(), edge + QPoint(30, 0));
        // The edge follows the mouse pixel by pixel, so a drag of 30 widens the column by exactly
        // 30.
        EXPECT_EQ(grid->columnWidth(1), allow ? width + 30 : width);
        // With resizing off, the same press and release count as an ordinary click on the header
        // cell.
        EXPECT_EQ(clicks, allow ? 0 : 1); // a drag of the edge is no click on a cell
        EXPECT_EQ(grid->GetCellText(0, 1), "Name");
    }
}
