// The program in German as the user meets it: the windows of a project, their titles and column
// headers, the keys shown in the File menu and the buttons of the message boxes.
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "app/QtTranslations.h"
#include "app/WorkspaceFrame.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/CamView.h"
#include "cam/CurveShapeDlg.h"
#include "cam/ElectronicCamDlg.h"
#include "comm/HistoryDlg.h"
#include "controls/Chart2D.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Document.h"
#include "fw/PropertySheet.h"
#include "parameters/ParGroup.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "res/CommandPrompts.h"
#include "res/ResourceIds.h"
#include "support/GridInput.h"
#include "support/LayoutFaults.h"
#include "support/MouseInput.h"
#include "support/ShortcutKey.h"
#include "support/ShownTexts.h"
#include "trace/ChartsView.h"
#include "trace/TraceEntryCheck.h"
#include "wizard/PageMotorSelect.h"
#include "wizard/PageMotorSetting.h"
#include "wizard/WizMotorSheet.h"
#include "wizard/WizSheet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace {

// Moves the mouse over a cell and gives the tip the grid shows there.
QString tipOver(CVSFlexGrid& grid, long row, long col)
{
    // visualRect answers in viewport coordinates, so both the mouse move and the reading of the
    // tip go to the viewport and not to the grid around it. The cell has to be laid out and
    // visible, as a hidden one has an empty rectangle.
    const QPoint centre = grid.visualRect(grid.model()->index(int(row), int(col))).center();
    userinput::mouseMove(grid.viewport(), centre);
    return grid.viewport()->toolTip();
}

// Clicks the item of a list that shows this text.
void chooseItem(QListWidget* list, const char* text)
{
    // The match is on the whole text, so "QLX" does not also find an entry that merely begins with
    // it. A failed ASSERT returns from this helper only: the click is left out and the calling
    // test runs on.
    const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    userinput::mouseClick(list->viewport(), list->visualItemRect(found.first()).center());
}

// The texts come back in the order of the columns asked for, so the expected list has to name them
// in that order. The row is a parameter because the cam grid has two header rows.
QStringList headerTexts(const CVSFlexGrid& grid, int row, const QList<int>& columns)
{
    QStringList texts;
    for (int col : columns)
        texts << grid.GetCellText(row, col);
    return texts;
}

// Message boxes are shown and run as for the user while it lives.
struct RealMessageBoxes
{
    // The destructor sets scripted mode to true rather than to what it was before, so this is for
    // tests that otherwise run scripted. Keep the object in a block of its own that closes before
    // scripted answers are needed again.
    RealMessageBoxes() { fw::interaction().setScripted(false); }
    ~RealMessageBoxes() { fw::interaction().setScripted(true); }
};

// Tests begin with startWithProject, or with setIni and start when they want no project. A test
// that goes through several languages calls stop() at the end of a round and freshFolder() at the
// start of the next.
class GermanWindows : public StartupFixture
{
protected:
    // Dereferences the main frame without a check, so it may be called only between start() and
    // stop().
    CMainFrame& frame() { return *app->GetMainFrame(); }

    // A new project, as File > New Project makes it with the wizard finished.
    void startWithProject(const char* language)
    {
        // The language goes into the settings before start(), so that the program comes up in it
        // from the beginning.
        setIni("Language", language);
        ASSERT_TRUE(start(pressOK));
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_NEW));
        // Comes after start-up and project creation and before a test queues its own answers, so
        // that the reset cannot drop one of those.
        fw::interaction().reset();
    }
};

