/*
 * Checks the parameters window as a frame around three panes: how the grid and the description
 * share the height, whether texts fit their widths, and how group selection, printing and closing
 * work through the frame. The tests that resize the frame call processEvents() before they
 * measure, so that pending layout work is done. The height calculation is tested alone, without a
 * window.
 */
#include "ParametersWindowFixture.h"

#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeWidget>

TEST(ParametersFrameLayout, TheGridPaneTakesSixTenthsOfTheHeightBelowTheBars)
{
    // The results fit six tenths of cy - 70, with the fraction dropped and 12 as the least: 170
    // gives 60, 91 gives 12.6 and so 12, and 80 would give 6 but is raised to 12.
    const std::pair<int, int> cases[] = {{80, 12}, {90, 12}, {91, 12}, {170, 60}, {1070, 600}};
    for (const auto& [cy, height] : cases)
        EXPECT_EQ(CParametersFrame::GridPaneHeight(cy), height) << cy;
}

TEST_F(ParametersWindowTest, AFrameSizedAfterItsCreationGivesTheRoomToTheGrid)
{
    openProject();
    QWidget* description = frame->GetParDescription();
    int descriptionHeight = -1;
    // The main frame sizes the window after creating it (to the area or the saved layout).
    for (const int height : {500, 700, 400}) {
        frame->resize(700, height);
        QApplication::processEvents();
        const int rowHeight = grid->rowHeight(1);
        EXPECT_GT(grid->height(), height / 2) << height;
        EXPECT_GE(grid->viewport()->height(), 5 * rowHeight) << height;
        // The height measured at 500 is the reference for 700 and 400, so what the frame gains or
        // loses has to go to the grid.
        if (descriptionHeight < 0)
            descriptionHeight = description->height();
        EXPECT_EQ(description->height(), descriptionHeight) << height;
        EXPECT_GE(description->height(), 2 * description->fontMetrics().lineSpacing()) << height;
    }
}

// A window made small keeps rows of the grid in sight: the description pane gives up its room first,
// down to two lines.
TEST_F(ParametersWindowTest, AFrameMadeSmallKeepsRowsOfTheGridInSight)
{
    openProject();
    QWidget* description = frame->GetParDescription();
    for (const int height : {300, 240, 180, 120}) {
        frame->resize(700, height);
        QApplication::processEvents();
        // The titles are in row 0 of the grid itself, so the header counts as one of the five
        // rows.
        EXPECT_GE(grid->viewport()->height(), 5 * grid->rowHeight(1)) << height;
        EXPECT_GE(description->height(), 2 * description->fontMetrics().lineSpacing()) << height;
    }
}

TEST_F(ParametersWindowTest, EveryShownColumnIsWideEnoughForItsTexts)
{
    openProject();
    const QFontMetrics metrics(grid->font());
    for (long col = 0; col < grid->GetCols(); ++col) {
        // Qt reports a width of 0 for a hidden column, so the comparison below would fail for it.
        if (grid->isColumnHidden(int(col)))
            continue;
        int widest = 0;
        // Starts at row 0 so that the column titles have to fit as well as the values.
        for (long row = 0; row < grid->GetRows(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(grid->GetCellText(row, col)));
        EXPECT_GE(grid->columnWidth(int(col)), widest) << grid->GetCellText(0, col).toStdString();
    }
}

TEST_F(ParametersWindowTest, TheGroupListShowsEveryGroupNameWhole)
{
    openProject();
    frame->resize(700, 500);
    QApplication::processEvents();
    QTreeWidget* list = frame->GetParGroup()->GetListCtrl();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QString name = list->topLevelItem(i)->text(0);
        EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(name))
            << name.toStdString();
    }
}

TEST_F(ParametersWindowTest, TheFrameRegistersItselfAndHidesInsteadOfClosing)
{
    openProject();
    EXPECT_EQ(mainFrame->m_pParametersFrame, frame);
    EXPECT_EQ(frame->GetWindowTag(), "PAR");
    EXPECT_EQ(doc->m_pGrid, grid);
    EXPECT_EQ(frame->GetParGroup()->m_pParametersView, view);

    frame->close();
    QApplication::processEvents();
    // Stops the test here if the frame was destroyed, because the next line still uses it.
    ASSERT_FALSE(mainFrame->m_pParametersFrame.isNull());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(ParametersWindowTest, TheGroupListOffersAllFirstAndFiltersTheGrid)
{
    openProject();
    QTreeWidget* list = frame->GetParGroup()->GetListCtrl();
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "ALL");
    EXPECT_EQ(list->topLevelItem(6)->text(0), "Motor Data");

    list->setCurrentItem(list->topLevelItem(6)); // as the arrow keys do
    EXPECT_EQ(mainFrame->m_strParameterGroup, "Motor Data");
    EXPECT_TRUE(grid->GetRowHidden(rowOf("Pn000")));
    // The filter hid the row of Pn000, so the description has to belong to the row that is current
    // now.
    EXPECT_EQ(frame->GetParDescription()->CurrentDescription(),
              cell(grid->GetCellText(grid->GetCurrentRow(), CParametersView::ColId),
                   CParametersView::ColDescription));

    // The signal is emitted without making ALL the current item, so the click has to filter by
    // itself and not through a change of the current item.
    emit list->itemClicked(list->topLevelItem(0), 0);
    EXPECT_FALSE(grid->GetRowHidden(rowOf("Pn000")));
}

TEST_F(ParametersWindowTest, PrintParametersWritesTheGridToTheChosenPrinter)
{
    openProject();
    const QString pdf = folder->filePath("Parameters.pdf");
    QString docName;
    // Set up before the command, because the print dialog opens while OnCmdMsg runs. The answer
    // sends the output to a PDF file, so the test needs no real printer.
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        // The cast to a reference throws if some other dialog comes up, so a wrong dialog cannot
        // pass unnoticed.
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        docName = printer->docName();
        dialog.done(QDialog::Accepted); // as chosen in the dialog
    });
    // Kept for comparison: printing must leave the column width on the screen as it was.
    const long width = grid->GetColWidth(CParametersView::ColDescription);
    frame->setFocus();
    ASSERT_TRUE(frame->OnCmdMsg(res::ID_FILE_PRINT_PARAMETERS));

    EXPECT_EQ(docName, frame->windowTitle());
    EXPECT_EQ(grid->GetColWidth(CParametersView::ColDescription), width);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with these five characters, so this shows that a document was really
    // written.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}
