// The window layouts of the MDI client area and the user screen saved with the project.
#include "app/MainFrame.h"

#include "app/ScreenLayout.h"
#include "app/WorkspaceFrame.h"
#include "comm/HistoryDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/CmdUI.h"
#include "fw/MiniFrame.h"
#include "fw/ShowWindow.h"
#include "fw/WindowTag.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QHeaderView>
#include <QMdiArea>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The tagged window that a child of the client area is or hosts; nullptr for an untagged one.
QWidget* taggedWindowOf(QWidget* child)
{
    if (auto* frame = qobject_cast<fw::MiniFrame*>(child); frame && frame->IsHosting())
        child = frame->Client();
    return child && !fw::GetWindowTag(child).isEmpty() ? child : nullptr;
}

// Back to the normal state before a new rectangle, so that none stays maximised or minimised.
void restoreNormal(QWidget* placed)
{
    if (placed->isMaximized() || placed->isMinimized())
        placed->showNormal();
}

// Hides a child frame through its frame, so that another frame becomes the active one.
void hideWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<fw::ChildFrame*>(window))
        frame->ActivateFrame(fw::SW_HIDE);
    else
        window->hide();
}

// The width a window asks for with its frame, shown or not; 0 without the window.
int wantedWidth(QWidget* window)
{
    if (!window)
        return 0;
    if (const fw::MiniFrame* frame = fw::HostingFrame(window))
        return frame->FrameSizeFor(window->sizeHint()).width();
    return window->sizeHint().width();
}

WindowPlacement placementOf(QWidget* window)
{
    QWidget* placed = fw::PlacedWidget(window);
    WindowPlacement placement;
    // A maximised frame is stored with the rectangle its restore goes to.
    const auto* frame = qobject_cast<fw::ChildFrame*>(placed);
    placement.normal = frame ? frame->NormalGeometry() : placed->geometry();
    if (!window->isVisible())
        placement.showCmd = fw::SW_HIDE;
    else if (placed->isMaximized())
        placement.showCmd = fw::SW_SHOWMAXIMIZED;
    else if (placed->isMinimized())
        placement.showCmd = fw::SW_SHOWMINIMIZED;
    else
        placement.showCmd = fw::SW_SHOWNORMAL;
    return placement;
}

void applyPlacement(QWidget* window, const WindowPlacement& placement)
{
    QWidget* placed = fw::PlacedWidget(window);
    restoreNormal(placed);
    placed->setGeometry(placement.normal);
    if (placement.showCmd == fw::SW_HIDE) {
        hideWindow(window);
        return;
    }
    fw::ShowWindow(placed == window ? window : placed, placement.showCmd);
    placed->raise();
}

} // namespace

void CMainFrame::registerLayoutCommands()
{
    using namespace res;
    RegisterCommand(ID_WINDOW_PROJECT_SCREEN, [this] {
        TileProjectScreen();
        SetModified(true);
    });
    RegisterCommand(ID_WINDOW_PROGRAM_EDIT_SCREEN, [this] {
        TileProgramEditScreen();
        SetModified(true);
    });
    RegisterCommand(ID_WINDOW_SAVE_USER_SCREEN, [this] {
        CaptureUserScreen();
        SetModified(true);
    });
    RegisterCommand(ID_WINDOW_USER_SCREEN, [this] {
        RestoreUserScreen();
        SetModified(true);
        if (m_pVariablesDlg && m_pVariablesDlg->isVisible()) {
            m_pVariablesDlg->hide();
            m_pVariablesDlg->show();
        }
    });
    const auto bothEditors = [this](fw::CmdUI& ui) { ui.Enable(m_pProgramFrame && m_pParametersFrame); };
    RegisterUpdate(ID_WINDOW_PROJECT_SCREEN, bothEditors);
    RegisterUpdate(ID_WINDOW_SAVE_USER_SCREEN, bothEditors);
    RegisterUpdate(ID_WINDOW_USER_SCREEN, bothEditors);
    RegisterUpdate(ID_WINDOW_PROGRAM_EDIT_SCREEN,
                   [this](fw::CmdUI& ui) { ui.Enable(!m_pProgramFrame.isNull()); });
}

