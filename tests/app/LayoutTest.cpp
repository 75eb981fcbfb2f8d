/*
 * Starts the program, gives its MDI client area a known size and checks where windows land when
 * layout commands, view commands and a saved project place them. Tests that involve the program,
 * parameters and cam editors begin with startWithEditors; the others start the program without
 * them. Rectangles are compared in client-area coordinates, mostly through placedRect, because a
 * tool window can sit inside a floating frame and its own geometry would then be relative to that
 * frame. Where exact tiling is expected, setClientSize has to come before the layout command. The
 * History and Terminal commands toggle their windows, which the tests use to hide them again.
 */
#include "GeometryPrinter.h"
#include "LayoutFixture.h"

#include "app/PropPageCmnd.h"
#include "app/ScreenLayout.h"
#include "app/WorkspaceFrame.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "fw/MiniFrame.h"
#include "fw/WindowTag.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

// PlacedWidget gives the widget that lies directly in the client area, so its geometry needs no
// mapping. Code that positions a window has to set the geometry on that same widget, or the
// rectangle read here will not match.
QRect LayoutFixture::placedRect(QWidget* window)
{
    return fw::PlacedWidget(window)->geometry();
}

namespace {

using LayoutTest = LayoutFixture;

// Gives the layout command two states to undo, a maximized program frame and a visible Variables
// window, and then checks the whole tiling of a 1000 x 600 client area.
TEST_F(LayoutTest, ProjectScreenTilesTheClientArea)
{
    startWithEditors();
    frame().m_pProgramFrame->showMaximized();
    frame().m_pVariablesDlg->show();
    // A maximized child can change the height of the menu bar (its buttons go there): sized after it.
    setClientSize({1000, 600});

    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_WINDOW_PROJECT_SCREEN));
    EXPECT_EQ(frame().m_nLayoutKind, kProjectScreen);
    // Applying a layout counts as a change to the project.
    EXPECT_TRUE(frame().IsModified());
    // These two have exact places. The workspace takes the left 200 at full height, which leaves
    // 800 x 600; the parameters fill the lower half of that, starting at x = 200, y = 300.
    const struct
    {
        QWidget* window;
        QRect rect;
    } placed[] = {
        {frame().m_pWorkspaceFrame, {0, 0, 200, 600}},
        {frame().m_pParametersFrame, {200, 300, 800, 300}},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(fw::GetWindowTag(p.window).toStdString());
        EXPECT_TRUE(p.window->isVisible());
        EXPECT_EQ(placedRect(p.window), p.rect);
    }
    // The upper row: the program, cam and History side by side, each at least a quarter of it wide
    // (the cam and History wider where their columns need it).
    QWidget* const row[] = {frame().m_pProgramFrame, frame().m_pCamFrame, &frame().HistoryDlg()};
    // Runs along the row as the x where the next window must begin, starting at the workspace's
    // right edge.
    int left = 200;
    for (QWidget* window : row) {
        SCOPED_TRACE(fw::GetWindowTag(window).toStdString());
        EXPECT_TRUE(window->isVisible());
        const QRect rect = placedRect(window);
        EXPECT_EQ(rect.topLeft(), QPoint(left, 0));
        EXPECT_EQ(rect.height(), 300);
        // A quarter of the 800 left beside the workspace is 200.
        EXPECT_GE(rect.width(), 200);
        // QRect::right() is left + width - 1, hence the + 1. A window at x = 200 that is 250 wide
        // has right() = 449, and its neighbour must start at 450; a gap or an overlap fails the
        // topLeft check of the next pass.
        left = rect.right() + 1;
    }
    // The last window must end exactly at the client area's edge, so the three widths add up to
    // 800 however they are shared out.
    EXPECT_EQ(left, 1000);
    EXPECT_FALSE(frame().m_pProgramFrame->isMaximized());
    EXPECT_FALSE(frame().m_pVariablesDlg->isVisible());
    EXPECT_EQ(frame().m_pWorkspaceFrame->Sheet()->GetActiveIndex(), CWorkspaceFrame::kCommandPage);
}