TEST_F(GermanWindows, AProjectsWindowsTheirTitlesAndColumnsAreGerman)
{
    startWithProject("DEU");

    QTabBar* tabs = frame().m_pWorkspaceFrame->Sheet()->tabBar();
    EXPECT_EQ(tabs->tabText(CWorkspaceFrame::kProjectPage), "Projekt");
    EXPECT_EQ(tabs->tabText(CWorkspaceFrame::kCommandPage), "Befehl");

    // The comparison is exact, and the blank at the end belongs to the expected title; the same
    // holds for the units header further down.
    EXPECT_EQ(frame().m_pProgramFrame->windowTitle(), "Programm ");
    EXPECT_EQ(frame().m_pParametersFrame->windowTitle(), "Parameter");
    EXPECT_EQ(frame().m_pCamFrame->windowTitle(), "Kurvenscheibe");

    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_VIEW_HISTORY));
    ASSERT_NE(frame().m_pHistoryDlg, nullptr);
    EXPECT_EQ(frame().m_pHistoryDlg->windowTitle(), "Verlauf");
    EXPECT_EQ(headerTexts(*frame().m_pHistoryDlg->Grid(), 0, {1, 2}),
              (QStringList{"BEFEHLE", "BETRIEBSART"}));

    auto* cam = qobject_cast<CCamView*>(frame().m_pCamFrame->GetActiveDocument()->GetFirstView());
    ASSERT_NE(cam, nullptr);
    // Two header rows are read here: row 0 holds the heading above, row 1 the names of the single
    // columns.
    EXPECT_EQ(headerTexts(*cam->GetGrid(), 0, {0}), QStringList{"Übertragungsgröße"});
    EXPECT_EQ(headerTexts(*cam->GetGrid(), 1, {0, 1, 2}), (QStringList{"Profil-Nr.", "Übertragen", "Größe"}));

    auto* parameters = qobject_cast<CParametersFrame*>(frame().m_pParametersFrame.data());
    ASSERT_NE(parameters, nullptr);
    CVSFlexGrid& grid = *parameters->GetParametersView()->GetGrid();
    using View = CParametersView;
    EXPECT_EQ(headerTexts(grid, 0,
                          {View::ColId, View::ColValue, View::ColMin, View::ColMax, View::ColUnits,
                           View::ColDefault, View::ColDescription}),
              (QStringList{"ID", "Wert", "Min", "Max", "Einheiten (rotatorisch/linear) ", "Standard",
                           "Beschreibung"}));

    // "ALLE" shows every parameter again after a group was chosen.
    QTreeWidget* groups = parameters->GetParGroup()->GetListCtrl();
    QTreeWidgetItem* all = groups->topLevelItem(0);
    ASSERT_EQ(all->text(0), "ALLE");
    // Row 0 holds the headers, so counting starts at 1. A hidden row adds 0 and a shown one 1.
    const auto shownRows = [&grid] {
        int shown = 0;
        for (long row = 1; row < grid.GetRows(); ++row)
            shown += grid.isRowHidden(int(row)) ? 0 : 1;
        return shown;
    };
    // The count is taken before a group is chosen. The ASSERT_LT after the first click proves that
    // the group really hid rows; without it, the final comparison would also pass if clicking a
    // group did nothing.
    const int everyRow = shownRows();
    userinput::click(groups->viewport(), groups->visualItemRect(groups->topLevelItem(1)).center());
    ASSERT_LT(shownRows(), everyRow);
    userinput::click(groups->viewport(), groups->visualItemRect(all).center());
    EXPECT_EQ(shownRows(), everyRow);
    // The group is kept under its English name although the list shows "ALLE". Only the display is
    // translated, so code that compares the stored name must not expect German.
    EXPECT_EQ(frame().m_strParameterGroup, "ALL");
}

// Both I/O signals of the chart's set-up show their names in German: the graph grid's Variables
// column and the trigger grid's data selections.
TEST_F(GermanWindows, TheChartShowsBothIoSignalNamesInGerman)
{
    startWithProject("DEU");
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_VIEW_CHART));
    auto* view = qobject_cast<CChartsView*>(frame().m_pChartView.data());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    const QString german = "Servo EIN"; // both default signals (00A0, 00A1) are "Servo ON"
    using namespace trace;
    // The two grids keep the shown text in different columns: 2 in the graph grid, 1 in the
    // trigger grid.
    EXPECT_EQ(view->GraphGrid()->GetCellText(GraphRow::Io1Row, 2), german);
    EXPECT_EQ(view->GraphGrid()->GetCellText(GraphRow::Io2Row, 2), german);
    EXPECT_EQ(view->TriggerGrid()->GetCellText(TriggerRow::Io1SelectionRow, 1), german);
    EXPECT_EQ(view->TriggerGrid()->GetCellText(TriggerRow::Io2SelectionRow, 1), german);

    // The drop-down list of a channel offers the names the cells show, and opens on the shown one.
    CVSFlexGrid& graph = *view->GraphGrid();
    const QString shown = graph.GetCellText(GraphRow::Channel1Row, 2);
    // The expected text is taken from the program's own dictionary, so this checks that the cell
    // is translated, not how the translation is worded.
    EXPECT_EQ(shown, app->m_translator.TranslateText("Smoothed Target Speed"));
    mouseinput::doubleClick(graph.viewport(),
                            graph.visualRect(graph.model()->index(GraphRow::Channel1Row, 2)).center());
    // The double click opens an editor inside the cell, and keyTarget gives the widget that then
    // takes the keys. The cast yields null if that is not a drop-down list.
    auto* editor = qobject_cast<QComboBox*>(gridinput::keyTarget(graph));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), shown);
    // findText gives -1 when no entry matches, so the English name must be missing from the whole
    // list and not just from the current entry.
    EXPECT_EQ(editor->findText(QStringLiteral("Smoothed Target Speed")), -1);
    // Leaves the open editor before the test goes on to the other grid.
    gridinput::pressEscape(graph);

    // So does the trigger's slope: the rising edge chosen shows in German and the list opens on it again.
    CVSFlexGrid& trigger = *view->TriggerGrid();
    gridinput::chooseInCell(trigger, TriggerRow::TriggerSlopeRow, 1, 1);
    const QString slope = trigger.GetCellText(TriggerRow::TriggerSlopeRow, 1);
    EXPECT_EQ(slope, app->m_translator.TranslateText("Rising edge"));
    mouseinput::doubleClick(
        trigger.viewport(),
        trigger.visualRect(trigger.model()->index(TriggerRow::TriggerSlopeRow, 1)).center());
    auto* slopeEditor = qobject_cast<QComboBox*>(gridinput::keyTarget(trigger));
    ASSERT_NE(slopeEditor, nullptr);
    EXPECT_EQ(slopeEditor->currentText(), slope);
    gridinput::pressEscape(trigger);
}

