// The parameter transfers between the parameters grid and the drive: the download (one write per
// row, framed by the unlock and lock writes) and the upload (one read per row).
#include "app/MainFrame.h"

#include "comm/TerminalDlg.h"
#include "fw/ChildFrame.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/TextHelpers.h"
#include "res/ResourceIds.h"

namespace {

using fw::WM_APP;

constexpr int kParameterTag = 1;
constexpr int kLockTag = 9;
constexpr int kEditTag = 5;
constexpr int kWriteMode = 1;
constexpr int kReadMode = 0;
const QString kLockRegister = QStringLiteral("2004");
const QString kUnlockValue = QStringLiteral("9153");
const QString kLockValue = QStringLiteral("9999");
const QString kTrue = QStringLiteral("TRUE");

// "Pn10A" gives "010A".
QString RegisterOf(const QString& id)
{
    return (QStringLiteral("0000") + id.mid(2)).right(4);
}

// The four data digits a row's value is written as; nothing when the value does not fit a register.
std::optional<QString> RegisterData(const QString& value, bool hex)
{
    bool ok = false;
    if (hex) {
        const uint number = value.mid(2).toUInt(&ok, 16);
        if (!ok || number > 0xFFFF)
            return std::nullopt;
        return QStringLiteral("%1").arg(number, 4, 16, QLatin1Char('0')).toUpper();
    }
    const int number = value.trimmed().toInt(&ok, 10);
    if (!ok || number < -0x8000 || number > 0xFFFF)
        return std::nullopt;
    // Negative values go as their 16-bit two's complement.
    return DecimalTextToHex4(QString::number(number)).right(4);
}

// The value text of a row for the four data digits of a reply.
QString ValueText(const QString& data, bool hex)
{
    if (hex)
        return QStringLiteral("0x") + data;
    return QString::number(data.toUInt(nullptr, 16));
}

} // namespace

void CMainFrame::registerTransferCommands()
{
    RegisterCommand(res::ID_FILE_DOWNLOAD_PARAMETERS, [this] { OnDownloadParameters(); });
    RegisterCommand(res::ID_FILE_UPLOAD_PROJECT, [this] { OnUploadProject(); });
    RegisterCommand(res::ID_MAINT_PASSWORD, [this] { OnPassword(); });
    RegisterMessage(WM_APP + 1, [this](fw::WPARAM, fw::LPARAM) {
        OnDownloadParametersDone();
        return fw::LRESULT(0);
    });
    RegisterMessage(WM_APP + 2, [this](fw::WPARAM, fw::LPARAM) {
        OnUploadProjectDone();
        return fw::LRESULT(0);
    });
}

CVSFlexGrid* CMainFrame::transferGrid() const
{
    if (!m_pParametersFrame)
        return nullptr;
    auto* document = qobject_cast<CParametersDoc*>(m_pParametersFrame->GetActiveDocument());
    return document ? document->m_pGrid.data() : nullptr;
}

std::optional<int> CMainFrame::ParameterRows() const
{
    if (CVSFlexGrid* grid = transferGrid())
        return int(grid->GetRows());
    return std::nullopt;
}

std::optional<int> CMainFrame::ProgramRows() const
{
    return std::nullopt; // the program transfer counts its own rows
}

QString CMainFrame::RequestInFlight() const
{
    return m_pTerminalDlg ? m_pTerminalDlg->m_strRequest : QString();
}

void CMainFrame::SendCommandRequest(int code, const QString& tail)
{
    if (m_pTerminalDlg)
        m_pTerminalDlg->SendCommandRequest(code, tail);
}

void CMainFrame::SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode)
{
    if (!m_pTerminalDlg)
        return;
    m_nRequestTag = requestTag;
    m_pTerminalDlg->SendDriveRequest(address, data, mode);
}

CParamEditDlg* CMainFrame::ParamEditDialog(CVSFlexGrid* parameterGrid)
{
    if (auto* dialog = qobject_cast<CParamEditDlg*>(m_pParamEditDlg.data()))
        return dialog;
    auto* dialog = new CParamEditDlg(*this, parameterGrid, this); // owned by the frame
    dialog->Create(this);
    m_pParamEditDlg = dialog;
    return dialog;
}

void CMainFrame::OnPassword()
{
    CPasswordDlg dialog(*this, this);
    dialog.DoModal();
}

void CMainFrame::openProgressWindow(CTransferProgressDlg::Placement placement)
{
    auto* window = new CTransferProgressDlg(*this, this, placement); // deletes itself
    m_pProgressDlg = window;
    window->Open();
}

void CMainFrame::stepProgress()
{
    if (m_pProgressDlg)
        m_pProgressDlg->StepIt();
}