TEST_F(LayoutTest, ProgramEditScreenShowsOnlyTheWorkspaceAndTheProgram)
{
    startWithEditors();
    setClientSize({1000, 600});
    // The project screen comes first because it shows the parameters, the cam and the History
    // window. Without it the checks that they are hidden could pass with nothing having been
    // hidden.
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_WINDOW_PROJECT_SCREEN));

    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_WINDOW_PROGRAM_EDIT_SCREEN));
    EXPECT_EQ(frame().m_nLayoutKind, kProgramEditScreen);
    EXPECT_EQ(placedRect(frame().m_pWorkspaceFrame), QRect(0, 0, 200, 600));
    // With the lower row gone the program gets the full 800 x 600 beside the workspace.
    EXPECT_EQ(placedRect(frame().m_pProgramFrame), QRect(200, 0, 800, 600));
    EXPECT_TRUE(frame().m_pProgramFrame->isVisible());
    EXPECT_TRUE(frame().m_pWorkspaceFrame->isVisible());
    EXPECT_FALSE(frame().m_pParametersFrame->isVisible());
    EXPECT_FALSE(frame().m_pCamFrame->isVisible());
    EXPECT_FALSE(frame().HistoryDlg().isVisible());
}

// Starts without editors, so the four screen commands must be disabled, and a direct call to
// ApplyScreenLayout must leave both the workspace and the layout kind untouched.
TEST_F(LayoutTest, LayoutCommandsNeedTheEditorFrames)
{
    ASSERT_TRUE(start(pressOK));
    fw::CommandRouter& router = frame().commandRouter();
    router.UpdateAllCommands();
    for (int id : {res::ID_WINDOW_PROJECT_SCREEN, res::ID_WINDOW_PROGRAM_EDIT_SCREEN,
                   res::ID_WINDOW_USER_SCREEN, res::ID_WINDOW_SAVE_USER_SCREEN})
        EXPECT_FALSE(router.IsCommandEnabled(id)) << id;
    // Without editors the default layout does nothing.
    frame().ApplyScreenLayout(kUndefinedLayout);
    EXPECT_FALSE(frame().m_pWorkspaceFrame->isVisible());
    EXPECT_EQ(frame().m_nLayoutKind, 0);
}

// Arranges windows by hand, captures them as the user screen, writes that to the project file,
// disturbs everything, then loads and applies the file. Both rectangle and visibility must
// survive.
TEST_F(LayoutTest, TheUserScreenRoundTripsThroughTheProjectFile)
{
    startWithEditors();
    setClientSize({1000, 600});
    QTemporaryDir projectFolder;
    const QString project = projectFolder.filePath("Demo.VUZ");
    // Arbitrary rectangles that the project screen does not produce, so a match after loading
    // cannot be left over from that layout. The two hidden entries prove that a window's place is
    // kept even when it is not shown.
    const struct
    {
        QWidget* window;
        QRect rect;
        bool visible;
    } arranged[] = {
        {frame().m_pWorkspaceFrame, {10, 20, 220, 400}, true},
        {frame().m_pProgramFrame, {300, 40, 500, 250}, true},
        {frame().m_pParametersFrame, {250, 300, 600, 280}, true},
        {frame().m_pCamFrame, {320, 60, 300, 200}, false},
        {&frame().HistoryDlg(), {600, 100, 380, 300}, true},
        {frame().m_pVariablesDlg, {50, 350, 300, 200}, false},
    };
    for (const auto& a : arranged) {
        // The geometry goes to the widget lying in the client area, the visibility to the window
        // itself.
        fw::PlacedWidget(a.window)->setGeometry(a.rect);
        a.window->setVisible(a.visible);
    }
    // Captures the current windows into the list that UserScreen() returns; writing to the file is
    // a separate step below.
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_WINDOW_SAVE_USER_SCREEN));
    // The Terminal window has no tag and the chart view is not a window of the client area.
    QStringList tags;
    for (const UserScreenEntry& entry : frame().UserScreen())
        tags << entry.tag;
    // Sorted so that the comparison does not depend on the order in which the windows were
    // captured.
    tags.sort();
    EXPECT_EQ(tags, (QStringList{"Cam", "Chart", "HISTORY", "PAR", "PROG", "PROJ", "VAR"}));
    // SaveScreenPos carries this kind into the file. LoadScreenPos must return it later, although
    // the project screen command has by then set the member to kProjectScreen.
    frame().m_nLayoutKind = kUserScreen;
    ASSERT_TRUE(frame().SaveScreenPos(project));
    ASSERT_TRUE(frame().SaveUserScreen(project));

    // Everything moves; the project is opened again.
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_WINDOW_PROJECT_SCREEN));
    // Empties the captured list in memory, so the places checked at the end have to come from the
    // project file.
    frame().ClearUserScreen();
    const int kind = frame().LoadScreenPos(project);
    EXPECT_EQ(kind, kUserScreen);
    frame().ApplyScreenLayout(kind);
    EXPECT_EQ(frame().m_nLayoutKind, kUserScreen);
    for (const auto& a : arranged) {
        SCOPED_TRACE(fw::GetWindowTag(a.window).toStdString());
        EXPECT_EQ(a.window->isVisible(), a.visible);
        EXPECT_EQ(placedRect(a.window), a.rect);
    }
}