void CMainFrame::hideLayoutWindows()
{
    for (fw::ChildFrame* frame : {m_pProgramFrame.data(), m_pParametersFrame.data(), m_pCamFrame.data()}) {
        if (!frame)
            continue;
        fw::ShowWindow(frame, fw::SW_SHOWNORMAL);
        frame->ActivateFrame(fw::SW_HIDE);
    }
    if (m_pWorkspaceFrame)
        m_pWorkspaceFrame->hide();
    if (m_pChartFrame && m_pChartFrame->isVisible()) {
        fw::ShowWindow(m_pChartFrame, fw::SW_SHOWNORMAL);
        m_pChartFrame->ActivateFrame(fw::SW_HIDE);
    }
    if (m_pVariablesDlg)
        m_pVariablesDlg->hide();
    if (m_pHistoryDlg)
        m_pHistoryDlg->hide();
}

void CMainFrame::placeWindow(QWidget* window, const QRect& rect)
{
    if (!window)
        return;
    QWidget* placed = fw::PlacedWidget(window);
    restoreNormal(placed);
    placed->setGeometry(rect);
    window->show();
    placed->show();
    placed->raise();
}

void CMainFrame::watchHistoryColumns()
{
    // Each entry fits the columns afresh; the window follows once the entries of this turn are in.
    connect(m_pHistoryDlg->Grid()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (std::exchange(m_bHistoryFitPending, true))
            return;
        QMetaObject::invokeMethod(
            this, [this] { fitHistoryWindow(false); }, Qt::QueuedConnection);
    });
}

void CMainFrame::fitHistoryWindow(bool opened)
{
    m_bHistoryFitPending = false;
    if (!m_pHistoryDlg || !m_pHistoryDlg->isVisible())
        return;
    QWidget* placed = fw::PlacedWidget(m_pHistoryDlg);
    const QWidget* client = placed->parentWidget();
    if (!client || placed->isMaximized() || placed->isMinimized())
        return;
    const int wanted = qMin(wantedWidth(m_pHistoryDlg), client->width());
    QRect rect = placed->geometry();
    if (rect.width() >= wanted)
        return;
    // Entries that come while the user works elsewhere do not put it over the windows beside it.
    if (!opened && upperRowStillTiled()) {
        widenInUpperRow(wanted - rect.width());
        return;
    }
    // Wider to the left, so that a window at the client's right edge stays there; on top of what it
    // now covers, its caption and first column in sight, as a window the user has just opened.
    rect.setLeft(rect.right() + 1 - wanted);
    if (rect.left() < 0)
        rect.moveLeft(0);
    placed->setGeometry(rect);
    placed->raise();
}

// The program, cam and History windows, each with where the Project Screen puts it.
std::vector<std::pair<QWidget*, QRect*>> CMainFrame::upperRow()
{
    return {{m_pProgramFrame, &m_tiledRects.program},
            {m_pCamFrame, &m_tiledRects.cam},
            {m_pHistoryDlg, &m_tiledRects.history}};
}

// The upper row stands where the Project Screen put it (each window as large as it could be made).
bool CMainFrame::upperRowStillTiled()
{
    if (m_nLayoutKind != kProjectScreen)
        return false;
    const auto row = upperRow();
    return std::all_of(row.begin(), row.end(), [](const std::pair<QWidget*, QRect*>& tiled) {
        return !tiled.first || !tiled.first->isVisible() ||
               fw::PlacedWidget(tiled.first)->geometry() == *tiled.second;
    });
}

// The History wider to the left by what it lacks, as far as the program window can give it down to its
// smallest width: the cam window moves over, the program narrows, none lies over another.
void CMainFrame::widenInUpperRow(int lacking)
{
    QWidget* program =
        m_pProgramFrame && m_pProgramFrame->isVisible() ? fw::PlacedWidget(m_pProgramFrame) : nullptr;
    if (!program)
        return;
    const int smallest = std::max(program->minimumSizeHint().width(), program->minimumWidth());
    const int given = std::clamp(program->width() - smallest, 0, lacking);
    m_tiledRects.program.setRight(m_tiledRects.program.right() - given);
    m_tiledRects.cam.translate(-given, 0);
    m_tiledRects.history.setLeft(m_tiledRects.history.left() - given);
    for (const auto& [window, rect] : upperRow()) {
        if (window && window->isVisible())
            fw::PlacedWidget(window)->setGeometry(*rect);
    }
    recordUpperRow();
}

void CMainFrame::recordUpperRow()
{
    for (const auto& [window, rect] : upperRow()) {
        if (window)
            *rect = fw::PlacedWidget(window)->geometry();
    }
}

