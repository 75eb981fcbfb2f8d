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

#include <QProcess>

#include <csignal>

namespace {
// How long going on-line over a gateway PLC shows the wait cursor at most.
constexpr qint64 kConnectSeconds = 6;
} // namespace

void CMainFrame::registerGatewayCommands()
{
    RegisterCommand(res::ID_COMM_COMPOWAYF, [this] { OnCommunicationCompowayF(); });
}

bool CMainFrame::createGatewayWindow()
{
    m_pGatewayServer = std::make_unique<CGatewayServer>(*m_pEngine, static_cast<comm::GatewayHost&>(*this));
    auto* window = new CGatewayLogDlg(*m_pGatewayServer, this);
    if (!window->Create(this))
        return false;
    window->hide();
    m_pGatewayWnd = window;
    m_nGatewayStatus = m_pGatewayServer->Open({}, {}, {});
    m_pGatewayServer->m_bDirect = m_drive.m_bRemote == 0 ? 1 : 0;
    // Without the library the serial line is used.
    if (m_nGatewayStatus != 0)
        m_drive.m_bUseLibrary = 0;
    m_pEngine->SetLibraryLink(m_pGatewayServer.get());
    syncGatewayNodes();
    return true;
}

void CMainFrame::syncGatewayNodes()
{
    if (!m_pGatewayServer)
        return;
    m_strDirectNode = m_pGatewayServer->m_DirectPLC.NodeNumber;
    m_strRemoteNode = m_pGatewayServer->m_RemotePLC.NodeNumber;
}

void CMainFrame::OnCommunicationCompowayF()
{
    m_drive.m_bUseLibrary = m_drive.m_bUseLibrary ? 0 : 1;
    if (m_drive.m_bUseLibrary) {
        if (m_pTerminalDlg)
            m_pTerminalDlg->hide();
    } else if (m_pGatewayWnd) {
        m_pGatewayWnd->hide();
    }
    commandRouter().RequestCommandUiRefresh();
}

bool CMainFrame::connectGateway()
{
    if (!m_pGatewayServer || !m_pGatewayServer->Connect()) {
        const GwlResult result = m_pGatewayServer ? m_pGatewayServer->LastConnectResult()
                                                  : gwlError(GWL_CLASS_CALL, GWL_CALL_BAD_SESSION);
        fw::interaction().messageBox(
            TranslateText(QStringLiteral("The connection to the drive could not be opened.")) +
                QStringLiteral(" (%1)").arg(CGatewayServer::ResultText(result)),
            {}, fw::MB_OK | fw::MB_ICONSTOP);
        return false;
    }
    m_drive.m_tConnectDeadline = m_pGatewayServer->m_fnClock() + kConnectSeconds;
    m_drive.m_bConnectPending = true;
    return true;
}

void CMainFrame::OnNetworkSelection()
{
    if (!m_pGatewayServer)
        return;
    CNetworkSelectionDlg dialog(static_cast<comm::NetworkSelectionHost&>(*this), *m_pGatewayServer, this);
    dialog.DoModal();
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


