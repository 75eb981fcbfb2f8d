// The View toggles and Maintenance > Send Command: show a window when hidden, hide it when visible.
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "app/WorkspaceFrame.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "fw/ShowWindow.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QResizeEvent>

namespace {

// Null is accepted and ignored; OnSendCommand relies on this for the gateway window.
void toggle(QWidget* window)
{
    if (!window)
        return;
    window->setVisible(!window->isVisible());
}

} // namespace

void CMainFrame::registerViewCommands()
{
    RegisterCommand(res::ID_VIEW_WORKSPACE, [this] { OnViewWorkspace(); });
    // The frame pointers are read when the command runs, not here, so a frame made after
    // registration is reached too.
    RegisterCommand(res::ID_VIEW_PROGRAM, [this] { OnViewFrame(m_pProgramFrame); });
    RegisterCommand(res::ID_VIEW_PARAMETERS, [this] { OnViewFrame(m_pParametersFrame); });
    RegisterCommand(res::ID_VIEW_CAM_LIST, [this] { OnViewFrame(m_pCamListFrame); });
    RegisterCommand(res::ID_VIEW_HISTORY, [this] { OnViewHistory(); });
    RegisterCommand(res::ID_VIEW_CHART, [this] { OnViewChart(); });
    RegisterCommand(res::ID_VIEW_VARIABLES, [this] { OnViewVariables(); });
    RegisterCommand(res::ID_MAINT_SEND_COMMAND, [this] { OnSendCommand(); });
}

void CMainFrame::OnViewWorkspace()
{
    if (!m_pWorkspaceFrame)
        return;
    if (m_pWorkspaceFrame->isVisible())
        m_pWorkspaceFrame->hide();
    else
        m_pWorkspaceFrame->showNormal();
}

void CMainFrame::OnViewFrame(fw::ChildFrame* frame)
{
    if (frame)
        frame->ActivateFrame(frame->isVisible() ? fw::SW_HIDE : fw::SW_SHOW);
}

void CMainFrame::OnViewHistory()
{
    toggle(&HistoryDlg());
    // Runs after hiding as well as after showing.
    fitHistoryWindow(true);
}

void CMainFrame::OnViewChart()
{
    // Must come before m_pChartFrame is read, since the call may create the chart window.
    GetKPXApp()->EnsureChartWindow();
    fw::ChildFrame* frame = m_pChartFrame;
    if (!frame)
        return;
    // The debug columns of the charts view are un-hidden by the trace windows themselves.
    if (frame->isMinimized()) {
        // Tested before isVisible because Qt reports a minimized window as visible; the other
        // order would hide it instead of restoring it.
        frame->ActivateFrame(fw::SW_SHOWNORMAL);
    } else if (frame->isVisible()) {
        // Shown normal first, so that the frame is not hidden while still maximized, the state in
        // which the last branch opens it.
        frame->ActivateFrame(fw::SW_SHOWNORMAL);
        frame->ActivateFrame(fw::SW_HIDE);
    } else {
        frame->ActivateFrame(fw::SW_SHOWMAXIMIZED);
    }
}

void CMainFrame::OnViewVariables()
{
    // Goes through VariablesWindow() first; the lines below use m_pVariablesDlg without a test.
    toggle(&VariablesWindow());
    // The window fits its contents to its size.
    QResizeEvent resize(m_pVariablesDlg->size(), m_pVariablesDlg->size());
    // Toggling need not change the size, so the resize event is sent by hand. sendEvent delivers
    // it before returning, which lets the event live on the stack.
    QApplication::sendEvent(m_pVariablesDlg, &resize);
}

void CMainFrame::OnSendCommand()
{
    // Comes before the choice of window, so that m_pGatewayWnd is read only afterwards.
    EnsureGateway();
    toggle(drive().m_bUseLibrary ? m_pGatewayWnd.data() : &TerminalWindow());
}
