// The program window in the whole program: the Edit menu and File > Print Program routed to it, a
// command chosen in the workspace's tree, and the variables window as the dispatcher's receiver.
#include "app/StartupFixture.h"

#include "app/CatalogueCommands.h"
#include "app/MainFrame.h"
#include "app/PropPageCmnd.h"
#include "app/WorkspaceFrame.h"
#include "comm/ReplyDispatcher.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "fw/DocTemplate.h"
#include "fw/MiniFrame.h"
#include "program/CommandArgumentsDlg.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"
#include "support/CommandTreeInput.h"
#include "support/UserInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <iostream>

namespace {

// Each test starts with the program running for build 320, a document of two Servo lines opened
// from Project.qpj, and the program frame activated. The tests then act through the command
// router, the mouse, the keys or direct calls, and read the outcome back from rows(), from the
// document's lines and from what fw::interaction() recorded. The three pointers are borrowed from
// the running application; the fixture never deletes them.
class ProgramWindow : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        folder->writeFile("Project.qpj", "[Program]\r\n1=Servo,On\r\n2=Servo,Off\r\n");
        doc = qobject_cast<CProgramDoc*>(
            app->GetProgramTemplate()->OpenDocumentFile(folder->filePath("Project.qpj")));
        ASSERT_NE(doc, nullptr);
        view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
        ASSERT_NE(view, nullptr);
        frame->m_pProgramFrame->ActivateFrame();
        // Drops whatever start-up and opening the file recorded, so that the beep and message
        // counts checked in the tests start from zero.
        fw::interaction().reset();
    }
    // Reads the ColText cell of each grid row from the top. The grid ends with an empty row after
    // the last line, so two lines give three texts, the last one "". An index into this list is
    // therefore also the index of the line in m_lines.
    QStringList rows() const
    {
        QStringList texts;
        for (long row = 0; row < view->GetGrid()->GetRows(); ++row)
            texts << view->GetGrid()->GetCellText(row, CProgramView::ColText);
        return texts;
    }
    QTreeWidgetItem* commandItem(int opCode) const { return commandtree::item(*frame, opCode); }
    void doubleClickCommand(int opCode) { commandtree::doubleClick(*frame, opCode); }

    CMainFrame* frame = nullptr;
    CProgramDoc* doc = nullptr;
    CProgramView* view = nullptr;
};

// The text of a button as it is drawn, without its mnemonic marker.
QString shownText(const QAbstractButton& button)
{
    // Removes an ampersand only when no other follows it: "&Copy" becomes "Copy", and in "A&&B"
    // the second one goes, which leaves the single "&" that Qt draws.
    return QString(button.text()).remove(QRegularExpression("&(?!&)"));
}

TEST_F(ProgramWindow, TheEditMenuAndPrintProgramReachTheActiveProgramWindow)
{
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus[1]->text(), "&Edit");
    QStringList edit;
    for (QAction* item : menus[1]->menu()->actions())
        edit << item->text();
    EXPECT_EQ(edit, (QStringList{"Cu&t", "&Copy", "&Paste"}));
    // Looks for the router's own QAction in the File menu, not just for an item with the same
    // text, so menu and router are known to share one action.
    EXPECT_TRUE(
        menus[0]->menu()->actions().contains(frame->commandRouter().action(res::ID_FILE_PRINT_PROGRAM)));

    fw::CommandRouter& router = frame->commandRouter();
    EXPECT_TRUE(router.IsCommandEnabled(res::ID_FILE_PRINT_PROGRAM));
    EXPECT_FALSE(router.IsCommandEnabled(res::ID_EDIT_PASTE)) << "nothing copied yet";
    // Selects row 1 alone, so the copy must hold exactly one line, and its first value must be
    // "Off" from that row.
    view->GetGrid()->SelectRange(1, 1);
    ASSERT_TRUE(router.Execute(res::ID_EDIT_COPY));
    ASSERT_EQ(app->m_pProgramClipboard->size(), 1);
    EXPECT_EQ(app->m_pProgramClipboard->front().m_values[0], "Off");
    EXPECT_TRUE(router.IsCommandEnabled(res::ID_EDIT_PASTE));
}