// The texts a German user reads on the charts: the trace chart's trigger rows, its default slope and its
// sampling time, and the mechanical analysis graph's axis titles, legend and conditions title.
TEST_F(GermanWindows, TheChartsShowTheirTextsInGerman)
{
    startWithProject("DEU");
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_VIEW_CHART));
    auto* view = qobject_cast<CChartsView*>(frame().m_pChartView.data());
    ASSERT_NE(view, nullptr);
    using namespace trace;
    CVSFlexGrid& trigger = *view->TriggerGrid();
    EXPECT_EQ(headerTexts(trigger, TriggerRow::TriggerSourceRow, {0}), QStringList{"Quelle"});
    // Column 0 is the row's name and column 1 its value. No slope has been chosen in this test, so
    // the value is the default one.
    EXPECT_EQ(headerTexts(trigger, TriggerRow::TriggerSlopeRow, {0, 1}),
              (QStringList{"Flanke", "Datenänderung"}));
    EXPECT_EQ(headerTexts(trigger, TriggerRow::TriggerLevelRow, {0}), QStringList{"Pegel"});
    EXPECT_EQ(view->Chart()->GetChartLabels().GetItem(QStringLiteral("SamplingTime")).GetText().GetText(),
              "Abtastzeit[ms]=0");

    // Set only once the second dialog is open and its chart is found. Without it the test would
    // pass if the command never got that far, because the checks inside the handler would simply
    // not run.
    bool shown = false;
    // Two modal dialogs follow one another, and the answers are used in the order they were
    // queued: the first accepts the warning, the second examines the graph. Both must be queued
    // before Execute, which does not return until the dialogs are closed.
    fw::interaction().answerNextModal(
        [](QDialog& warning) { QMetaObject::invokeMethod(&warning, "accept"); });
    fw::interaction().answerNextModal([&shown](QDialog& dialog) {
        auto* chart = dialog.findChild<CChart2D*>();
        ASSERT_NE(chart, nullptr);
        shown = true;
        const CChartAxes axes = chart->GetChartArea().GetAxes();
        QStringList titles;
        // The order of the names fixes the order of the expected titles: x is the frequency, y the
        // gain and y2 the phase.
        for (const char* axis : {"x", "y", "y2"})
            titles << axes.GetItem(QString::fromLatin1(axis)).GetTitle().GetText();
        EXPECT_EQ(titles, (QStringList{"Frequenz[Hz]", "Verstärkung[dB]", "Phase[°]"}));
        QStringList legend;
        // Chart groups and legend items count from 1. Each of the two groups has its curve's name
        // as item 1.
        for (long group = 1; group <= 2; ++group)
            legend << chart->GetChartGroups().GetItem(group).GetTextList6().GetItem(1).GetText();
        EXPECT_EQ(legend, (QStringList{"Verstärkung[dB]", "Phase[°]"}));
        // Only the wording and layout are fixed, while the numbers may vary. The pattern is
        // anchored, so the title must match from end to end: "Messfrequenz[Hz]=4.00 " fits, but
        // "4.0" would not, as two decimals are required. The two raw strings join into one
        // pattern, in which \n is the regular expression's own escape for a line break.
        const QRegularExpression conditions(QRegularExpression::anchoredPattern(QStringLiteral(
            R"(Anregungsamplitude\[%\] = ± \d+\nAbtastzeit\[µs\]=\d+   Messfrequenz\[Hz\]=\d+\.\d\d \n)"
            R"(Anregungszeit/Durchlauf\[ms\]=\d+)")));
        const QString title = chart->GetTitle1().GetText().GetText();
        EXPECT_TRUE(conditions.match(title).hasMatch()) << title.toStdString();
        dialog.reject();
    });
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_TOOLS_MECHANICAL_ANALYSIS));
    EXPECT_TRUE(shown);
}