// With no captured entries there is nothing to arrange, so the user screen command still succeeds
// but applies the project screen, and the layout kind reports what was really applied.
TEST_F(LayoutTest, AnEmptyUserScreenFallsBackToTheProjectScreen)
{
    startWithEditors();
    frame().ClearUserScreen();
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_WINDOW_USER_SCREEN));
    EXPECT_EQ(frame().m_nLayoutKind, kProjectScreen);

    // A new project captures the windows as they are.
    frame().LoadUserScreen(QString());
    EXPECT_FALSE(frame().UserScreen().isEmpty());
}

TEST_F(LayoutTest, ToolWindowsFloatInsideTheClientAreaWithoutBeingDocuments)
{
    ASSERT_TRUE(start(pressOK));
    QWidget* windows[] = {frame().m_pWorkspaceFrame, frame().m_pTerminalDlg, frame().m_pVariablesDlg,
                          &frame().HistoryDlg()};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        QWidget* placed = fw::PlacedWidget(window);
        EXPECT_EQ(placed->parentWidget(), client());
        // The floating frame is a child widget of the client area, not a top-level window, so it
        // moves with the main frame and is clipped to it.
        EXPECT_FALSE(placed->isWindow());
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(placed), nullptr);
        window->show();
        // The test shows only the inner window; its floating frame has to follow.
        EXPECT_TRUE(placed->isVisible());
        EXPECT_TRUE(client()->rect().contains(placed->geometry()));
        // Showing a tool window must not put the MDI area and the frame at odds about which
        // document window is active.
        EXPECT_EQ(frame().mdiArea()->activeSubWindow(), frame().MDIGetActive());
        // The caption's close hides the window; it lives on.
        placed->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(placed->isVisible());
    }
    EXPECT_TRUE(frame().mdiArea()->subWindowList().contains(frame().m_pChartFrame));
    // Started without editors, the MDI area holds the chart frame alone. A size of 1 therefore
    // proves that none of the four tool windows was registered as a document window.
    EXPECT_EQ(frame().mdiArea()->subWindowList().size(), 1);
}

