// The program window: the grid of lines, the line clipboard, editing, deleting, the context menu, closing
// and printing.
#include "ProgramFixture.h"

#include "fw/CmdUI.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Adds shortcuts for selecting rows, asking a command's enabled state and reading the text colour.
// The selection helper passes rows on as given, so the tests choose whether the empty row is
// included.
class ProgramViewTest : public ProgramTest
{
protected:
    // Copy or Cut, with the rows first .. last selected.
    void select(long first, long last)
    {
        grid->SelectRange(first, CProgramView::ColText, last, CProgramView::ColText);
    }
    // Asks the view's update handler directly, so no menu or toolbar has to exist.
    bool enabled(int id)
    {
        fw::CmdUI ui(id);
        view->OnUpdateCmdUI(ui);
        return ui.IsEnabled();
    }
    QColor textColour(int row) const
    {
        return grid->model()->index(row, CProgramView::ColText).data(Qt::ForegroundRole).value<QColor>();
    }
};

TEST_F(ProgramViewTest, TheSectionShowsItsLinesNumberedWithTheEmptyRowAfterThem)
{
    // Key 4 is missing, so key 5 is not read; a line split at blanks; a name in the wrong letter case keeps
    // its place and its text as a line of no command.
    openProject("[Program]\r\n1=MoveAbsolute 100 200\r\n2=servo,On\r\n3=Servo,Off\r\n5=Home\r\n");
    EXPECT_EQ(rowTexts(), (QStringList{"1|MoveAbsolute  100  200  ", "2|servo,On", "3|Servo  Off", "4|"}));
    // The text takes the command's colour (0x00BBGGRR): MoveAbsolute 0x800000 navy, Servo 0x000080 maroon.
    EXPECT_EQ(textColour(0), QColor(0, 0, 0x80));
    EXPECT_EQ(textColour(2), QColor(0x80, 0, 0));
    EXPECT_EQ(view->GetCurrentLine(), 0);
}

// A project without a [Program] section gives no lines, leaving the empty row alone. Paste is off
// because a new application starts with an empty line clipboard.
TEST_F(ProgramViewTest, AnEmptyProgramShowsOneNumberedRowAndOffersNoCopy)
{
    openProject("[Versions]\r\n");
    EXPECT_EQ(rowTexts(), QStringList{"1|"});
    EXPECT_FALSE(enabled(res::ID_EDIT_COPY));
    EXPECT_FALSE(enabled(res::ID_EDIT_CUT));
    EXPECT_FALSE(enabled(res::ID_EDIT_PASTE));
}

TEST_F(ProgramViewTest, ALineOfACommandTheCatalogueLacksShowsItsOpCode)
{
    CProgramLine unknown = app->Line(kHome);
    // Only the op-code changes; the line still carries Home's name and definition. The text
    // expected below therefore depends on the op-code.
    unknown.m_nOpCode = 250;
    openLines({app->Line(kServo, {"On"}), unknown});
    EXPECT_EQ(grid->GetCellText(1, CProgramView::ColText), "(250) Unknown Command");
}

TEST_F(ProgramViewTest, CopyAndPasteAtTheFirstRowInsertsTheLinesBeforeIt)
{
    openLines({app->Line(kServo, {"On"}), app->Line(kServo, {"Off"})});
    select(0, 1);
    view->OnEditCopy();
    EXPECT_EQ(app->clipboard.size(), 2);
    // Copy fills two clipboards: the application's keeps whole lines for Paste, the system's gets
    // their text, each line ended by CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Servo  On\r\nServo  Off\r\n");
    EXPECT_FALSE(host->modified) << "Copy leaves the program";

    // Selecting row 0 alone makes it the insertion point. Two lines go in before it, so the
    // current line moves from 0 to 2, and four lines plus the empty row make 5 rows.
    select(0, 0);
    view->OnEditPaste();
    EXPECT_EQ(lineNames(), (QStringList{"Servo On", "Servo Off", "Servo On", "Servo Off"}));
    EXPECT_EQ(grid->GetRows(), 5);
    EXPECT_EQ(view->GetCurrentLine(), 2) << "the row that was current moved down with its line";
    EXPECT_EQ(app->clipboard.size(), 2) << "the clipboard keeps its lines for another Paste";
    EXPECT_TRUE(host->modified);
    EXPECT_TRUE(enabled(res::ID_EDIT_PASTE));
}