// ---- download

void CMainFrame::OnDownloadParameters()
{
    if (!m_pTerminalDlg)
        return;
    m_nRequestTag = kParameterTag;
    m_bAbort = false;
    m_bUploadProject = false;
    setEnabled(false);
    openProgressWindow(CTransferProgressDlg::Placement::TopMostInactive);
    if (m_nWizardParametersPending) {
        m_nUnlocked = 1;
        m_bDownloadPending = true;
        m_nRequestTag = kLockTag;
        m_pTerminalDlg->SendDriveRequest(kLockRegister, kUnlockValue, kWriteMode);
        return;
    }
    DownloadParametersStep(0);
}

void CMainFrame::OnDownloadParametersDone()
{
    stepProgress();
    DownloadParametersStep(1);
}

void CMainFrame::writeLockValue()
{
    m_nRequestTag = kLockTag;
    m_pTerminalDlg->SendDriveRequest(kLockRegister, kLockValue, kWriteMode);
}

void CMainFrame::endDownload()
{
    writeLockValue();
    if (m_pProgressDlg)
        m_pProgressDlg->EndTransfer();
    else
        setEnabled(true);
    RequestStatus();
}

void CMainFrame::DownloadParametersStep(int afterReply)
{
    m_bDownloadPending = false;
    if (!afterReply)
        m_nDownloadRow = 0;
    CVSFlexGrid* grid = transferGrid();
    if (!grid || !m_pTerminalDlg)
        return;
    const long rows = grid->GetRows();
    if (afterReply) {
        if (m_nDownloadRow > 0 && m_nDownloadRow < rows)
            grid->SetCellText(m_nDownloadRow, CParametersView::ColMark,
                              m_pTerminalDlg->m_bReplyError ? QStringLiteral("*") : QString());
        m_pTerminalDlg->m_strReply.clear();
    }
    // A cancelled download queues nothing more; the cancel wrote the lock value.
    if (m_bAbort)
        return;
    m_nRequestTag = kParameterTag;
    if (!m_nUnlocked) {
        while (m_nDownloadRow + 1 < rows &&
               grid->GetCellText(m_nDownloadRow + 1, CParametersView::ColNeedPassword) == kTrue)
            ++m_nDownloadRow;
    }
    if (m_nDownloadRow >= rows - 1) {
        endDownload();
        return;
    }
    ++m_nDownloadRow;
    const QString id = grid->GetCellText(m_nDownloadRow, CParametersView::ColId);
    const QString value = grid->GetCellText(m_nDownloadRow, CParametersView::ColValue);
    const bool hex = grid->GetCellText(m_nDownloadRow, CParametersView::ColHex) == kTrue;
    const bool shapeValid = id.size() > 2 && !value.isEmpty() && !(hex && value.size() <= 2);
    const std::optional<QString> data = shapeValid ? RegisterData(value, hex) : std::nullopt;
    if (!data) {
        endDownload();
        fw::interaction().messageBox(TranslateText(QStringLiteral("Parameter is not valid")), {},
                                     fw::MB_OK | fw::MB_ICONSTOP, this);
        return;
    }
    m_pTerminalDlg->SendDriveRequest(RegisterOf(id), *data, kWriteMode);
}

void CMainFrame::ClearParameterDownloadPending()
{
    // The lock write's echo ends the wizard's claim; a refused unlock ends the waiting download.
    if (!m_bDownloadPending) {
        m_nWizardParametersPending = 0;
        return;
    }
    m_bDownloadPending = false;
    if (m_pTerminalDlg)
        endDownload();
}

void CMainFrame::OnTransferCancelled()
{
    // A download that unlocked the drive leaves it locked.
    const bool download = !m_bUploadProject && (m_nRequestTag == kParameterTag || m_nRequestTag == kLockTag);
    m_bDownloadPending = false;
    if (download && m_nUnlocked && m_pTerminalDlg)
        writeLockValue();
}

// ---- upload

void CMainFrame::OnUploadProject()
{
    if (PromptSaveChanges() == fw::IDCANCEL)
        return;
    m_bUploadProject = true;
    m_bParametersUploaded = false;
    m_nRequestTag = kParameterTag;
    m_nUploadRequests = 0;
    m_bAbort = false;
    setEnabled(false);
    openProgressWindow(CTransferProgressDlg::Placement::Normal);
    UploadProjectStep(false);
}

void CMainFrame::StartUploadProject()
{
    if (!m_pParametersFrame)
        return;
    m_bUploadProject = true;
    m_bParametersUploaded = false;
    m_nRequestTag = kParameterTag;
    m_bAbort = false;
    openProgressWindow(CTransferProgressDlg::Placement::Normal);
    m_bUploadProject = false;
    UploadProjectStep(false);
}

