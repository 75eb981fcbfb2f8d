// The connection with the drive: On - Line, Off - Line, the polling timer, the start-up replies,
// the serial settings and the traffic log.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "app/ColoredDialogBar.h"
#include "comm/CommSettingsDlg.h"
#include "comm/DriveIdentification.h"
#include "comm/GatewayServer.h"
#include "comm/HistoryDlg.h"
#include "comm/ParameterUpload.h"
#include "comm/ProgramUpload.h"
#include "comm/StatusWord.h"
#include "comm/TerminalEngine.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/AppFolder.h"
#include "platform/PortTable.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QCursor>
#include <QDate>

namespace {

void BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void CMainFrame::registerSessionCommands()
{
    using namespace res;
    RegisterCommand(ID_COMM_ONLINE, [this] { OnOnLine(); });
    RegisterCommand(ID_COMM_OFFLINE, [this] { OnOffLine(); });
    RegisterCommand(ID_COMM_SETTING, [this] { OnCommunicationSetting(); });
    RegisterCommand(ID_MAINT_OPEN_LOG, [this] { OnOpenLogFile(); });
    RegisterCommand(ID_MAINT_CLOSE_LOG, [this] { OnCloseLogFile(); });
    m_pollTimer.setParent(this);
    connect(&m_pollTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    registerCompletionMessages();
    registerRunCommands();
    registerGatewayCommands();
    registerCamCommands();
    registerTuningCommands();
    registerAnalysisCommands();
    registerMaintenanceCommands();
}

void CMainFrame::OnOnLine()
{
    if (!m_drive.m_bConnecting)
        BeginWaitCursor();
    m_drive.m_bConnecting = true;
    GoOnLine();
}

void CMainFrame::OnOffLine()
{
    if (!m_drive.m_bConnecting)
        BeginWaitCursor();
    m_drive.m_bConnecting = true;
    GoOffLine();
}

void CMainFrame::GoOnLine()
{
    if (!m_pCommCtrl)
        return;
    comm::TerminalEngine& engine = *m_pEngine;
    // An empty queue and a free line; the tick sends nothing before the start-up requests are queued.
    engine.StartEngine();
    HistoryDlg().ClearRows();
    if (m_pGatewayServer) {
        m_pGatewayServer->m_nRetry = 0;
        m_pGatewayServer->Disconnect();
    }
    if (m_pCommCtrl->GetPortOpen())
        m_pCommCtrl->SetPortOpen(false);
    const bool connected = m_drive.m_bUseLibrary ? connectGateway() : m_pCommCtrl->SetPortOpen(true);
    if (!connected) {
        // The control or the gateway layer has said why; the session stays off-line.
        GoOffLine();
        return;
    }
    if (IsLogOpen())
        m_logFile.WriteOnLine(QDate::currentDate());
    m_drive.m_bUploadProject = false;
    m_drive.m_nRequestTag = 0;
    m_drive.m_bModeLocked = false;
    m_drive.m_bReplyChecksums = false;
    engine.m_strReply.clear();
    m_pIdentification->QueueStartupRequests();
    m_pollTimer.start(m_nPollingInterval > 0 ? m_nPollingInterval : 1000);
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::GoOffLine()
{
    m_pEngine->StopEngine();
    m_drive.m_nUnlocked = 0;
    m_drive.m_bTransferInProgress = false;
    m_drive.m_bTraceArmed = false;
    m_drive.m_strDriveModel = QStringLiteral("Not available");
    for (CColoredDialogBar* bar : {m_wndEmergencyBar, m_wndStoreStateBar, m_wndAlarmBar})
        if (bar)
            bar->hide();
    m_drive.m_nWorkMode = 4;
    m_drive.m_bOnLine = false;
    if (m_pCommCtrl && m_pCommCtrl->GetPortOpen())
        m_pCommCtrl->SetPortOpen(false);
    if (m_pGatewayServer)
        m_pGatewayServer->Disconnect();
    for (int id : {comm::kRunStopPane, comm::kResetPane, comm::kServoPane}) {
        if (MainFrameStatusPane* statusPane = pane(id)) {
            statusPane->setIcon(0);
            statusPane->setText({});
        }
    }
    m_strServoText.clear();
    m_pollTimer.stop();
    if (m_pParametersFrame) {
        // No value on screen counts as confirmed by the drive any more.
        if (auto* document = qobject_cast<CParametersDoc*>(m_pParametersFrame->GetActiveDocument()))
            document->Table().MarkAllUnconfirmed();
        if (auto* view = qobject_cast<CParametersView*>(m_pParametersFrame->GetActiveView()))
            view->SelectGroup(m_strParameterGroup);
    }
    if (m_pParamEditDlg)
        m_pParamEditDlg->hide();
    stopDownloadsOffLine();
    EndConnecting();
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::EndConnecting()
{
    if (m_drive.m_bConnecting)
        EndWaitCursor();
    m_drive.m_bConnecting = false;
}

void CMainFrame::OnTimer()
{
    // A project upload goes on with the program once its parameters are read.
    if (m_drive.m_nRequestTag == 1 && m_drive.m_bUploadProject && m_pParameterUpload->ParametersUploaded()) {
        m_pParameterUpload->SetParametersUploaded(false);
        m_pProgramUpload->UploadProgramStep(false);
        return;
    }
    const bool poll = m_drive.m_nRequestTag == 0 || (m_drive.m_nRequestTag == 8 && m_drive.m_bPollPermit);
    if (!poll || !m_pEngine->Queue().empty())
        return;
    m_drive.m_nWorkMode = 1;
    m_pEngine->SendCommandRequest(0, {}, 0, false, QStringLiteral("00000000"));
    if (m_drive.m_bTraceArmed)
        m_pEngine->SendDriveRequest(QStringLiteral("2000"), {}, 0);
}

void CMainFrame::ReconnectAfterReset()
{
    // The drive restarts: off-line now, on-line again once it is back. The wait does not block.
    m_drive.m_bResetInProgress = true;
    GoOffLine();
    QTimer::singleShot(m_nResetReconnectMs, this, [this] {
        GoOnLine();
        m_drive.m_bResetInProgress = false;
    });
}

void CMainFrame::OnCommunicationSetting()
{
    if (m_drive.m_bOnLine || !m_pCommCtrl)
        return;
    if (m_drive.m_bUseLibrary) {
        OnNetworkSelection();
        return;
    }
    if (!m_pCommSettingsDlg)
        loadLineSettings();
    CCommSettingsDlg& dialog = *m_pCommSettingsDlg;
    if (dialog.RunSettings(*m_pCommCtrl, platform::PortTable::load().portNames()) != fw::IDOK)
        return;
    m_drive.m_nAxis = dialog.AxisNumber();
    dialog.SaveSettings(platform::IniFilePath(), m_nPollingInterval);
}

void CMainFrame::OnOpenLogFile()
{
    if (m_logFile.OnOpenLogFile(this))
        m_strLogFileName = m_logFile.FileName();
}

void CMainFrame::OnCloseLogFile()
{
    CloseLogFile();
}
