// The frame's part of the library path: the gateway-PLC layer and its window, Communication >
// CompoWay/F, the connect step of going on-line and the network selection.
#include "app/MainFrame.h"

#include "comm/GatewayLogDlg.h"
#include "comm/GatewayServer.h"
#include "comm/NetworkSelectionDlg.h"
#include "comm/TerminalDlg.h"
#include "comm/TerminalEngine.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "platform/PortTable.h"
#include "res/ResourceIds.h"

void CMainFrame::registerGatewayCommands()
{
    RegisterCommand(res::ID_COMM_COMPOWAYF, [this] { OnCommunicationCompowayF(); });
}

// Makes the gateway layer and its hidden window on first need. The window pointer marks success:
// once it is set, later calls return at once.
bool CMainFrame::EnsureGateway()
{
    if (m_pGatewayWnd)
        return true;
    // The layer can exist without its window, for instance after an earlier Create failed; then
    // only the window is made.
    if (!Gateway()) {
        m_pSession->CreateGateway();
        commandRouter().RequestCommandUiRefresh();
    }
    auto* window = new CGatewayLogDlg(*m_pSession->Gateway(), this);
    if (!window->Create(this)) {
        delete window;
        return false;
    }
    window->hide();
    // Stored only after Create succeeded, so a failed attempt leaves the pointer null and the next
    // call tries again.
    m_pGatewayWnd = window;
    syncGatewayNodes();
    return true;
}

CGatewayServer* CMainFrame::Gateway() const
{
    return m_pSession->Gateway();
}

// The frame keeps copies of both node numbers, which go stale unless this runs after the gateway's
// change.
void CMainFrame::syncGatewayNodes()
{
    CGatewayServer* gateway = Gateway();
    if (!gateway)
        return;
    m_strDirectNode = gateway->m_DirectPLC.NodeNumber;
    m_strRemoteNode = gateway->m_RemotePLC.NodeNumber;
}

void CMainFrame::OnCommunicationCompowayF()
{
    EnsureGateway();
    m_pSession->SetUseLibrary(!drive().m_bUseLibrary);
    // Read again after the switch: a flag that was false is now expected true, so the terminal
    // window is hidden, otherwise the gateway window.
    if (drive().m_bUseLibrary) {
        if (m_pTerminalDlg)
            m_pTerminalDlg->hide();
    } else if (m_pGatewayWnd) {
        m_pGatewayWnd->hide();
    }
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::OnNetworkSelection()
{
    if (!EnsureGateway() || !Gateway())
        return;
    CNetworkSelectionDlg dialog(m_pSession->NetworkHost(), *Gateway(), this);
    dialog.DoModal();
    // The result of DoModal is not looked at, so the nodes are copied again however the dialog was
    // closed.
    syncGatewayNodes();
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::RefreshStatusBar()
{
    syncGatewayNodes();
    commandRouter().UpdateAllCommands();
}

QStringList CMainFrame::SerialPortNames() const
{
    return platform::PortTable::load().portNames();
}