// The tool windows the View and Maintenance menus open float where none covers another that is shown,
// whichever the user opens first, in the client area of a main window on a 1366 x 768 screen.
TEST_F(LayoutTest, ToolWindowsOpenBesideEachOtherNotOnTop)
{
    setIni("Debug", "1"); // Send Command
    ASSERT_TRUE(start(pressOK));
    setClientSize({1366, 620});
    const struct
    {
        const char* name;
        int command;
        QWidget* window;
    } windows[] = {{"History", res::ID_VIEW_HISTORY, &frame().HistoryDlg()},
                   {"Terminal", res::ID_MAINT_SEND_COMMAND, frame().m_pTerminalDlg}};
    // Each round opens the pair in the other order, as the place chosen for the second window may
    // depend on where the first one lies.
    for (int first = 0; first < 2; ++first) {
        SCOPED_TRACE(std::string(windows[first].name) + " first");
        for (const auto& window : windows) {
            // The view commands toggle, so running one for a visible window hides it. The
            // visibility test keeps a hidden window from being opened here.
            if (window.window->isVisible()) { // hidden again before the next round
                ASSERT_TRUE(frame().commandRouter().Execute(window.command));
            }
        }
        for (int k = 0; k < 2; ++k) {
            // With first = 1 this picks index 1 and then (1 + 1) % 2 = 0: the Terminal, then
            // History.
            const auto& opened = windows[(first + k) % 2];
            frame().commandRouter().UpdateAllCommands();
            ASSERT_TRUE(frame().commandRouter().Execute(opened.command));
            ASSERT_TRUE(opened.window->isVisible()) << opened.name;
        }
        // Delivers pending move and resize events before the places are read.
        QApplication::processEvents();
        const QRect a = placedRect(windows[0].window);
        const QRect b = placedRect(windows[1].window);
        EXPECT_FALSE(a.intersects(b)) << testing::PrintToString(a) << " and " << testing::PrintToString(b);
        EXPECT_TRUE(client()->rect().contains(a) && client()->rect().contains(b));
    }
}

// Opens the same Terminal window at three shrinking client sizes. At each size it must lie inside
// the client area, and each listed control must be reachable by scrolling.
TEST_F(LayoutTest, TheTerminalStaysWithinASmallMainWindowAndKeepsEveryControlInReach)
{
    setIni("Debug", "1");
    ASSERT_TRUE(start(pressOK));
    CTerminalDlg& terminal = *frame().m_pTerminalDlg;
    auto* scroller = terminal.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    using namespace res;
    const int controls[] = {IDC_TERMINAL_REQUEST,   IDC_TERMINAL_TRAFFIC,    IDC_TERMINAL_READ,
                            IDC_TERMINAL_WRITE,     IDC_TERMINAL_BLOCK_READ, IDC_TERMINAL_ADDRESS,
                            IDC_TERMINAL_HEX_VALUE, IDC_TERMINAL_CALC_HEX,   IDC_TERMINAL_CALC_DEC,
                            IDC_TERMINAL_DEC_VALUE, IDC_TERMINAL_SEND};
    // Roomy, small and tiny: the window shrinks into the client area and scrolls only when it must.
    const struct
    {
        QSize client;
        bool roomy;
    } sizes[] = {{{1000, 600}, true}, {{480, 300}, false}, {{260, 150}, false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::PrintToString(size.client));
        setClientSize(size.client);
        frame().commandRouter().UpdateAllCommands();
        ASSERT_TRUE(frame().commandRouter().Execute(ID_MAINT_SEND_COMMAND));
        ASSERT_TRUE(terminal.isVisible());
        QApplication::processEvents();
        EXPECT_TRUE(client()->rect().contains(placedRect(&terminal)))
            << testing::PrintToString(placedRect(&terminal));
        // A scroll bar whose maximum is 0 has nothing to scroll, so the whole content fits.
        if (size.roomy) {
            EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
        }
        for (int id : controls) {
            // Scrolled to as the user would with the scroll bars.
            // Its far corner first, then its near one: it shows whole where the view can hold it.
            QWidget* control = terminal.GetDlgItem(id);
            // Measured in the scrolled content, whose coordinates do not change with the scroll
            // position; ensureVisible expects exactly these.
            const QPoint nearCorner = control->mapTo(scroller->widget(), QPoint());
            const QPoint farCorner = nearCorner + QPoint(control->width(), control->height());
            // For a control at x = 400, 100 wide, in a view 250 wide, the far corner at 500
            // scrolls to 250. The near corner then already shows at 150, so the second call moves
            // nothing. In a view narrower than the control the second call wins and its start
            // shows.
            scroller->ensureVisible(farCorner.x(), farCorner.y(), 0, 0);
            scroller->ensureVisible(nearCorner.x(), nearCorner.y(), 0, 0);
            // Mapped again after scrolling, this time to the viewport, so this is where the
            // control now appears.
            const QRect shown(control->mapTo(scroller->viewport(), QPoint()), control->size());
            const QRect view = scroller->viewport()->rect();
            // A control larger than the view (the traffic) shows in part; any other whole.
            const bool larger = shown.width() > view.width() || shown.height() > view.height();
            EXPECT_TRUE(larger ? view.intersects(shown) : view.contains(shown))
                << id << " " << testing::PrintToString(shown) << " in " << testing::PrintToString(view);
        }
        // The command toggles, so the next size begins with a freshly opened window.
        ASSERT_TRUE(frame().commandRouter().Execute(ID_MAINT_SEND_COMMAND)) << "hidden again";
        EXPECT_FALSE(terminal.isVisible());
    }
}