// The windows a German user opens from the menus show no English text the dictionary has in German:
// each page of the set-up wizard, the electronic cam editor with a profile and its curve shape dialog,
// and the line settings.
// Their German texts show whole.
TEST_F(GermanWindows, OpenedWindowsShowNoEnglishTextThatHasAGermanEntry)
{
    startWithProject("DEU");
    app->m_fnRunWizard = nullptr;
    const CZBTranslator& translator = app->m_translator;
    // A guard for all that follows: the search looks for texts that have a German entry, so with
    // no dictionary loaded it could find nothing and pass without having tested anything.
    ASSERT_NE(translator.TranslateText("Motor Selection"), "Motor Selection");

    // Shared by the scripts below and run while a window is open. Pending events are handled
    // first, so that the texts and sizes are those of the finished layout. The name passed in
    // tells which window or page failed.
    const auto check = [&translator](QWidget& window, const QString& where) {
        QApplication::processEvents();
        EXPECT_EQ(shown::stillEnglish(window, translator), QStringList()) << where.toStdString();
        QStringList cut; // the German texts are shown whole as laid out
        // Faults from the controls gather in one list, so a single failure names them together.
        for (const QWidget* control : layoutfaults::shownControls(window))
            layoutfaults::textsShowWhole(*control, cut);
        EXPECT_EQ(cut, QStringList()) << where.toStdString();
        const QSize screen(1024, 768); // the smallest screen the program is made for
        // The size is that of the window with its frame, placed at the origin, so where the window
        // stands does not matter. A frame of exactly 1024 x 768 still fits; one of 1025 x 768 does
        // not.
        EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(QPoint(), window.frameGeometry().size())))
            << where.toStdString();
    };
    const auto walkWizard = [&check](QDialog& dialog) {
        // The cast of a reference throws std::bad_cast if some other dialog opened, so a wrong
        // window cannot be examined by mistake.
        auto& sheet = dynamic_cast<CWizSheet&>(dialog);
        sheet.activateWindow();
        QApplication::processEvents();
        auto* series = sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_SERIES_LIST);
        // A series is chosen before the list of models is read, and a model before Next is
        // clicked. The first entry of each list will do, since only the texts matter here.
        userinput::mouseClick(series->viewport(), series->visualItemRect(series->item(0)).center());
        auto* models = sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_MODEL_LIST);
        userinput::mouseClick(models->viewport(), models->visualItemRect(models->item(0)).center());
        auto* next = sheet.GetDlgItemAs<QPushButton>(fw::ID_WIZNEXT);
        // Ends the walk when Next leads nowhere new. If a page refuses to be left, it is still the
        // active one on the next round, is found in the set and stops the loop, which would
        // otherwise go on without end.
        QSet<QWidget*> visited;
        while (sheet.GetActivePage() && !visited.contains(sheet.GetActivePage())) {
            visited.insert(sheet.GetActivePage());
            check(sheet, "wizard page " + sheet.GetActivePage()->windowTitle());
            // The last page has been checked by now; there Next is hidden or disabled and must not
            // be clicked.
            if (!next->isVisible() || !next->isEnabled())
                break;
            userinput::mouseClick(next);
            QApplication::processEvents();
        }
        // At least three different pages must have been seen. This catches a walk that stopped
        // early, for instance because the first page would not let go.
        EXPECT_GT(visited.size(), 2);
        sheet.reject();
    };
    const auto editCam = [&check](QDialog& dialog) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(dialog);
        userinput::keyClicks(editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER), "1");
        userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE));
        QTabBar* pages = editor.GetSheet().findChild<QTabBar*>();
        // A missing tab bar makes the loop run zero times; the assertion after it then reports the
        // fault.
        for (int i = 0; pages && i < pages->count(); ++i) {
            userinput::mouseClick(pages, pages->tabRect(i).center());
            check(editor, "cam page " + pages->tabText(i));
        }
        // The curve shape dialog of a row with its values, in its Array look.
        ASSERT_NE(pages, nullptr);
        // The loop above leaves the last tab in front, so the position page has to be brought back
        // before its grid can take input.
        userinput::mouseClick(pages, pages->tabRect(CCamPropertySheet::PositionSettingPage).center());
        CVSFlexGrid& grid = *editor.GetSheet().GetPositionSettingPage().GetGrid();
        using Page = CCamPositionSettingPage;
        // All three values go into row 1, the row whose curve shape cell is clicked further down.
        gridinput::typeIntoCell(grid, 1, Page::ColMasterEnd, "100");
        gridinput::typeIntoCell(grid, 1, Page::ColSlaveEnd, "1000");
        gridinput::typeIntoCell(grid, 1, Page::ColMasterStep, "10");
        bool shapesShown = false;
        // Queued while the editor itself is still running, so it answers the next dialog, which
        // the click on the curve shape cell opens from within the editor.
        fw::interaction().answerNextModal([&check, &shapesShown](QDialog& shown) {
            auto& shapes = dynamic_cast<CCurveShapeDlg&>(shown);
            shapesShown = true;
            // The letter picks the entry by its first character, so this depends on the German
            // name starting with A. The assertion on index 1 makes sure that the intended entry
            // was reached.
            userinput::key(shapes.GetShapeList(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); // Array
            ASSERT_EQ(shapes.GetShapeList()->currentIndex(), 1);
            check(shapes, "curve shape dialog");
            shapes.reject();
        });
        const QRect shapeCell = grid.visualRect(grid.model()->index(1, Page::ColCurveShape));
        // The point lies 3 pixels inside the right edge, where the cell's button is, at half the
        // height. With a right edge at 199, the click goes to x = 196.
        userinput::click(grid.viewport(), {shapeCell.right() - 3, shapeCell.center().y()}); // "..."
        EXPECT_TRUE(shapesShown);
        // Must be queued before reject(), because closing the editor is what raises the question.
        fw::interaction().answerNextMessageBox(fw::IDYES); // the row without curve shape goes
        editor.reject();
    };
    const auto lookAt = [&check](QDialog& dialog) {
        check(dialog, dialog.windowTitle());
        dialog.reject();
    };
    // The command, what to do in its window, and how many modal dialogs that has to run. The cam
    // editor counts 2, itself and the curve shape dialog; the message box answered at its end is
    // not included.
    const struct
    {
        int command;
        std::function<void(QDialog&)> script;
        int modals; // the window and those it opens
    } windows[] = {
        {res::ID_FILE_EDIT_WIZARD, walkWizard, 1},
        {res::ID_TOOLS_ELECTRONIC_CAM, editCam, 2},
        {res::ID_COMM_SETTING, lookAt, 1},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.command);
        // The count is compared before and after because a script whose window never opened would
        // otherwise leave no failure at all. If 4 dialogs had run before the cam editor, 6 must
        // have run after it.
        const int before = fw::interaction().modalRunCount();
        fw::interaction().answerNextModal(window.script);
        frame().commandRouter().Execute(window.command);
        EXPECT_EQ(fw::interaction().modalRunCount(), before + window.modals);
    }
}

