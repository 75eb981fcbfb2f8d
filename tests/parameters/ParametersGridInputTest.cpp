// The parameters grid as the user works it: clicks, double clicks, Enter and typing on the real grid
// and its cell editor; the description pane and the column widths as the user sees them.
#include "ParametersWindowFixture.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

class ParametersGridInputTest : public ParametersWindowTest
{
protected:
    // Simulated clicks need the final positions of the cells, so the window is sized, shown and
    // laid out before a test goes on.
    void openShownProject()
    {
        openProject();
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
    }

    // Every value of the grid, by key.
    QMap<QString, QString> values() const
    {
        QMap<QString, QString> all;
        // Row 0 holds the column titles and is left out.
        for (long row = 1; row < grid->GetRows(); ++row)
            all[grid->GetCellText(row, CParametersView::ColId)] =
                grid->GetCellText(row, CParametersView::ColValue);
        return all;
    }
};

TEST_F(ParametersGridInputTest, ATypedValueIsStoredInItsFormOrRefusedAndTheOldValueStays)
{
    enum Opening { DoubleClick, Enter };
    struct Case
    {
        const char* key;
        Opening opening;
        const char* typed;
        const char* stored;
        // A refused text has to beep, and an accepted one must not.
        bool refused;
    };
    const Case cases[] = {
        {"Pn103", DoubleClick, "+250", "250", false}, {"Pn103", Enter, " 500 ", "500", false},
        {"Pn40B", Enter, "-5", "-5", false},          {"Pn000", DoubleClick, "0x10", "0x0010", false},
        {"Pn000", Enter, "0x00d0", "0x00D0", false},  {"Pn103", Enter, "12a", "100", true},
        {"Pn103", DoubleClick, "10001", "100", true}, // above the maximum
        {"Pn000", Enter, "10", "0x00D0", true},       // a hexadecimal value needs its prefix
    };
    openShownProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- '" + c.typed + "'");
        // Several cases use the same row, so each starts from the default: after 500 was stored in
        // Pn103, the refused 12a has to leave 100.
        grid->SetCellText(rowOf(c.key), CParametersView::ColValue, cell(c.key, CParametersView::ColDefault));
        // The count runs on through all cases, so only its growth within this case tells
        // something.
        const int beeps = fw::interaction().beepCount();
        if (c.opening == DoubleClick) {
            doubleClickCell(c.key, CParametersView::ColValue);
        } else {
            // The click goes to the key column, so Enter has to open the editor of the value
            // column from another cell of the row.
            clickCell(c.key, CParametersView::ColId);
            userinput::keyClick(grid, Qt::Key_Return);
        }
        QWidget* editor = valueEditor(c.key);
        ASSERT_NE(editor, nullptr);
        // Selects the old text so that the typed one replaces it instead of being added to it.
        userinput::keyClick(editor, Qt::Key_A, {}, Qt::ControlModifier);
        userinput::keyClicks(editor, c.typed);
        userinput::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();

        // The key that confirms a value is also the one that opens the editor; if the grid got it
        // as well, the cell would be open again.
        EXPECT_FALSE(grid->isEditing()) << "no editor left open, none opened again";
        EXPECT_EQ(value(c.key), c.stored);
        EXPECT_EQ(fw::interaction().beepCount() > beeps, c.refused);
        // Confirming with Enter must not move on to the next row.
        EXPECT_EQ(grid->GetCurrentRow(), rowOf(c.key));
    }
}

TEST_F(ParametersGridInputTest, TypingOnTheGridOpensNoEditorAndMovesToNoOtherParameter)
{
    openShownProject();
    const QMap<QString, QString> before = values();
    for (const char* key : {"Pn192", "Pn103"}) { // the first needs the password, writing is locked
        SCOPED_TRACE(key);
        clickCell(key, CParametersView::ColValue);
        // A Qt item view can answer typed characters by opening an editor or by jumping to an item
        // whose text starts with them; the grid must do neither.
        userinput::keyClicks(grid, "1234");
        QApplication::processEvents();
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(grid->GetCurrentRow(), rowOf(key));
    }
    // Compares the whole grid, so digits that landed in some other row are found too.
    EXPECT_EQ(values(), before);
}

TEST_F(ParametersGridInputTest, TheDescriptionIsLaidOutToThePaneAndScrollsWhenLonger)
{
    openShownProject();
    QPlainTextEdit* text = frame->GetParDescription()->TextBox();
    // Counts the lines after wrapping and checks on the way that none is wider than the pane. A
    // block is one paragraph, and its layout holds as many lines as the wrapping made of it.
    const auto laidOutLines = [text] {
        int lines = 0;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                EXPECT_LE(layout->lineAt(i).naturalTextWidth(), text->viewport()->width());
                ++lines;
            }
        }
        return lines;
    };

    clickCell("Pn000", CParametersView::ColId);
    EXPECT_EQ(text->toPlainText(), cell("Pn000", CParametersView::ColDescription));
    const int wideLines = laidOutLines();

    frame->resize(260, 700); // a narrow window: more lines than the pane shows
    QApplication::processEvents();
    const int narrowLines = laidOutLines();
    EXPECT_GT(narrowLines, wideLines);
    // The division drops a line that fits only in part: a height of 50 with lines of 15 counts as
    // 3.
    const int shownLines = text->viewport()->height() / text->fontMetrics().lineSpacing();
    // Without more lines than the pane shows there would be nothing to scroll, and the checks
    // below would prove nothing.
    ASSERT_GT(narrowLines, shownLines);
    // Scrolled to its end, the pane shows the last line whole.
    QScrollBar* scroll = text->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    // A cursor of its own on the document leaves the cursor of the text box, and with it the
    // scroll position, alone.
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    // cursorRect() counts from the top of the visible part, so 0 and the viewport height are the
    // bounds for a line that is shown whole.
    EXPECT_LE(text->cursorRect(end).bottom(), text->viewport()->height());
    EXPECT_GE(text->cursorRect(end).top(), 0);

    userinput::keyClick(grid, Qt::Key_Down); // the pane follows the cursor
    EXPECT_EQ(text->toPlainText(), cell("Pn001", CParametersView::ColDescription));
}

TEST_F(ParametersGridInputTest, TheUserChangesAColumnsWidthByDraggingItsHeaderEdge)
{
    openShownProject();
    const int col = CParametersView::ColDescription;
    const int width = grid->columnWidth(col);
    // The header is row 0 of the grid and no separate header widget, so its place comes from a
    // cell and the mouse events go to the viewport.
    const QRect header = grid->visualRect(grid->model()->index(0, col));
    const QPoint edge(header.right(), header.center().y());
    userinput::mousePress(grid->viewport(), edge);
    // The pointer moves 60 pixels to the left with the button held, so the column has to lose
    // exactly 60.
    userinput::mouseMove(grid->viewport(), edge - QPoint(60, 0), Qt::LeftButton);
    userinput::mouseRelease(grid->viewport(), edge - QPoint(60, 0));
    EXPECT_EQ(grid->columnWidth(col), width - 60);
    EXPECT_FALSE(grid->isEditing());
}
