// The connection with the drive as the frame shows it: On - Line, Off - Line, the serial settings and the
// traffic log (the session does the work).
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "app/ColoredDialogBar.h"
#include "comm/CommSettingsDlg.h"
#include "comm/StatusWord.h"
#include "controls/CommCtrl.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/AppFolder.h"
#include "platform/PortTable.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

// Passes the connection commands on to the drive session and keeps the frame's display in step
// with it. The session must be created before any of these commands runs; m_pCommCtrl points into
// it and is valid only as long as it lives. ShowOffLine removes what the frame still shows from
// the drive, and the serial settings can be changed only while off line.
void CMainFrame::createDriveSession()
{
    m_pSession = new DriveSession(*this);
    m_pCommCtrl = &m_pSession->CommCtrl();
    connect(m_pSession, &DriveSession::userModeChanged, this, &CMainFrame::userModeChanged);
}

// The handlers added here read m_pSession when the command runs, not when it is registered.
void CMainFrame::registerSessionCommands()
{
    using namespace res;
    RegisterCommand(ID_COMM_ONLINE, [this] {
        EnsureGateway();
        m_pSession->OnOnLine();
    });
    RegisterCommand(ID_COMM_OFFLINE, [this] { m_pSession->OnOffLine(); });
    RegisterCommand(ID_COMM_SETTING, [this] { OnCommunicationSetting(); });
    RegisterCommand(ID_MAINT_OPEN_LOG, [this] { OnOpenLogFile(); });
    RegisterCommand(ID_MAINT_CLOSE_LOG, [this] { OnCloseLogFile(); });
    registerTransferCommands();
    registerRunCommands();
    registerGatewayCommands();
    registerCamCommands();
    registerTuningCommands();
    registerAnalysisCommands();
    registerMaintenanceCommands();
}

void CMainFrame::GoOnLine()
{
    // Comes before the session connects, in the same order as in the On - Line command.
    EnsureGateway();
    m_pSession->GoOnLine();
}

void CMainFrame::GoOffLine()
{
    m_pSession->GoOffLine();
}

void CMainFrame::ShowOffLine()
{
    HideDialogBars();
    for (int id : {comm::kRunStopPane, comm::kResetPane, comm::kServoPane}) {
        if (MainFrameStatusPane* statusPane = pane(id)) {
            statusPane->setIcon(0);
            statusPane->setText({});
        }
    }
    m_strServoText.clear();
    if (m_pParametersFrame) {
        // No value on screen counts as confirmed by the drive any more.
        if (auto* document = qobject_cast<CParametersDoc*>(m_pParametersFrame->GetActiveDocument()))
            document->Table().MarkAllUnconfirmed();
        // Selected again only after the marking, so that the view works from the table's new
        // state.
        if (auto* view = qobject_cast<CParametersView*>(m_pParametersFrame->GetActiveView()))
            view->SelectGroup(m_strParameterGroup);
    }
    if (m_pParamEditDlg)
        m_pParamEditDlg->hide();
    if (m_pVariablesDlg)
        m_pVariablesDlg->ForgetWatchValues();
}

void CMainFrame::HideDialogBars()
{
    for (CColoredDialogBar* bar : {m_wndEmergencyBar, m_wndStoreStateBar, m_wndAlarmBar})
        if (bar)
            bar->hide();
    // Once after the loop, for all the bars together.
    RecalcLayout();
}

void CMainFrame::OnCommunicationSetting()
{
    if (drive().m_bOnLine || !m_pCommCtrl)
        return;
    if (drive().m_bUseLibrary) {
        OnNetworkSelection();
        return;
    }
    // The dialog is kept between calls. loadLineSettings must leave m_pCommSettingsDlg set,
    // because it is dereferenced next.
    if (!m_pCommSettingsDlg)
        loadLineSettings();
    CCommSettingsDlg& dialog = *m_pCommSettingsDlg;
    // Without OK, neither the session's axis nor the INI file is touched.
    if (dialog.RunSettings(*m_pCommCtrl, platform::PortTable::load().portNames()) != fw::IDOK)
        return;
    m_pSession->SetAxis(dialog.AxisNumber());
    dialog.SaveSettings(platform::IniFilePath(), m_pSession->PollingInterval());
}

void CMainFrame::OnOpenLogFile()
{
    m_pSession->OpenLogFile(this, GetProjectPath());
}

void CMainFrame::OnCloseLogFile()
{
    CloseLogFile();
}