// The set-up wizard in German: the pitch of a linear scale out of its range is refused in German, and
// the tips over the input pins, the outputs and the functions' names are German.
TEST_F(GermanWindows, TheWizardsMessagesAndTipsAreGerman)
{
    startWithProject("DEU");
    app->m_fnRunWizard = nullptr;
    // The grid is given as a function and not as a reference, since the table is filled before the
    // wizard sheet exists. The lambdas capture nothing, which is what lets them convert to plain
    // function pointers.
    struct TipCase
    {
        const char* page;
        CVSFlexGrid& (*grid)(CWizSheet&);
        long row;
        long col;
        const char* tip;
    };
    // The columns do not count alike: column 3 of the input pins is "Eingang 3", while column 1 of
    // the outputs is "Ausgang 2".
    const TipCase tips[] = {
        {"inputs", [](CWizSheet& s) -> CVSFlexGrid& { return s.m_pageInput.PinGrid(); }, 0, 3,
         "Eingang 3 - Pin CN1-43"},
        {"inputs", [](CWizSheet& s) -> CVSFlexGrid& { return s.m_pageInput.PinGrid(); }, 0, 8, "Immer aus"},
        {"inputs", [](CWizSheet& s) -> CVSFlexGrid& { return s.m_pageInput.SignalGrid(); }, 17, 0,
         "Kann mit POT / NOT belegt werden"},
        {"inputs", [](CWizSheet& s) -> CVSFlexGrid& { return s.m_pageInput.SignalGrid(); }, 6, 0,
         "Drehmomentbegrenzung positiv"},
        {"outputs", [](CWizSheet& s) -> CVSFlexGrid& { return s.m_pageOutputs.AllocationGrid(); }, 0, 1,
         "Ausgang 2 - Pins CN1-27,28"},
        {"outputs", [](CWizSheet& s) -> CVSFlexGrid& { return s.m_pageOutputs.FunctionGrid(); }, 9, 0,
         "Schneller Ausgang nach Befehlsvorgabe"},
    };
    QStringList refusal;
    // A key looks like "inputs0,3". It does not name the grid, so two cases on the same page with
    // equal row and column, one in PinGrid and one in SignalGrid, would overwrite each other.
    std::map<std::string, QString> shownTips; // by page and cell
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto& sheet = dynamic_cast<CWizSheet&>(dialog);
        QApplication::processEvents();
        chooseItem(sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_SERIES_LIST),
                   "QLX");
        chooseItem(sheet.m_pageMotorSelect.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_MODEL_LIST),
                   "QLX-2080A");
        auto* next = sheet.GetDlgItemAs<QPushButton>(fw::ID_WIZNEXT);
        userinput::mouseClick(next); // the pitch is still 0
        // Copied at once, so that it holds only what was shown up to the refused Next and nothing
        // from the pages after it.
        refusal = fw::interaction().shownTexts();
        // 25 lies within the range the message names, 1 to 65535, so the next click on Next can
        // leave the page.
        userinput::retype(sheet.m_pageMotorSelect.GetDlgItem(res::IDC_MOTOR_SELECT_PN280), "25");
        QSet<QWidget*> visited;
        while (sheet.GetActivePage() && !visited.contains(sheet.GetActivePage())) {
            visited.insert(sheet.GetActivePage());
            for (const TipCase& c : tips) {
                CVSFlexGrid& grid = c.grid(sheet);
                // A grid is visible only while its page is in front. The tips are therefore
                // collected during the walk and compared after it, and a page that never came up
                // leaves its key missing.
                if (grid.isVisible())
                    shownTips[std::string(c.page) + std::to_string(c.row) + "," + std::to_string(c.col)] =
                        tipOver(grid, c.row, c.col);
            }
            if (!next->isVisible() || !next->isEnabled())
                break;
            userinput::mouseClick(next);
            QApplication::processEvents();
        }
        sheet.reject();
    });
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_EDIT_WIZARD));

    // The whole list is compared, so a second message would fail the test as well as a wrong one.
    EXPECT_EQ(refusal, QStringList{"Bitte geben Sie eine ganze Zahl zwischen 1 und 65535 ein."});
    for (const TipCase& c : tips) {
        const std::string cell = std::string(c.page) + std::to_string(c.row) + "," + std::to_string(c.col);
        SCOPED_TRACE(cell);
        // Has to come before the lookup: operator[] would insert an empty text for a missing cell,
        // and the failure would then look like a missing tip.
        ASSERT_TRUE(shownTips.count(cell)) << "the page was not reached";
        EXPECT_EQ(shownTips[cell], QString::fromUtf8(c.tip));
    }
}