void CMainFrame::OnUploadProjectDone()
{
    stepProgress();
    UploadProjectStep(true);
}

void CMainFrame::queueUploadRead(const QString& address)
{
    ++m_nUploadRequests;
    if (m_bAbort)
        return;
    m_nRequestTag = kParameterTag;
    m_pTerminalDlg->SendDriveRequest(address, QStringLiteral("0000"), kReadMode);
}

void CMainFrame::endUploadStep()
{
    if (m_pProgressDlg && !m_bUploadProject)
        m_pProgressDlg->EndTransfer();
    else
        m_bParametersUploaded = true;
    m_pTerminalDlg->m_strReply.clear();
}

void CMainFrame::UploadProjectStep(bool afterReply)
{
    if (!afterReply) {
        m_nUploadRow = 1;
        m_bUploadLastRowQueued = false;
        m_nForeignUploadReplies = 0;
    }
    CVSFlexGrid* grid = transferGrid();
    if (!grid || !m_pTerminalDlg)
        return;
    if (m_nRequestTag == kEditTag) {
        if (!handleEditDialogReply())
            return;
    } else if (afterReply && m_bAbort) {
        // The upload was cancelled or stopped: a late answer only frees the line.
        m_pTerminalDlg->m_strReply.clear();
        return;
    }
    QString& reply = m_pTerminalDlg->m_strReply;
    const bool replyError = m_pTerminalDlg->m_bReplyError;
    const long rows = grid->GetRows();
    if (afterReply && m_nUploadRow < rows)
        grid->SetCellText(m_nUploadRow, CParametersView::ColMark,
                          replyError ? QStringLiteral("*") : QString());
    QString id = m_nUploadRow < rows ? grid->GetCellText(m_nUploadRow, CParametersView::ColId) : QString();
    if (id.isEmpty()) {
        endUploadStep();
        return;
    }
    QString address = RegisterOf(id);
    if (!afterReply) {
        queueUploadRead(address);
        return;
    }
    if (reply.isEmpty())
        return;
    // An error reply carries no value: the row keeps its value and its mark, and the next row follows.
    if (!replyError) {
        if (reply.mid(3, 4) != address) {
            reply.clear();
            if (++m_nForeignUploadReplies <= kMaxForeignUploadReplies) {
                queueUploadRead(address);
                return;
            }
            // The upload ends here, without the program part.
            grid->SetCellText(m_nUploadRow, CParametersView::ColMark, QStringLiteral("*"));
            m_bParametersUploaded = false;
            if (m_pProgressDlg)
                m_pProgressDlg->EndTransfer();
            else
                setEnabled(true);
            m_bUploadProject = false;
            m_bAbort = true;
            m_nRequestTag = 0;
            fw::interaction().messageBox(
                TranslateText(QStringLiteral("The drive answered for another parameter. Upload stopped.")),
                {}, fw::MB_OK | fw::MB_ICONSTOP, this);
            return;
        }
        const QString data = reply.mid(7, 4);
        const bool hex = grid->GetCellText(m_nUploadRow, CParametersView::ColHex) == kTrue;
        grid->SetCellText(m_nUploadRow, CParametersView::ColValue, ValueText(data, hex));
        if (address == u"0000")
            m_nPendingControlMode = QString(data.at(2)).toInt(nullptr, 16);
    }
    m_nForeignUploadReplies = 0;
    if (m_bUploadLastRowQueued || m_nUploadRow >= rows - 1) {
        endUploadStep();
        return;
    }
    ++m_nUploadRow;
    id = grid->GetCellText(m_nUploadRow, CParametersView::ColId);
    if (id.isEmpty()) {
        endUploadStep();
        return;
    }
    address = RegisterOf(id);
    reply.clear();
    m_bUploadLastRowQueued = m_nUploadRow == rows - 1;
    queueUploadRead(address);
}

// The reply to the edit dialog's read: true when the upload step goes on with it.
bool CMainFrame::handleEditDialogReply()
{
    m_bAbort = true;
    m_nRequestTag = 0;
    m_nUploadRow = transferGrid()->GetCurrentRow();
    auto* dialog = qobject_cast<CParamEditDlg*>(m_pParamEditDlg.data());
    QString& reply = m_pTerminalDlg->m_strReply;
    if (m_pTerminalDlg->m_bReplyError) {
        if (dialog)
            dialog->ShowReplyError();
        reply.clear();
        return false;
    }
    if (dialog)
        dialog->UpdateFromDrive(reply.mid(3, 8));
    return true;
}
