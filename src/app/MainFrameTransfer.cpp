// The transfer commands of the File menu, the parameter edit window's link and the password.
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/PasswordDlg.h"
#include "comm/ReplyDispatcher.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QStatusBar>

void CMainFrame::registerTransferCommands()
{
    RegisterCommand(res::ID_FILE_DOWNLOAD_PARAMETERS, [this] { OnDownloadParameters(); });
    RegisterCommand(res::ID_FILE_UPLOAD_PROJECT, [this] { OnUploadProject(); });
    RegisterCommand(res::ID_MAINT_PASSWORD, [this] { OnPassword(); });
    registerDownloadCommands();
}

void CMainFrame::OnDownloadParameters()
{
    m_pSession->DownloadParameters();
}

void CMainFrame::OnUploadProject()
{
    // The upload goes into a new project; the open one may be saved first.
    const bool modified = IsModified();
    const int answer = PromptSaveChanges();
    if (answer == fw::IDCANCEL)
        return;
    // The connection may end while the question is open: then nothing is uploaded and the open project
    // stays, its changes still marked after "No".
    if (!drive().m_bOnLine) {
        KeepChangesAfterNo(modified, answer);
        return;
    }
    if (!GetKPXApp()->NewProjectFromWizard())
        return;
    m_pSession->UploadProject();
}

void CMainFrame::OnPassword()
{
    CPasswordDlg dialog(m_pSession->PasswordLink(), this);
    dialog.DoModal();
}

void CMainFrame::RequestParameterRead(const QString& address)
{
    m_pSession->RequestParameterRead(address);
}

void CMainFrame::SetParamEditDlg(CParamEditDlg* dialog)
{
    m_pParamEditDlg = dialog;
    m_pSession->Dispatcher().Handlers().parameterEdit.Set(dialog, dialog);
}

void CMainFrame::ShowStatusText(const QString& text)
{
    statusBar()->showMessage(text);
}