// Show Motor Characteristics in German, for a motor of each kind: each value read from the motor's file
// shows whole (the columns were fitted to the values before the file's were loaded).
TEST_F(GermanWindows, TheMotorCharacteristicsShowEachValueWhole)
{
    startWithProject("DEU");
    app->m_fnRunWizard = nullptr;
    const struct
    {
        const char* series;
        const char* model;
    } motors[] = {{"QRS", "QRS-200"}, {"QLX", "QLX-1020"}};
    for (const auto& motor : motors) {
        SCOPED_TRACE(motor.model);
        // Both lists start empty for each motor, so that the values of the first cannot satisfy
        // the checks on the second.
        QStringList values;
        QStringList cut;
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CWizSheet&>(dialog);
            QApplication::processEvents();
            CPageMotorSelect& page = sheet.m_pageMotorSelect;
            chooseItem(page.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_SERIES_LIST), motor.series);
            chooseItem(page.GetDlgItemAs<QListWidget>(res::IDC_MOTOR_SELECT_MODEL_LIST), motor.model);
            // The characteristics open on top of the wizard, so their answer is queued from inside
            // the wizard's own handler, just before the button is clicked.
            fw::interaction().answerNextModal([&](QDialog& shown) {
                auto& characteristics = dynamic_cast<CWizMotorSheet&>(shown);
                QApplication::processEvents();
                CVSFlexGrid& grid = characteristics.m_pageMotorSetting.MotorGrid();
                // Starts below the header row. Hidden rows are left out because the user does not
                // see their values.
                for (long row = 1; row < grid.GetRows(); ++row) {
                    if (!grid.GetRowHidden(row))
                        values << grid.GetCellText(row, CPageMotorSetting::kValueCol);
                }
                // Measured while the dialog is still open, as the widths count only as laid out on
                // the screen.
                layoutfaults::textsShowWhole(grid, cut);
                shown.reject();
            });
            userinput::mouseClick(page.GetDlgItemAs<QPushButton>(res::IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS));
            sheet.reject();
        });
        ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_EDIT_WIZARD));
        // Proves that real values were read: at least one must contain a decimal point, as "12.5"
        // does. An empty grid would have no cut texts either and would pass the check below.
        ASSERT_TRUE(std::any_of(values.begin(), values.end(), [](const QString& v) {
            return v.contains(u'.');
        })) << values.join(' ').toStdString();
        EXPECT_EQ(cut, QStringList());
    }
}