TEST_F(LayoutTest, TheHistoryWindowOpensLargeEnoughForItsColumns)
{
    ASSERT_TRUE(start(pressOK));
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_VIEW_HISTORY));
    CHistoryDlg& history = frame().HistoryDlg();
    ASSERT_TRUE(history.isVisible());
    const CVSFlexGrid& grid = *history.Grid();
    int columns = 0;
    for (int column : {CHistoryDlg::COL_ID, CHistoryDlg::COL_COMMAND, CHistoryDlg::COL_MODE})
        columns += grid.columnWidth(column);
    // The viewport leaves out the grid's borders, headers and scroll bars, so this is the width
    // the columns really have.
    EXPECT_GE(grid.viewport()->width(), columns);
    // Room for at least ten rows: at a default row height of 24 that would be 240.
    EXPECT_GE(grid.viewport()->height(), 10 * grid.verticalHeader()->defaultSectionSize());
}

TEST_F(LayoutTest, EditorFramesOpenLargeEnoughForTheirContent)
{
    startWithEditors();
    // A braced list in a range-for needs one element type, which the raw pointers from data()
    // give.
    for (fw::ChildFrame* editor :
         {frame().m_pProgramFrame.data(), frame().m_pParametersFrame.data(), frame().m_pCamFrame.data()}) {
        SCOPED_TRACE(fw::GetWindowTag(editor).toStdString());
        ASSERT_TRUE(editor->isVisible());
        // More than a caption, and inside the client area.
        EXPECT_GT(editor->widget()->height(), 0);
        // No client size is set in this test, so the limits are relative to whatever size the
        // program starts with.
        EXPECT_GE(editor->width(), client()->width() / 2);
        EXPECT_TRUE(client()->rect().contains(editor->geometry()));
    }
}

// One workspace window goes through all the steps in turn, so each step begins with the geometry
// the previous one left.
TEST_F(LayoutTest, TheWorkspaceStaysInsideTheClientAreaWhenTheFrameMovesAndShrinks)
{
    ASSERT_TRUE(start(pressOK));
    setClientSize({1000, 600});
    CWorkspaceFrame& workspace = *frame().m_pWorkspaceFrame;
    // Right edge at 950 and bottom at 550, inside 1000 x 600 but outside the smaller areas that
    // follow.
    workspace.setGeometry(700, 250, 250, 300);
    workspace.show();
    const struct
    {
        QPoint framePos;
        QSize clientSize;
    } steps[] = {
        {{40, 30}, {1000, 600}}, // moved
        {{40, 30}, {600, 400}},  // narrower and lower: the workspace moves in
        {{0, 0}, {220, 250}},    // smaller than the workspace: it shrinks to fit
        {{90, 10}, {1000, 600}}, // large again: back where it was put
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.clientSize));
        frame().move(step.framePos);
        setClientSize(step.clientSize);
        EXPECT_TRUE(client()->rect().contains(workspace.geometry()))
            << testing::PrintToString(workspace.geometry());
        EXPECT_EQ(workspace.parentWidget(), client());
    }
    // Moving and shrinking to fit must not replace the place the window was given, or it could not
    // return to it once there is room.
    EXPECT_EQ(workspace.geometry(), QRect(700, 250, 250, 300));
}

} // namespace