void CMainFrame::TileProjectScreen()
{
    if (!m_pProgramFrame && !m_pParametersFrame)
        return;
    m_nLayoutKind = kProjectScreen;
    hideLayoutWindows();
    const ProjectScreenRects rects =
        ProjectScreenLayout(clientArea()->size(), wantedWidth(m_pCamFrame), wantedWidth(&HistoryDlg()));
    m_pWorkspaceFrame->Sheet()->SetActivePage(CWorkspaceFrame::kCommandPage);
    placeWindow(m_pWorkspaceFrame, rects.workspace);
    placeWindow(m_pProgramFrame, rects.program);
    placeWindow(m_pParametersFrame, rects.parameters);
    placeWindow(m_pCamFrame, rects.cam);
    placeWindow(&HistoryDlg(), rects.history);
    recordUpperRow();
}

void CMainFrame::TileProgramEditScreen()
{
    if (!m_pProgramFrame)
        return;
    m_nLayoutKind = kProgramEditScreen;
    hideLayoutWindows();
    const ProgramEditScreenRects rects = ProgramEditScreenLayout(clientArea()->size());
    m_pWorkspaceFrame->Sheet()->SetActivePage(CWorkspaceFrame::kCommandPage);
    placeWindow(m_pWorkspaceFrame, rects.workspace);
    m_pProgramFrame->ActivateFrame(fw::SW_SHOW);
    placeWindow(m_pProgramFrame, rects.program);
}

void CMainFrame::RestoreUserScreen()
{
    const auto usable = [](const UserScreenEntry& entry) {
        return entry.window && !entry.placement.normal.isEmpty();
    };
    // Without a single placement the windows would stay piled where they were made.
    if (std::none_of(m_userScreen.cbegin(), m_userScreen.cend(), usable)) {
        ApplyDefaultLayout();
        return;
    }
    m_nLayoutKind = kUserScreen;
    for (const UserScreenEntry& entry : m_userScreen) {
        if (usable(entry))
            applyPlacement(entry.window, entry.placement);
    }
    // The chart frame ends on top when it is shown.
    for (fw::ChildFrame* frame :
         {m_pProgramFrame.data(), m_pParametersFrame.data(), m_pCamFrame.data(), m_pChartFrame.data()}) {
        if (frame && frame->isVisible())
            MDIActivate(frame);
    }
}

void CMainFrame::ApplyDefaultLayout()
{
    if (m_pProgramFrame && m_pParametersFrame)
        TileProjectScreen();
}

void CMainFrame::ApplyScreenLayout(int kind)
{
    switch (kind) {
    case kProjectScreen:
        TileProjectScreen();
        break;
    case kProgramEditScreen:
        TileProgramEditScreen();
        break;
    case kUserScreen:
        RestoreUserScreen();
        break;
    default:
        ApplyDefaultLayout();
        break;
    }
}

QList<TaggedWindow> CMainFrame::taggedClientWindows()
{
    HistoryDlg(); // made on first use: it takes part like the others
    QList<TaggedWindow> windows;
    QWidget* client = clientArea();
    if (!client)
        return windows;
    const QObjectList children = client->children();
    // From the top of the Z order down.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (QWidget* window = child ? taggedWindowOf(child) : nullptr)
            windows.append({fw::GetWindowTag(window), window});
    }
    return windows;
}

void CMainFrame::CaptureUserScreen()
{
    m_userScreen.clear();
    for (const TaggedWindow& tagged : taggedClientWindows())
        m_userScreen.append({placementOf(tagged.window), tagged.window, tagged.tag});
}

bool CMainFrame::SaveScreenPos(const QString& projectPath)
{
    return user_screen::WriteScreenPos(projectPath, m_nLayoutKind);
}

bool CMainFrame::SaveUserScreen(const QString& projectPath)
{
    return user_screen::WriteUserScreen(projectPath, m_userScreen);
}

void CMainFrame::LoadUserScreen(const QString& projectPath)
{
    if (projectPath.isEmpty()) {
        CaptureUserScreen();
        return;
    }
    m_userScreen.append(user_screen::ReadUserScreen(projectPath, taggedClientWindows()));
}

int CMainFrame::LoadScreenPos(const QString& projectPath)
{
    LoadUserScreen(projectPath);
    m_nLayoutKind = user_screen::ReadScreenPos(projectPath);
    return m_nLayoutKind;
}