// Qt's own file and print dialogs speak the program's language: the German ones show none of the texts
// of the English ones but those that German writes alike (Qt's German translations are installed with
// the program's dependencies).
TEST_F(GermanWindows, QtsFileAndPrintDialogsSpeakTheProgramsLanguage)
{
    ASSERT_TRUE(QFile::exists(QtTranslations::Folder() + "/qtbase_de.qm"))
        << "Qt's German translations are missing (qt6-translations-l10n, scripts/deps.sh)";
    // Gathers the texts of labels, push buttons and group boxes that are visible at the moment of
    // the call. Texts in other widgets, such as lists and input fields, are not compared.
    const auto shownTexts = [](QDialog& dialog) {
        QStringList texts;
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts << label->text();
            else if (auto* button = qobject_cast<QPushButton*>(widget))
                texts << button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                texts << group->title();
        }
        // Labels without text occur in both languages and would otherwise count as a text the two
        // have in common.
        texts.removeAll(QString());
        return texts;
    };
    const struct
    {
        const char* name;
        int command;
    } dialogs[] = {{"file dialog", res::ID_FILE_OPEN}, {"print dialog", res::ID_FILE_PRINT_PROGRAM}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        // Filled in the first round of the inner loop and compared against in the second, so "ENG"
        // has to stay first in the list of languages.
        QStringList english;
        for (const char* language : {"ENG", "DEU"}) {
            freshFolder();
            startWithProject(language);
            frame().MDIActivate(frame().m_pProgramFrame);
            QStringList texts;
            fw::interaction().answerNextModal([&](QDialog& dialog) {
                QApplication::processEvents();
                texts = shownTexts(dialog);
                dialog.reject();
            });
            ASSERT_TRUE(frame().commandRouter().Execute(d.command));
            // An empty list would also upset the order of the rounds: with nothing kept from the
            // English one, the German texts would be stored as the English ones and never
            // compared.
            ASSERT_FALSE(texts.isEmpty()) << language << ": no dialog";
            if (english.isEmpty()) {
                english = texts;
            } else {
                QStringList same;
                // Texts are compared with their & marks, so "&Open" and "Open" would count as
                // different.
                for (const QString& text : texts)
                    if (english.contains(text) && text != u"&Name:") // a printer's name reads so in German
                        same << text;
                EXPECT_EQ(same, QStringList()) << "German: " << texts.join(u'|').toStdString();
            }
            // With the project marked as unchanged, stop() does not run into the question whether
            // to save it.
            frame().SetModified(false);
            stop();
        }
    }
}

