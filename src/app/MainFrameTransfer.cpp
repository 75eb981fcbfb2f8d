// The parameter transfers between the parameters document and the drive, with their progress window,
// and the parameter edit window's replies.
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/ParameterDownload.h"
#include "comm/ParameterUpload.h"
#include "comm/ProgramUpload.h"
#include "comm/TerminalEngine.h"
#include "fw/ChildFrame.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParametersDoc.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"
#include "res/ResourceIds.h"

namespace {

using fw::WM_APP;

constexpr int kEditTag = 5;

} // namespace

void CMainFrame::registerTransferCommands()
{
    RegisterCommand(res::ID_FILE_DOWNLOAD_PARAMETERS, [this] { OnDownloadParameters(); });
    RegisterCommand(res::ID_FILE_UPLOAD_PROJECT, [this] { OnUploadProject(); });
    RegisterCommand(res::ID_MAINT_PASSWORD, [this] { OnPassword(); });
    RegisterMessage(WM_APP + 1, [this](fw::WPARAM, fw::LPARAM) {
        m_pParameterDownload->OnDownloadParametersDone();
        return fw::LRESULT(0);
    });
    RegisterMessage(WM_APP + 2, [this](fw::WPARAM, fw::LPARAM) {
        OnUploadProjectDone();
        return fw::LRESULT(0);
    });
    RegisterMessage(WM_APP + 4, [this](fw::WPARAM, fw::LPARAM) {
        m_pProgramUpload->OnUploadProgramDone();
        return fw::LRESULT(0);
    });
    registerDownloadCommands();
}

comm::ParameterRows* CMainFrame::TransferRows()
{
    if (!m_pParametersFrame)
        return nullptr;
    auto* document = qobject_cast<CParametersDoc*>(m_pParametersFrame->GetActiveDocument());
    return document ? &document->Table() : nullptr;
}

bool CMainFrame::EndProgressWindow()
{
    if (!m_pProgressDlg)
        return false;
    m_pProgressDlg->EndTransfer();
    return true;
}

std::optional<int> CMainFrame::ParameterRows() const
{
    // The rows and the grid's header row.
    if (comm::ParameterRows* rows = const_cast<CMainFrame*>(this)->TransferRows())
        return rows->RowCount() + 1;
    return std::nullopt;
}

QString CMainFrame::RequestInFlight() const
{
    return m_pEngine->m_strRequest;
}

void CMainFrame::SendCommandRequest(int code, const QString& tail)
{
    m_pEngine->SendCommandRequest(code, tail);
}

void CMainFrame::SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode)
{
    m_drive.m_nRequestTag = requestTag;
    m_pEngine->SendDriveRequest(address, data, mode);
}

void CMainFrame::OnPassword()
{
    CPasswordDlg dialog(static_cast<PasswordDriveLink&>(*this), this);
    dialog.DoModal();
}

void CMainFrame::openProgressWindow(CTransferProgressDlg::Placement placement)
{
    auto* window = new CTransferProgressDlg(static_cast<TransferProgressHost&>(*this), this, placement);
    m_pProgressDlg = window; // deletes itself
    window->Open();
}

void CMainFrame::stepProgress()
{
    if (m_pProgressDlg)
        m_pProgressDlg->StepIt();
}

void CMainFrame::OnTransferCancelled()
{
    m_pParameterDownload->OnTransferCancelled();
}

// ---- download

void CMainFrame::OnDownloadParameters()
{
    setEnabled(false);
    m_drive.m_nRequestTag = comm::ParameterDownload::kParameterTag;
    m_drive.m_bAbort = false;
    m_drive.m_bUploadProject = false;
    openProgressWindow(CTransferProgressDlg::Placement::TopMostInactive);
    m_pParameterDownload->Start();
}

// ---- upload

void CMainFrame::OnUploadProject()
{
    // The upload goes into a new project; the open one may be saved first.
    if (PromptSaveChanges() == fw::IDCANCEL || !GetKPXApp()->NewProjectFromWizard())
        return;
    m_drive.m_bUploadProject = true;
    m_drive.m_nRequestTag = comm::ParameterUpload::kParameterTag;
    m_drive.m_bAbort = false;
    setEnabled(false);
    openProgressWindow(CTransferProgressDlg::Placement::Normal);
    m_pParameterUpload->Start();
}

void CMainFrame::StartUploadProject()
{
    if (!m_pParametersFrame)
        return;
    m_drive.m_bUploadProject = true;
    m_drive.m_nRequestTag = comm::ParameterUpload::kParameterTag;
    m_drive.m_bAbort = false;
    openProgressWindow(CTransferProgressDlg::Placement::Normal);
    m_drive.m_bUploadProject = false;
    m_pParameterUpload->Start();
}

void CMainFrame::OnUploadProjectDone()
{
    if (m_drive.m_nRequestTag == kEditTag) {
        stepProgress();
        if (takeEditDialogReply())
            m_pParameterUpload->TakeEditReply(m_pParamEditDlg ? m_pParamEditDlg->EditedRow() : 0);
        return;
    }
    m_pParameterUpload->OnUploadProjectDone();
}

// The reply to the edit window's read or write: true when its value goes into the row.
bool CMainFrame::takeEditDialogReply()
{
    QString& reply = m_pEngine->m_strReply;
    if (m_pEngine->m_bReplyError) {
        m_drive.m_bAbort = true;
        m_drive.m_nRequestTag = 0;
        if (m_pParamEditDlg)
            m_pParamEditDlg->ShowReplyError();
        reply.clear();
        return false;
    }
    if (m_pParamEditDlg)
        m_pParamEditDlg->UpdateFromDrive(reply.mid(3, 8));
    return true;
}

// ---- program transfers

const QList<comm::CommandDefinition>& CMainFrame::Catalogue() const
{
    static const QList<comm::CommandDefinition> none;
    const CKPXApp* application = GetKPXApp();
    return application && application->m_pCommandList ? *application->m_pCommandList : none;
}

bool CMainFrame::AppendProgramLine(const CProgramLine& line)
{
    auto* view = m_pProgramFrame ? qobject_cast<CProgramView*>(m_pProgramFrame->GetActiveView()) : nullptr;
    CProgramDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return false;
    document->m_lines.append(line);
    document->UpdateAllViews(nullptr);
    return true;
}

void CMainFrame::ShadeProgramGrid(bool busy)
{
    if (auto* view = m_pProgramFrame ? qobject_cast<CProgramView*>(m_pProgramFrame->GetActiveView()) : nullptr)
        view->SetShaded(busy);
}