TEST_F(ProgramViewTest, CutAndPasteOnTheEmptyRowMovesTheLinesToTheEnd)
{
    openLines({app->Line(kServo, {"On"}), app->Line(kHome), app->Line(kServo, {"Off"})});
    select(0, 1);
    view->OnEditCut();
    EXPECT_EQ(lineNames(), QStringList{"Servo Off"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Servo  On\r\nHome\r\n");
    // After the cut one line is left in row 0, so row 1 is now the empty row, and pasting there
    // appends.
    select(1, 1);
    view->OnEditPaste();
    EXPECT_EQ(lineNames(), (QStringList{"Servo Off", "Servo On", "Home "}));
}

// With two lines, rows 0 and 1 are lines and row 2 is the empty one. Selecting 1 to 2 yields one
// line starting at 1; selecting upwards from 2 to 0 yields two lines starting at 0. The empty row
// alone yields a count of 0 and a beep.
TEST_F(ProgramViewTest, TheEmptyLastRowIsNeverPartOfASelection)
{
    struct Case
    {
        const char* name;
        long first, last; // grid rows selected
        int count, start; // the selection taken
        int beeps;
    };
    const Case cases[] = {
        {"lines only", 0, 1, 2, 0, 0},
        {"down to the empty row", 1, 2, 1, 1, 0},
        {"up from the empty row", 2, 0, 2, 0, 0},
        {"only the empty row", 2, 2, 0, 0, 1},
    };
    openLines({app->Line(kServo, {"On"}), app->Line(kServo, {"Off"})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the beeps of the case before, as the expected number is per case.
        fw::interaction().reset();
        grid->SelectRange(c.first, CProgramView::ColText, c.last, CProgramView::ColText);
        // Starting from -1, an impossible result, shows up a GetSelection() that leaves its
        // outputs unset.
        int count = -1;
        int first = -1;
        view->GetSelection(count, first);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(first, c.start);
        EXPECT_EQ(fw::interaction().beepCount(), c.beeps);
    }
}

TEST_F(ProgramViewTest, CopyOfOnlyTheEmptyRowBeepsAndEmptiesBothClipboards)
{
    openLines({app->Line(kServo, {"On"})});
    // Both clipboards are filled beforehand, otherwise finding them empty afterwards would prove
    // nothing.
    app->clipboard = {app->Line(kHome)};
    QGuiApplication::clipboard()->setText("before");
    // Row 1 is the empty row after the single line. Cut removes no line here, yet it moves the
    // current row back to 0 and marks the program modified.
    select(1, 1);
    view->OnEditCut();
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_TRUE(app->clipboard.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    EXPECT_EQ(lineNames(), QStringList{"Servo On"});
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_TRUE(host->modified);
}

TEST_F(ProgramViewTest, PasteWithAnEmptyLineClipboardBeepsAndChangesNothing)
{
    openLines({app->Line(kServo, {"On"})});
    view->OnEditPaste();
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(doc->m_lines.size(), 1);
    EXPECT_FALSE(host->modified);
}

// Rows 1 to 3 cover two lines and the empty row. The two lines go, the empty row is renumbered 2
// and becomes the current row at index 1.
TEST_F(ProgramViewTest, DeleteRemovesTheSelectedLinesWithoutTheEmptyRow)
{
    openLines({app->Line(kServo, {"On"}), app->Line(kHome), app->Line(kServo, {"Off"})});
    select(1, 3);
    pressKey(grid, Qt::Key_Delete);
    EXPECT_EQ(lineNames(), QStringList{"Servo On"});
    EXPECT_EQ(rowTexts(), (QStringList{"1|Servo  On", "2|"}));
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_TRUE(host->modified);
}

TEST_F(ProgramViewTest, EnterAndDoubleClickEditTheCurrentLineWithInsertOff)
{
    openLines({app->Line(kServo, {"On"}), app->Line(kHome)});
    // Starts as true so that the check fails if the edit callback does not run at all.
    bool insertDuringEdit = true;
    // The insert flag has to be read during the edit, because it is on again by the time the key
    // press returns.
    app->m_fnEditCommand = [&](int, CProgramLine*) { insertDuringEdit = host->insert; };
    view->SelectLine(1);
    pressKey(grid, Qt::Key_Return);
    // Stops the test on a mismatch, since front() below needs a recorded line.
    ASSERT_EQ(app->edits, QList<int>{kHome});
    EXPECT_EQ(app->editedLines.front().m_strName, "Home");
    EXPECT_EQ(host->modes.last(), 4) << "lines are edited in Program mode";
    EXPECT_FALSE(insertDuringEdit) << "the edit replaces the line";
    EXPECT_TRUE(host->insert) << "insert is on again afterwards";

    view->SelectLine(0);
    emit grid->DblClick();
    EXPECT_EQ(app->edits, (QList<int>{kHome, kServo}));
    EXPECT_EQ(app->editedLines.last().m_values[0], "On");

    // The empty row after the last line has nothing to edit.
    view->SelectLine(2);
    pressKey(grid, Qt::Key_Return);
    emit grid->DblClick();
    EXPECT_EQ(app->edits.size(), 2);
}

TEST_F(ProgramViewTest, TheContextMenuOffersCutCopyAndPasteAndRunsTheChoice)
{
    openLines({app->Line(kServo, {"On"}), app->Line(kHome)});
    QStringList offered;
    // Takes the place of showing the menu: it notes the texts and returns the action a user would
    // have picked. The index must follow the menu's order.
    view->m_fnTrackPopup = [&offered](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            offered << action->text();
        return menu.actions().at(1); // Copy
    };
    select(1, 1);
    // The argument is the mouse button, 1 for left and 2 for right; just the right one opens the
    // menu.
    view->OnGridMouseUp(1);
    EXPECT_TRUE(offered.isEmpty()) << "the left button opens no menu";
    view->OnGridMouseUp(2);
    EXPECT_EQ(offered, (QStringList{"Cu&t", "&Copy", "&Paste"}));
    ASSERT_EQ(app->clipboard.size(), 1);
    EXPECT_EQ(app->clipboard.front().m_strName, "Home");
}

TEST_F(ProgramViewTest, TheShadeOfATransferGoesWithTheNextMouseUpOrClipboardCommand)
{
    openLines({app->Line(kServo, {"On"})});
    view->SetShaded(true);
    // The shade is visible as the grid's Base colour: the application's Button colour while
    // shaded, white once it has gone.
    EXPECT_EQ(grid->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    view->OnGridMouseUp(1);
    EXPECT_FALSE(view->IsShaded());
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(ProgramViewTest, ClosingHidesTheWindowAndKeepsTheProgram)
{
    openLines({app->Line(kServo, {"On"})});
    EXPECT_EQ(host->programFrame, frame);
    EXPECT_EQ(frame->GetWindowTag(), "PROG");
    frame->close();
    QApplication::processEvents();
    // The host's pointer would be null had closing destroyed the frame, so this proves it was
    // merely hidden.
    ASSERT_FALSE(host->programFrame.isNull());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(doc->m_lines.size(), 1);
}

TEST_F(ProgramViewTest, PrintProgramWritesThePdfOfTheLinesUnderTheFramesTitle)
{
    openLines({app->Line(kMoveAbsolute, {"1000", "250", "30"}), app->Line(kServo, {"Off"})});
    const QString pdf = folder->filePath("Program.pdf");
    QString docName;
    // The answer must be queued before the print command, which blocks in its modal dialog. It
    // sends the output to a PDF file, so no printer is needed, and notes the document name while
    // the printer still exists. Any other kind of dialog would make the reference cast throw.
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        docName = printer->docName();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        dialog.done(QDialog::Accepted); // as chosen in the dialog
    });
    ASSERT_TRUE(frame->OnCmdMsg(res::ID_FILE_PRINT_PROGRAM));
    EXPECT_EQ(docName, frame->windowTitle());

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils (scripts/deps.sh) reads the PDF back";
    QProcess reader;
    // The "-" sends the text to standard output, and -layout keeps the number, name and values of
    // a program line on one text line.
    reader.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    // Compatibility forms undo the font's ligatures ("ff").
    const QString text = QString::fromUtf8(reader.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC)
                             .simplified();
    // simplified() has reduced column gaps and line ends to single blanks, so the match does not
    // depend on the column widths.
    EXPECT_TRUE(text.contains("1 MoveAbsolute 1000 250 30")) << text.toStdString();
    EXPECT_TRUE(text.contains("2 Servo Off")) << text.toStdString();
}

} // namespace
