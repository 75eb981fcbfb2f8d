// The update handlers of the frame's commands: what is enabled and checked in which state.
#include "app/MainFrame.h"

#include "app/KPXApp.h"
#include "app/WorkspaceFrame.h"
#include "comm/AbsoluteEncoderSetup.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "fw/CmdUI.h"
#include "program/VariablesDlg.h"
#include "res/ResourceIds.h"

namespace {

// A window that does not exist counts as hidden, so a check rule can ask before the window has
// been made.
bool visible(const QWidget* window)
{
    return window && window->isVisible();
}

} // namespace

// Also false when there is no application object. Any project state other than 0 counts as open.
bool CMainFrame::projectOpen() const
{
    const CKPXApp* application = GetKPXApp();
    return application && application->m_nProjectState != 0;
}

// The condition shared by the upload and download commands: a connection, no store in progress and
// no progress window on the session. The table adds to it what a single command needs.
bool CMainFrame::canTransfer() const
{
    return drive().m_bOnLine && !drive().m_bStoring && !m_pSession->m_pProgressDlg;
}

// Only registers the rules and evaluates none of them. The lambdas read the drive, session and
// window state anew each time a handler runs, so a change of state needs no second registration.
// They capture this, so the handlers must not be run after the frame is gone.
void CMainFrame::registerUpdateHandlers()
{
    using namespace res;
    using Rule = std::function<bool()>;
    // The rows below fill this by position: id, enabled, checked. The handler calls enabled
    // without testing it, and calling an empty std::function throws, so each row needs an enabled
    // rule; a command without a condition gets the always rule.
    struct UpdateRule
    {
        int id;
        Rule enabled;
        Rule checked; // empty: no check mark
    };
    const Rule always = [] { return true; };
    const Rule project = [this] { return projectOpen(); };
    const Rule onLine = [this] { return drive().m_bOnLine; };
    const Rule unlocked = [this] { return onLineUnlocked(); };

    // The check rules of related commands read one value, so their marks exclude each other:
    // on-line and off-line test opposite states of m_bOnLine, servo on and off those of
    // m_bServoOn, and the three mode commands compare m_nUserMode with 2, 3 and 4. In user mode 3,
    // for example, only the sequential command is checked, and home is enabled if the drive is
    // also on-line and unlocked.
    const UpdateRule rules[] = {
        // Project (the application's project state).
        {ID_FILE_SAVE_PROJECT, project, {}},
        {ID_FILE_SAVE_PROJECT_AS, project, {}},
        {ID_FILE_CLOSE_PROJECT, project, {}},
        {ID_FILE_EDIT_WIZARD, project, {}},
        // Transfers (one at a time: the parameters read back after a store leave the main window enabled).
        {ID_FILE_DOWNLOAD_PARAMETERS, [this] { return canTransfer() && m_pParametersFrame; }, {}},
        {ID_FILE_UPLOAD_PROJECT, [this] { return canTransfer(); }, {}},
        {ID_FILE_DOWNLOAD_PROGRAM,
         [this] {
             // On top of canTransfer this takes an existing program window, a stopped program and
             // m_bNotProgramming clear.
             return canTransfer() && !drive().m_bNotProgramming && m_pProgramFrame && !drive().m_bRunning;
         },
         {}},
        {ID_FILE_DOWNLOAD_CAM,
         [this] {
             // A point limit of 0 keeps the command disabled even when the cam window exists.
             return canTransfer() && drive().m_nCamPointLimit != 0 && m_pCamFrame && !drive().m_bRunning;
         },
         {}},
        // View.
        {ID_VIEW_WORKSPACE, project, [this] { return visible(m_pWorkspaceFrame); }},
        {ID_VIEW_PROGRAM, [this] { return !m_pProgramFrame.isNull(); },
         [this] { return visible(m_pProgramFrame); }},
        {ID_VIEW_PARAMETERS, [this] { return !m_pParametersFrame.isNull(); },
         [this] { return visible(m_pParametersFrame); }},
        {ID_VIEW_HISTORY, always, [this] { return visible(m_pHistoryDlg); }},
        {ID_VIEW_CAM_LIST, [this] { return !m_pCamListFrame.isNull(); },
         [this] { return visible(m_pCamListFrame); }},
        // Communication.
        {ID_COMM_ONLINE, [this] { return !drive().m_bConnecting; }, onLine},
        {ID_COMM_OFFLINE, always, [this] { return !drive().m_bOnLine; }},
        {ID_COMM_SETTING, [this] { return !drive().m_bOnLine; }, {}},
        {ID_COMM_COMPOWAYF,
         [this] { return !drive().m_bConnecting && !drive().m_bOnLine && m_pSession->GatewayStatus() == 0; },
         [this] { return drive().m_bUseLibrary != 0; }},
        // Run.
        {ID_RUN_PROGRAM, [this] { return onLineUnlocked() && !drive().m_bTransferInProgress; },
         [this] { return drive().m_bRunning; }},
        {ID_RUN_STOP_PROGRAM, unlocked, {}},
        {ID_RUN_SERVO_ON, [this] { return onLineUnlocked() && drive().m_bReady; },
         [this] { return drive().m_bServoOn; }},
        {ID_RUN_SERVO_OFF, [this] { return onLineUnlocked() && drive().m_bReady; },
         [this] { return !drive().m_bServoOn; }},
        {ID_RUN_IMMEDIATE_MODE, unlocked, [this] { return drive().m_nUserMode == 2; }},
        {ID_RUN_PROGRAM_MODE, project, [this] { return drive().m_nUserMode == 4; }},
        {ID_RUN_SEQUENTIAL_MODE, unlocked, [this] { return drive().m_nUserMode == 3; }},
        {ID_RUN_JOG, [this] { return drive().m_bOnLine && !drive().m_bAlarm; }, {}},
        {ID_RUN_STOP, unlocked, {}},
        {ID_RUN_HOME, [this] { return onLineUnlocked() && drive().m_nUserMode == 3; }, {}},
        // Tools.
        // The tuning takes the request tag: not beside a transfer (the parameters read back after a store).
        {ID_TOOLS_AUTOTUNING,
         [this] { return onLineUnlocked() && !drive().m_bAlarm && !m_pSession->m_pProgressDlg; },
         {}},
        {ID_TOOLS_MECHANICAL_ANALYSIS, [this] { return !drive().m_bUseLibrary; }, {}},
        {ID_TOOLS_ELECTRONIC_CAM, project, {}},
        // Maintenance.
        {ID_MAINT_SEND_COMMAND, [this] { return m_nDebug != 0; },
         [this] { return visible(drive().m_bUseLibrary ? m_pGatewayWnd.data() : m_pTerminalDlg); }},
        {ID_MAINT_OPEN_LOG, [this] { return m_pSession->LogFileName().isEmpty(); }, {}},
        {ID_MAINT_CLOSE_LOG, [this] { return !m_pSession->LogFileName().isEmpty(); }, {}},
        {ID_MAINT_ALARMS, onLine, {}},
        // One set-up at a time: a second would start its chain beside the running one.
        {ID_MAINT_ABSOLUTE_ENCODER,
         [this] { return drive().m_bOnLine && !m_pSession->EncoderSetup().IsRunning(); },
         {}},
        {ID_MAINT_RESET_DRIVE, [this] { return drive().m_bOnLine && !drive().m_bTransferInProgress; }, {}},
        {ID_MAINT_RESET_DEFAULTS, onLine, {}},
        {ID_MAINT_PASSWORD, onLine, {}},
        {ID_HELP_HELP, always, {}},
    };
    for (const UpdateRule& rule : rules) {
        // The two rules are copied into the handler because the table is a local that ends with
        // this function, while the handler runs later.
        RegisterUpdate(rule.id, [enabled = rule.enabled, checked = rule.checked](fw::CmdUI& ui) {
            ui.Enable(enabled());
            // Without a check rule SetCheck is not called at all, not even with 0.
            if (checked)
                ui.SetCheck(checked() ? 1 : 0);
        });
    }
    // This handler sets only the check mark, and only once there is a charts view. A minimized
    // chart counts as unchecked, in step with OnViewChart, which restores it instead of hiding it.
    RegisterUpdate(ID_VIEW_CHART, [this](fw::CmdUI& ui) {
        // visible() has to come first: it is false for a missing frame and so keeps isMinimized
        // from being called through a null pointer.
        if (m_pChartView)
            ui.SetCheck(visible(m_pChartFrame) && !m_pChartFrame->isMinimized() ? 1 : 0);
    });
    RegisterUpdate(ID_VIEW_VARIABLES, [this](fw::CmdUI& ui) { OnUpdateViewVariables(ui); });
    RegisterUpdate(ID_INDICATOR_ONLINE, [this](fw::CmdUI& ui) { OnUpdateOnLinePane(ui); });
    RegisterUpdate(ID_INDICATOR_SERVO, [this](fw::CmdUI& ui) { OnUpdateServoPane(ui); });
    RegisterUpdate(ID_INDICATOR_AXIS, [this](fw::CmdUI& ui) { OnUpdateAxisPane(ui); });
    RegisterUpdate(IDC_TERMINAL_SEND, [this](fw::CmdUI& ui) { ui.Enable(drive().m_bOnLine); });
}

// Has a side effect besides the command's state: in a control mode other than 12 or 13 it hides
// the variables window. If the mode goes from 12 to 11 with the window open, the next update
// disables the command, hides the window and clears the check mark.
void CMainFrame::OnUpdateViewVariables(fw::CmdUI& ui)
{
    const bool allowed = drive().m_nControlMode == 12 || drive().m_nControlMode == 13;
    ui.Enable(allowed);
    if (!allowed && visible(m_pVariablesDlg))
        m_pVariablesDlg->hide();
    // Read after the hide above, so the mark is cleared in the same update.
    ui.SetCheck(visible(m_pVariablesDlg) ? 1 : 0);
}