TEST_F(GermanWindows, TheFileMenuShowsItsKeysInTheMenusLanguage)
{
    // Label and key form one text, divided by a tab, and both parts are translated: "&New Project"
    // with "Ctrl+N" becomes "&Neues Projekt" with "Strg+N".
    const struct
    {
        const char* language;
        QString control;    // the name of the Ctrl key
        QString notControl; // never shown
        QString newProject;
        QString openProject;
    } cases[] = {
        {"ENG", "Ctrl+", "Strg+", "&New Project\tCtrl+N", "&Open Project...\tCtrl+O"},
        {"DEU", "Strg+", "Ctrl+", "&Neues Projekt\tStrg+N", "Projekt ö&ffnen...\tStrg+O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        freshFolder();
        setIni("Language", c.language);
        ASSERT_TRUE(start(pressOK));
        fw::CommandRouter& router = frame().commandRouter();
        // Brings the actions up to date before their texts are read.
        router.UpdateAllCommands();
        EXPECT_EQ(router.action(res::ID_FILE_NEW)->text(), c.newProject);
        EXPECT_EQ(router.action(res::ID_FILE_OPEN)->text(), c.openProject);
        for (QAction* item : frame().menuBar()->actions().at(0)->menu()->actions()) {
            // Takes what follows the first tab, so "&Neues Projekt\tStrg+N" gives "Strg+N". An
            // item without a key gives an empty text and passes.
            const QString key = item->text().section(u'\t', 1);
            EXPECT_FALSE(key.contains(c.notControl)) << item->text().toStdString();
        }
        // The keys shown are the keys bound: Ctrl+N on the window starts a new project.
        int wizards = 0;
        // Counts the calls and then cancels, so the key is shown to reach the command without a
        // project being made.
        app->m_fnRunWizard = [&wizards] {
            ++wizards;
            return int(fw::IDCANCEL);
        };
        // The same key is pressed in both languages: only the name shown for it changes, not the
        // binding.
        userinput::shortcutKey(&frame(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(wizards, 1);
        stop();
    }
}

// What the status bar says of a menu item is German, as the item is.
TEST_F(GermanWindows, EveryMenuPromptIsGerman)
{
    startWithProject("DEU");
    for (int id : res::CommandPromptIds()) {
        // Only the part before the first line break is the status bar's text, so only that part is
        // compared.
        const QString english = res::CommandPrompt(id).section(u'\n', 0, 0);
        const QString shown = frame().commandRouter().action(id)->statusTip();
        // Checked separately because an empty text also differs from the English one and would
        // pass the next line.
        EXPECT_FALSE(shown.isEmpty()) << english.toStdString();
        EXPECT_NE(shown, english) << "not translated";
    }
}

TEST_F(GermanWindows, MessageBoxButtonsSpeakTheProgramsLanguage)
{
    const struct
    {
        const char* language;
        QStringList buttons;
    } cases[] = {
        {"ENG", {"&Yes", "&No", "Cancel"}},
        {"DEU", {"&Ja", "&Nein", "Abbrechen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        freshFolder();
        startWithProject(c.language);
        // Closing asks the question only for a modified project, so without this no box would be
        // there to look at.
        ASSERT_TRUE(frame().IsModified());
        // A real box: the modified project asks to be saved when it is closed.
        QStringList shown;
        // Execute blocks while the box is open, so the look at it is scheduled beforehand and runs
        // in the box's own event loop. The list is captured by reference and outlives the call.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without a box the list stays empty, and the comparison with the expected buttons
            // fails.
            if (!box)
                return;
            QAbstractButton* cancel = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                shown << button->text();
                // Cancel is found by its role, as its text is the very thing that differs between
                // the languages.
                if (box->buttonRole(button) == QMessageBox::RejectRole)
                    cancel = button;
            }
            std::sort(shown.begin(), shown.end());
            if (cancel)
                userinput::click(cancel);
            else
                box->reject();
        });
        {
            // Lasts for this one command only; scripted mode is back before the project is
            // stopped.
            RealMessageBoxes real;
            EXPECT_TRUE(frame().commandRouter().Execute(res::ID_FILE_CLOSE_PROJECT));
        }
        QStringList expected = c.buttons;
        // Both lists are sorted because the order of the buttons depends on the platform's style
        // and is not tested here.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        // Execute returning true says only that the command was carried out; the state, which must
        // not be 0, shows that the project is still open.
        EXPECT_NE(app->m_nProjectState, 0) << "Cancel keeps the project";
        frame().SetModified(false);
        stop();
    }
}

} // namespace