TEST_F(ProgramWindow, ACommandChosenInTheTreeGoesBeforeTheCurrentLine)
{
    EXPECT_TRUE(frame->m_bInsert) << "insert is on from start-up";
    frame->FillCommandTree();
    // Mode 4 is Program mode, the one an edit of a line switches to.
    frame->SetMode(4);
    view->SelectLine(1);
    // The answer has to be set before the dialog opens, because the dialog runs inside the call
    // that opens it and that call returns only after the dialog closes. The cast to a reference
    // throws if some other dialog turns up.
    fw::interaction().answerNextModal(
        [](QDialog& dialog) { dynamic_cast<CCommandArgumentsDlg&>(dialog).OnOK(); });
    QTreeWidgetItem* home = commandItem(kHomeCommand);
    ASSERT_NE(home, nullptr);
    // OnDblClickTree is given no item, so the choice is made beforehand through the tree's current
    // item.
    home->treeWidget()->setCurrentItem(home);
    frame->m_pWorkspaceFrame->CommandPage()->OnDblClickTree();
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Home", "Servo  Off", ""}));
    // Home took index 1 and pushed "Servo  Off" from 1 to 2, so the current index has to move
    // along with its line.
    EXPECT_EQ(view->GetCurrentLine(), 2) << "the line that was current stays current";
    EXPECT_TRUE(frame->IsModified());

    // Editing the new line in place keeps it where it is, even with insert on.
    fw::interaction().answerNextModal([](QDialog& dialog) {
        auto& arguments = dynamic_cast<CCommandArgumentsDlg&>(dialog);
        arguments.SetArgumentText(0, "On");
        arguments.OnOK();
    });
    // EditCurrentLine takes no row, so the line to edit must be made current first.
    view->SelectLine(2);
    view->EditCurrentLine();
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Home", "Servo  On", ""}));
    EXPECT_TRUE(frame->m_bInsert);
    // The grid shows texts only; this checks that the edited line in the document is still a Servo
    // command.
    EXPECT_EQ(doc->m_lines[2].m_nOpCode, kServoCommand);
}

TEST_F(ProgramWindow, TheArgumentsDialogOfATreeCommandShowsItsHeadersValuesAndButtonsWhole)
{
    frame->FillCommandTree();
    frame->SetMode(4);
    constexpr int kMoveVelocity = 88; // "Velocity (negative: reverse)"
    constexpr int kMoveProfile = 67;  // six arguments
    constexpr int kWaitInput = 112;   // "Time-out (0 waits for ever)"
    constexpr int kStop = 84;         // one short argument
    for (int opCode : {kMoveVelocity, kMoveProfile, kWaitInput, kStop}) {
        SCOPED_TRACE(opCode);
        // Proves that the handler ran. If the dialog never opened, none of the measurements inside
        // would be made and the test would pass without them.
        bool shown = false;
        fw::interaction().answerNextModal([&shown](QDialog& shownDialog) {
            auto& dialog = dynamic_cast<CCommandArgumentsDlg&>(shownDialog);
            shown = true;
            const CVSFlexGrid& grid = *dialog.Grid();
            const QRect screen = dialog.screen()->availableGeometry();
            // The smaller of the two limits counts: on a screen 1920 wide the dialog may be 1366
            // wide, on one 1280 wide only 1280.
            EXPECT_LE(dialog.width(), std::min(screen.width(), 1366));
            EXPECT_LE(dialog.height(), std::min(screen.height(), 768));
            int columns = 0;
            for (int column = 0; column < grid.GetCols(); ++column) {
                const QString header = grid.GetCellText(0, column);
                // The header is measured in the font its cell asks for through FontRole, since
                // that can differ from the grid's own font. Without such a value the default QFont
                // is used.
                const QFont font = grid.model()->index(0, column).data(Qt::FontRole).value<QFont>();
                EXPECT_LT(QFontMetrics(font).horizontalAdvance(header), grid.columnWidth(column))
                    << header.toStdString();
                columns += grid.columnWidth(column);
            }
            // Columns wider than the viewport are accepted only if the scroll bar is there to
            // reach the rest.
            EXPECT_TRUE(columns <= grid.viewport()->width() || grid.horizontalScrollBar()->isVisible());
            // Row 0 holds the headers and row 1 the values. Position plus height is the row's
            // lower edge: at position 24 and height 24 the viewport must be at least 48 high.
            EXPECT_LE(grid.rowViewportPosition(1) + grid.rowHeight(1), grid.viewport()->height())
                << "the value row shows whole";
            EXPECT_TRUE(dialog.rect().contains(grid.geometry()));
            for (const QPushButton* button : {dialog.OkButton(), dialog.CancelButton()}) {
                // The mnemonic's ampersand is not drawn, so measuring text() directly would ask
                // for more width than the button needs.
                EXPECT_LT(button->fontMetrics().horizontalAdvance(shownText(*button)), button->width())
                    << button->text().toStdString();
                EXPECT_TRUE(dialog.rect().contains(button->geometry()));
                // QRect::bottom() is the last row of pixels inside the grid: with top 10 and
                // height 90 it is 99, and a button at 100 is already clear of it.
                EXPECT_GT(button->y(), grid.geometry().bottom());
            }
            EXPECT_FALSE(dialog.OkButton()->geometry().intersects(dialog.CancelButton()->geometry()));
            // Leaves the dialog without accepting it, so that the next command is not tried on a
            // program that has grown by this one.
            dialog.reject();
        });
        doubleClickCommand(opCode);
        EXPECT_TRUE(shown);
    }
}

