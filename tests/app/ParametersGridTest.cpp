// The parameters window of a project opened with File > Open, worked with keys and clicks: Ctrl+C copies
// what is selected, and a value that cannot be changed while writing is locked says so.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace {

using View = CParametersView;

// Opens a small project file through the Open command and shows the parameters window maximised,
// so the tests can send real clicks and keys to its grid. rowOf() finds a parameter's row by its
// key, cellCentre() turns row and column into a point to click, and cell() reads the text to
// compare. SetUp() ends by resetting the recorded interaction, so the tests see only messages they
// caused themselves.
class ParametersGrid : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        folder->writeFile("Project.VUZ", "[Versions]\r\nBuild=320\r\n[Parameters]\r\nPn100=45\r\n");
        // The file name is supplied before the command runs, because the command asks for it while
        // it executes.
        chooseFile(folder->filePath("Project.VUZ"));
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
        auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        grid = doc->m_pGrid;
        view = qobject_cast<CParametersFrame*>(frame->m_pParametersFrame.data())->GetParametersView();
        if (!frame->m_pParametersFrame->isVisible()) {
            ASSERT_TRUE(frame->commandRouter().Execute(res::ID_VIEW_PARAMETERS));
        }
        frame->m_pParametersFrame->showMaximized();
        // Lets the pending show and layout events run, as the click points are computed from the
        // grid's laid out cells.
        QApplication::processEvents();
        fw::interaction().reset();
    }

    // The search starts at row 1, past the heading row.
    long rowOf(const QString& key) const { return grid->FindRow(key, 1, View::ColId); }
    QPoint cellCentre(long row, long col) const
    {
        // Scrolling comes first: visualRect() gives viewport coordinates that depend on the scroll
        // position. For the same reason a point is good only until the next scroll, so take it
        // right before the click and send the click to the viewport.
        grid->scrollTo(grid->model()->index(int(row), int(col)));
        return grid->visualRect(grid->model()->index(int(row), int(col))).center();
    }
    QString cell(long row, long col) const { return grid->GetCellText(row, col); }

    CMainFrame* frame = nullptr;
    CVSFlexGrid* grid = nullptr;
    CParametersView* view = nullptr;
};

TEST_F(ParametersGrid, CtrlCCopiesTheSelectedCellsNotOnlyTheCurrentOne)
{
    const long first = rowOf("Pn100");
    ASSERT_GT(first, 0);
    const struct
    {
        const char* name;
        long lastRow;
        long fromCol; // the column clicked first; the block ends in the Value column
    } cases[] = {
        {"one value", first, View::ColValue},
        {"values of three rows", first + 2, View::ColValue},
        {"keys and values of two rows", first + 1, View::ColId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the text copied by the previous case could hide a copy that did
        // nothing.
        QGuiApplication::clipboard()->clear();
        userinput::click(grid->viewport(), cellCentre(first, c.fromCol));
        // Shift extends the selection from the cell clicked before. In the first case both clicks
        // hit the same cell, which leaves a block of one.
        userinput::click(grid->viewport(), cellCentre(c.lastRow, View::ColValue), Qt::LeftButton,
                         Qt::ShiftModifier);
        userinput::key(grid, Qt::Key_C, Qt::ControlModifier);
        // Builds the text from the grid itself: tabs between cells, line feeds between rows, none
        // at the end, hidden columns left out. For the third case that is two lines, each running
        // from the key to the value.
        QStringList expected;
        for (long row = first; row <= c.lastRow; ++row) {
            QStringList cells;
            for (long col = c.fromCol; col <= View::ColValue; ++col)
                if (!grid->isColumnHidden(int(col)))
                    cells << cell(row, col);
            expected << cells.join('\t');
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join('\n'));
    }
}

// Off-line nothing has unlocked writing: a value that needs the password cannot be changed, and the
// double click, Enter or the right click that tries says why.
TEST_F(ParametersGrid, ALockedPasswordRowSaysWhyItIsNotEdited)
{
    const long row = rowOf("Pn192");
    // Guards the test's premise: if the row did not need the password, the refusal would not be
    // what is tested.
    ASSERT_EQ(cell(row, View::ColNeedPassword), "TRUE");
    const QString told =
        "Pn192 can be changed only after the password has been entered with Maintenance > Password.";
    enum class Try { DoubleClick, Enter };
    for (const Try how : {Try::DoubleClick, Try::Enter}) {
        SCOPED_TRACE(how == Try::Enter ? "Enter" : "double click");
        // Each way of trying starts with no recorded messages, so the exact comparison below also
        // proves that the message comes once per try.
        fw::interaction().reset();
        const QString before = cell(row, View::ColValue);
        if (how == Try::DoubleClick) {
            userinput::doubleClick(grid->viewport(), cellCentre(row, View::ColValue));
        } else {
            // The click makes the value cell current, so that Enter applies to it.
            userinput::click(grid->viewport(), cellCentre(row, View::ColValue));
            userinput::key(grid, Qt::Key_Return);
        }
        QApplication::processEvents();
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{told});
        EXPECT_EQ(cell(row, View::ColValue), before);
    }

    // A row without the password opens its editor and says nothing.
    fw::interaction().reset();
    // The same double click opens the editor here, so the refusal above belongs to the password
    // row and not to the whole grid.
    userinput::doubleClick(grid->viewport(), cellCentre(rowOf("Pn100"), View::ColValue));
    QApplication::processEvents();
    EXPECT_TRUE(grid->isEditing());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

} // namespace
