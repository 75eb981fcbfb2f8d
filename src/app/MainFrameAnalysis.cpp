// Tools > Mechanical Analysis: the safety warning first, then the analysis window, run off-line because
// the tuning library opens the serial line itself; F9 asks a running measurement to stop.
#include "app/MainFrame.h"

#include "controls/CommCtrl.h"
#include "fw/Interaction.h"
#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"

void CMainFrame::registerAnalysisCommands()
{
    m_fnConfirmMechanicalAnalysis = [this] {
        tuning::CMechWarningDlg warning(this);
        return warning.DoModal() == fw::IDOK;
    };
    m_fnRunMechanicalAnalysis = [this](tuning::AnalysisDrive analysisDrive) {
        tuning::AnalysisConnection connection;
        if (m_pCommCtrl) {
            connection.port = quint16(m_pCommCtrl->GetCommPort());
            connection.settings = m_pCommCtrl->GetSettings();
        }
        connection.axis = drive().m_nAxis;
        connection.debug = m_nDebug != 0;
        connection.projectFile = GetProjectPath();
        tuning::CMechanicalAnalysisDlg dialog(connection, this);
        dialog.SetDrive(analysisDrive);
        m_pMechanicalAnalysisDlg = &dialog;
        dialog.DoModal();
        m_pMechanicalAnalysisDlg = nullptr;
    };
}

void CMainFrame::StopMechanicalAnalysis()
{
    if (m_pMechanicalAnalysisDlg)
        m_pMechanicalAnalysisDlg->RequestStop();
}