TEST_F(ProgramWindow, AfterARefusedOkTheCorrectionTypedGoesIntoTheEmptyCellAndTabEnterTakesIt)
{
    frame->FillCommandTree();
    frame->SetMode(4);
    view->SelectLine(2); // the empty row after the last line
    fw::interaction().answerNextModal([](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<CCommandArgumentsDlg&>(shownDialog);
        dialog.activateWindow(); // as the window system does with a new dialog
        QApplication::processEvents();
        userinput::click(dialog.OkButton()); // the velocity is required
        EXPECT_EQ(fw::interaction().beepCount(), 1);
        ASSERT_TRUE(dialog.isVisible());
        // The refused OK must leave the required cell current, because the text typed next is sent
        // to whatever has the focus.
        EXPECT_EQ(dialog.Grid()->GetCurrentCol(), 0);
        // "500" goes into Velocity, the two tabs pass the two arguments, and the return accepts
        // the dialog with Acceleration left empty.
        ASSERT_TRUE(userinput::typeIntoFocus("500\t\t\r"));
    });
    doubleClickCommand(88); // MoveVelocity: Velocity, Acceleration
    // Name and values are parted by two spaces, so the empty second value shows as the two spaces
    // at the end.
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Servo  Off", "MoveVelocity  500  ", ""}));
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(ProgramWindow, AListValueTypedThatIsNoneOfItsItemsIsRefusedAndTheOldOneKept)
{
    CProgramLine output;
    // The definition looked up here supplies the name for the line, which is otherwise filled by
    // hand and never passes through the arguments dialog.
    ASSERT_TRUE(app->FindCommand(output.m_definition, 111)); // SetOutput: Output (list), Output on
    output.m_nOpCode = 111;
    output.m_strName = output.m_definition.name;
    output.m_nArgumentCount = 2;
    output.m_values[0] = "Output3";
    output.m_values[1] = "1";
    doc->m_lines << output;
    // The line was put straight into the document, so the views have to be told; the click below
    // needs row 2 to be in the grid already.
    doc->UpdateAllViews(nullptr);
    CVSFlexGrid* program = view->GetGrid();
    userinput::click(program->viewport(),
                     program->visualRect(program->model()->index(2, CProgramView::ColText)).center());
    ASSERT_EQ(view->GetCurrentLine(), 2);

    // Collects the first argument after each attempt while the dialog is still open; the values
    // are compared once it has closed.
    QStringList stored;
    fw::interaction().answerNextModal([&stored](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<CCommandArgumentsDlg&>(shownDialog);
        dialog.activateWindow(); // as the window system does with a new dialog
        QApplication::processEvents();
        CVSFlexGrid* grid = dialog.Grid();
        userinput::click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
        ASSERT_TRUE(userinput::typeIntoFocus("Output9\r"));
        // "Output9" is not in the list, so the entry beeps and the argument stays "Output3".
        EXPECT_EQ(fw::interaction().beepCount(), 1);
        stored << dialog.ArgumentText(0);
        ASSERT_TRUE(userinput::typeIntoFocus("output2\r"));
        // The typed "output2" is matched without regard to letter case and stored in the item's
        // own spelling, "Output2".
        stored << dialog.ArgumentText(0);
        userinput::click(dialog.OkButton());
    });
    userinput::key(program, Qt::Key_Return);
    EXPECT_EQ(stored, (QStringList{"Output3", "Output2"}));
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Servo  Off", "SetOutput  Output2  1", ""}));
}

TEST_F(ProgramWindow, TheClipboardKeysAndTheContextMenuDoWhatTheEditMenuOffersAndBeepOtherwise)
{
    CVSFlexGrid* grid = view->GetGrid();
    const auto clickRow = [grid](int row, Qt::MouseButton button = Qt::LeftButton) {
        userinput::click(grid->viewport(),
                         grid->visualRect(grid->model()->index(row, CProgramView::ColText)).center(), button);
    };
    const auto ctrl = [grid](Qt::Key key) { userinput::key(grid, key, Qt::ControlModifier); };
    // The context menu as offered: "text" or "text (greyed)"; nothing is chosen.
    const auto contextMenu = [this, &clickRow](int row) {
        QStringList offered;
        // Stands in for showing the menu; returning null means that no action was chosen. It is
        // installed anew on every call because it writes into that call's own list, so it must be
        // set before the right click.
        view->m_fnTrackPopup = [&offered](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                offered << action->text() + (action->isEnabled() ? "" : " (greyed)");
            return nullptr;
        };
        clickRow(row, Qt::RightButton);
        return offered;
    };

    EXPECT_EQ(contextMenu(0), (QStringList{"Cu&t", "&Copy", "&Paste (greyed)"})) << "nothing copied yet";
    ctrl(Qt::Key_V);
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(rows(), (QStringList{"Servo  On", "Servo  Off", ""}));

    clickRow(1);
    ctrl(Qt::Key_C);
    // Copy fills the system clipboard as well as the program's own one: the line as the grid shows
    // it, ended by CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Servo  Off\r\n");
    clickRow(0);
    ctrl(Qt::Key_V);
    // The paste goes before the current row 0, so the copied "Servo  Off" is now first and the two
    // old lines follow.
    EXPECT_EQ(rows(), (QStringList{"Servo  Off", "Servo  On", "Servo  Off", ""}));
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(contextMenu(0), (QStringList{"Cu&t", "&Copy", "&Paste"}));

    clickRow(1);
    ctrl(Qt::Key_X);
    EXPECT_EQ(rows(), (QStringList{"Servo  Off", "Servo  Off", ""}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Servo  On\r\n");
    clickRow(2);
    ctrl(Qt::Key_V); // on the empty row: appended
    EXPECT_EQ(rows(), (QStringList{"Servo  Off", "Servo  Off", "Servo  On", ""}));

    // An empty program has nothing to copy or cut.
    doc->m_lines.clear();
    doc->UpdateAllViews(nullptr);
    // With no lines left the grid holds only its empty row. Paste stays offered because the line
    // cut before is still on the clipboard.
    EXPECT_EQ(contextMenu(0), (QStringList{"Cu&t (greyed)", "&Copy (greyed)", "&Paste"}));
    // The refused paste at the start already counted one beep; without the reset the two expected
    // here would be three.
    fw::interaction().reset();
    ctrl(Qt::Key_C);
    ctrl(Qt::Key_X);
    EXPECT_EQ(fw::interaction().beepCount(), 2);
    EXPECT_EQ(app->m_pProgramClipboard->size(), 1) << "the copied line stays";
}

// A double click or Enter edits a line through the arguments dialog; a line of no command has nothing to
// edit, and the user is told so instead of nothing happening.
TEST_F(ProgramWindow, ALineOfNoCommandTellsWhyItIsNotEdited)
{
    folder->writeFile("Unknown.VUZ", "[Versions]\r\nBuild=320\r\n[Program]\r\n1=Servo,On\r\n2=Unknown,1\r\n");
    chooseFile(folder->filePath("Unknown.VUZ"));
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
    // Fetched again after the open, so that rows() and the clicks below work on the window of
    // Unknown.VUZ and not on the one from SetUp.
    view = qobject_cast<CProgramView*>(frame->m_pProgramFrame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CVSFlexGrid* grid = view->GetGrid();
    // Both ways of editing are tried on both rows: row 0 opens the dialog each time, row 1 never.
    // The last case also shows that editing still works after two refusals.
    const struct
    {
        int row;
        bool enter; // Enter on the row, else a double click
        bool edited;
    } cases[] = {{0, false, true}, {1, false, false}, {1, true, false}, {0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.enter ? ", Enter" : ", double click"));
        // Every case starts from mode 2, so a change to 4 can only come from the edit itself.
        frame->SetMode(2);
        fw::interaction().reset();
        bool dialogShown = false;
        fw::interaction().answerNextModal([&dialogShown](QDialog& dialog) {
            // The pointer cast gives null for any other dialog, so the flag is set by the
            // arguments dialog alone.
            dialogShown = dynamic_cast<CCommandArgumentsDlg*>(&dialog) != nullptr;
            dialog.reject();
        });
        const QPoint cell = grid->visualRect(grid->model()->index(c.row, CProgramView::ColText)).center();
        // Makes the row current first; Enter carries no position and acts on the current line.
        userinput::click(grid->viewport(), cell);
        if (c.enter)
            userinput::key(grid, Qt::Key_Return);
        else
            userinput::doubleClick(grid->viewport(), cell);
        QApplication::processEvents();
        EXPECT_EQ(dialogShown, c.edited);
        EXPECT_EQ(fw::interaction().shownTexts(),
                  c.edited ? QStringList()
                           : QStringList{"Line 2 is not a command of this drive and cannot be edited. Delete "
                                         "it and enter the command again from the Command page."});
        EXPECT_EQ(frame->GetUserMode(), c.edited ? 4 : 2) << "only an edit switches to Program mode";
        EXPECT_EQ(rows(), (QStringList{"Servo  On", "Unknown,1", ""}));
    }
}

TEST_F(ProgramWindow, TheVariablesWindowStaysAboveTheProgramWindowWhenThatIsActivated)
{
    frame->activateWindow(); // the program has the keyboard
    QApplication::processEvents();
    QWidget* client = frame->mdiArea()->viewport();
    fw::ChildFrame* program = frame->m_pProgramFrame;
    program->showNormal();
    // The upper left quarter of the client area leaves room for the variables window to lie partly
    // over the program window and partly beside it.
    program->setGeometry(0, 0, client->width() / 2, client->height() / 2);
    frame->Session().StateForTests().m_nControlMode = 13; // a programming drive
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_VIEW_VARIABLES));
    QWidget* variables = fw::PlacedWidget(frame->m_pVariablesDlg);
    ASSERT_TRUE(variables->isVisible());
    variables->move(program->geometry().center()); // dragged half over the program window
    // The middle of the area both windows cover. The variables window starts at the program
    // window's centre, so a program window of 400 by 300 shares at most its lower right quarter,
    // and row 0 stays free for the click below.
    const QPoint overlap = program->geometry().intersected(variables->geometry()).center();
    // childAt gives the innermost widget seen at the point, which is usually a control inside a
    // window, so a descendant of the variables window counts too.
    const auto onTop = [client, variables, overlap] {
        QWidget* seen = client->childAt(overlap);
        return seen == variables || variables->isAncestorOf(seen);
    };
    ASSERT_TRUE(onTop());

    // Activated by a click into it, beside the variables window, and by the program itself, after
    // the chart window had come to the top.
    const auto showChart = [this] {
        if (frame->m_pChartFrame->isVisible()) {
            ASSERT_TRUE(frame->commandRouter().Execute(res::ID_VIEW_CHART)); // hides it
        }
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_VIEW_CHART));
        ASSERT_EQ(frame->mdiArea()->activeSubWindow(), frame->m_pChartFrame);
    };
    showChart();
    CVSFlexGrid* grid = view->GetGrid();
    userinput::click(grid->viewport(),
                     grid->visualRect(grid->model()->index(0, CProgramView::ColText)).center());
    std::cerr << "DEBUG active "
              << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                               : "none")
              << " focus "
              << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                              : "none")
              << " frameactive " << frame->isActiveWindow() << "\n";
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), program);
    EXPECT_TRUE(onTop());
    showChart();
    // The second way of activating, by the program itself and without a mouse click.
    program->ActivateFrame();
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), program);
    EXPECT_TRUE(onTop());
}

TEST_F(ProgramWindow, TheVariablesWindowReceivesTheDrivesValues)
{
    // Compares the registered receiver with the window itself; no drive and no reply is needed for
    // this.
    EXPECT_EQ(frame->Session().Dispatcher().Handlers().variables.Get(), frame->m_pVariablesDlg);
}

} // namespace
