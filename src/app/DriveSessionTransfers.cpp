// The transfers between the documents and the drive with their progress window: parameters, project
// upload, program and cam downloads, and the parameter edit window's requests.
#include "app/DriveSession.h"

#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "cam/CamDoc.h"
#include "comm/CamDownload.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveIdentification.h"
#include "comm/ParameterDownload.h"
#include "comm/ParameterUpload.h"
#include "comm/ProgramDownload.h"
#include "comm/ProgramUpload.h"
#include "comm/TerminalEngine.h"
#include "fw/ChildFrame.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParametersDoc.h"
#include "program/ProgramDoc.h"
#include "program/ProgramView.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using fw::WM_APP;

constexpr int kEditTag = comm::kParameterEditTag;

CProgramView* ProgramView(const fw::ChildFrame* frame)
{
    return frame ? qobject_cast<CProgramView*>(frame->GetActiveView()) : nullptr;
}

comm::CamDownloadSegment DownloadSegment(const CCamSegment& segment)
{
    comm::CamDownloadSegment made;
    made.masterStart = segment.masterStart;
    made.masterEnd = segment.masterEnd;
    made.masterStep = segment.masterStep;
    const int points = std::clamp(segment.nPoints, 0, CCamSegment::MaxPoints);
    made.points.assign(segment.points.begin(), segment.points.begin() + points);
    return made;
}

// A write of the lock register (of the value, when one is given).
bool IsLockRegisterWrite(const QString& request, const QString& value)
{
    return request.startsWith(u'W') && request.mid(2, 1) == u"1" &&
           request.mid(3, 4) == comm::kLockRegister && (value.isEmpty() || request.mid(7, 4) == value);
}

int ClampToInt(qsizetype count)
{
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

} // namespace

// ---- the progress window

void DriveSession::openProgressWindow(CTransferProgressDlg::Placement placement, comm::RequestOwner* transfer,
                                      int tag)
{
    m_pTransfer = transfer;
    m_nTransferTag = tag;
    auto* window = new CTransferProgressDlg(static_cast<TransferProgressHost&>(*this), &m_frame, placement);
    m_pProgressDlg = window; // deletes itself
    window->Open();
}

void DriveSession::OnProgressWindowEnded()
{
    m_pProgressDlg = nullptr;
    m_pTransfer = nullptr;
    m_nTransferTag = 0;
    if (std::exchange(m_bProjectUploadRunning, false)) {
        if (!m_bProjectUploadWhole) {
            closeIncompleteUpload();
        } else {
            // The uploaded project exists nowhere but in the windows until it is saved.
            m_frame.SetModified(true);
            if (!m_pParameterUpload->Complete() && m_state.m_bOnLine)
                // The rows the drive refused keep the new project's values: they must not pass for the
                // drive's.
                fw::interaction().messageBox(fw::TranslateText(kParametersIncompleteText), {},
                                             fw::MB_OK | fw::MB_ICONEXCLAMATION);
        }
    }
    if (std::exchange(m_bStoreUploadRunning, false))
        endStoreUpload();
    // The drive asked for an upload while the transfer ran: it follows now.
    if (m_bUploadAfterTransfer) {
        m_bUploadAfterTransfer = false;
        QMetaObject::invokeMethod(this, &DriveSession::OnProjectUploadRequested, Qt::QueuedConnection);
    }
}

void DriveSession::stepProgress()
{
    if (m_pProgressDlg)
        m_pProgressDlg->StepIt();
}

bool DriveSession::EndProgressWindow()
{
    if (!m_pProgressDlg)
        return false;
    m_pProgressDlg->EndTransfer();
    return true;
}

void DriveSession::EnableMainWindow(bool enable)
{
    m_frame.setEnabled(enable);
}

void DriveSession::BeginTransferWindow(comm::RequestOwner* transfer, int tag)
{
    EnableMainWindow(false);
    openProgressWindow(CTransferProgressDlg::Placement::Normal, transfer, tag);
}

void DriveSession::OnTransferCancelled()
{
    // What the transfer has queued goes before the main window takes commands again.
    if (m_pTransfer)
        m_pEngine->DropRequests(m_pTransfer);
    if (m_state.m_bUploadProject)
        m_pEngine->DropRequests(m_pProgramUpload.get());
    // Only a cancelled download locks the drive: an upload leaves the user's unlock as it was.
    if (m_pTransfer == m_pParameterDownload.get())
        m_pParameterDownload->OnTransferCancelled();
}

void DriveSession::StopProgramTransfer()
{
    ProgramDownload().StopProgramTransfer();
}

QString DriveSession::RequestInFlight() const
{
    return m_pEngine->RequestInFlight();
}

void DriveSession::SendCommandRequest(int code, const QString& tail)
{
    m_pEngine->SendCommandRequest(comm::kIdleTag, comm::CommandRequest::Of(comm::kImmediateMode, code, tail));
}

std::optional<int> DriveSession::ParameterRows() const
{
    // The rows and the grid's header row.
    if (comm::ParameterRows* rows = const_cast<DriveSession*>(this)->TransferRows())
        return rows->RowCount() + 1;
    return std::nullopt;
}

std::optional<int> DriveSession::ProgramRows() const
{
    // One step per line sent.
    const QList<CProgramLine>* lines = ProgramLines();
    return lines ? std::optional<int>(ClampToInt(lines->size())) : std::nullopt;
}

std::optional<int> DriveSession::CamDownloadRequests() const
{
    // One step per request of the download.
    const std::optional<std::vector<comm::CamDownloadProfile>> profiles = camDownloadProfiles();
    if (!profiles)
        return std::nullopt;
    return ClampToInt(qsizetype(std::min<size_t>(comm::CamDownloadRequests(*profiles).size(),
                                                 size_t(std::numeric_limits<int>::max()))));
}

// ---- the documents

CParametersDoc* DriveSession::parametersDocument() const
{
    fw::ChildFrame* frame = m_frame.m_pParametersFrame;
    return frame ? qobject_cast<CParametersDoc*>(frame->GetActiveDocument()) : nullptr;
}

comm::ParameterRows* DriveSession::TransferRows()
{
    CParametersDoc* document = parametersDocument();
    // The parameters read back after a store go into the project they were read for, only.
    if (m_bStoreUploadRunning && document != m_pStoreUploadDocument)
        return nullptr;
    return document ? &document->Table() : nullptr;
}

const QList<comm::CommandDefinition>& DriveSession::Catalogue() const
{
    static const QList<comm::CommandDefinition> none;
    const CKPXApp* application = GetKPXApp();
    return application && application->m_pCommandList ? *application->m_pCommandList : none;
}

const QList<CProgramLine>* DriveSession::ProgramLines() const
{
    const fw::ChildFrame* frame = m_frame.m_pProgramFrame;
    const auto* document = frame ? qobject_cast<CProgramDoc*>(frame->GetActiveDocument()) : nullptr;
    return document ? &document->m_lines : nullptr;
}

bool DriveSession::AppendProgramLine(const CProgramLine& line)
{
    CProgramView* view = ProgramView(m_frame.m_pProgramFrame);
    CProgramDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return false;
    document->m_lines.append(line);
    document->UpdateAllViews(nullptr);
    return true;
}

void DriveSession::ShadeProgramGrid(bool busy)
{
    if (CProgramView* view = ProgramView(m_frame.m_pProgramFrame))
        view->SetShaded(busy);
}

void DriveSession::HideDialogBars()
{
    m_frame.HideDialogBars();
}

std::optional<std::vector<comm::CamDownloadProfile>> DriveSession::camDownloadProfiles() const
{
    const fw::ChildFrame* frame = m_frame.m_pCamFrame;
    const auto* document = frame ? qobject_cast<CCamDoc*>(frame->GetActiveDocument()) : nullptr;
    if (!document)
        return std::nullopt;
    std::vector<comm::CamDownloadProfile> profiles;
    for (const std::unique_ptr<CCamProfile>& profile : document->Profiles()) {
        comm::CamDownloadProfile& made = profiles.emplace_back();
        made.number = profile->number;
        made.pointTotal = profile->pointTotal;
        made.download = profile->download;
        for (const std::unique_ptr<CCamSegment>& segment : profile->segments)
            made.segments.push_back(DownloadSegment(*segment));
    }
    return profiles;
}

// ---- parameter transfers

void DriveSession::DownloadParameters()
{
    EnableMainWindow(false);
    m_state.m_bAbort = false;
    m_state.m_bUploadProject = false;
    openProgressWindow(CTransferProgressDlg::Placement::TopMostInactive, m_pParameterDownload.get(),
                       comm::ParameterDownload::kParameterTag);
    m_pParameterDownload->Start();
}

void DriveSession::UploadProject()
{
    m_bProjectUploadRunning = true;
    m_bProjectUploadWhole = false;
    m_state.m_bUploadProject = true;
    m_state.m_bAbort = false;
    EnableMainWindow(false);
    openProgressWindow(CTransferProgressDlg::Placement::Normal, m_pParameterUpload.get(),
                       comm::ParameterUpload::kParameterTag);
    m_pParameterUpload->Start();
}

void DriveSession::closeIncompleteUpload()
{
    // Saved, a project with only part of the drive's values would pass for the drive's whole set.
    GetKPXApp()->CloseProject();
    // Going off-line says it with its reason.
    if (m_state.m_bOnLine)
        fw::interaction().messageBox(fw::TranslateText(kUploadIncompleteText) + QStringLiteral("\n") +
                                         fw::TranslateText(kUploadClosedText),
                                     {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void DriveSession::endStoreUpload()
{
    if (!parametersDocument() || parametersDocument() != m_pStoreUploadDocument)
        return; // the parameters were closed meanwhile
    QString shown;
    if (!m_pParameterUpload->Complete()) {
        // The project keeps its values for the rows not read: they must not pass for the drive's.
        m_pParameterUpload->MarkRowsNotRead();
        shown = fw::TranslateText(kParametersIncompleteText);
    }
    if (const QString kept = keptEditsText(); !kept.isEmpty())
        shown = shown.isEmpty() ? kept : shown + QStringLiteral("\n") + kept;
    // Going off-line says it with its reason.
    if (m_state.m_bOnLine && !shown.isEmpty())
        fw::interaction().messageBox(shown, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

QString DriveSession::keptEditsText() const
{
    const QStringList& kept = m_pParameterUpload->KeptEdits();
    if (kept.isEmpty() || !parametersDocument() || parametersDocument() != m_pStoreUploadDocument)
        return {};
    return fw::TranslateText(kEditsKeptText) + QLatin1Char(' ') + kept.join(QStringLiteral(", "));
}

void DriveSession::OnProjectUploadRequested()
{
    // A running transfer keeps its window and its tag; the upload follows it.
    if (m_pProgressDlg) {
        m_bUploadAfterTransfer = true;
        return;
    }
    StartUploadProject();
}

void DriveSession::StartUploadProject()
{
    if (!m_frame.m_pParametersFrame || !m_state.m_bOnLine)
        return;
    m_bStoreUploadRunning = true;
    m_pStoreUploadDocument = parametersDocument();
    m_state.m_bUploadProject = true;
    m_state.m_bAbort = false;
    openProgressWindow(CTransferProgressDlg::Placement::Normal, m_pParameterUpload.get(),
                       comm::ParameterUpload::kParameterTag);
    m_state.m_bUploadProject = false;
    // Values the user changed and has not downloaded are kept, not replaced by the drive's.
    m_pParameterUpload->Start(true);
}

// The reply to the edit window's read or write: its value goes into the row. A transfer that runs
// meanwhile goes on with its own tag and progress.
void DriveSession::takeEditReply(const comm::RequestOutcome& outcome)
{
    if (!m_pProgressDlg)
        m_state.m_bAbort = true;
    CParamEditDlg* editor = m_frame.m_pParamEditDlg;
    if (outcome.Failed()) {
        const bool read = outcome.request.startsWith(u'W') && outcome.request.mid(2, 1) == u"0";
        if (editor && read)
            editor->ShowReadError(outcome.request.mid(3, 4));
        else if (editor)
            editor->ShowReplyError(outcome.request.mid(3, 4));
        return;
    }
    if (editor)
        editor->UpdateFromDrive(outcome.reply.mid(3, 8));
    const bool write = outcome.request.startsWith(u'W') && outcome.request.mid(2, 1) == u"1";
    m_pParameterUpload->TakeEditReply(outcome.reply, write);
}

void DriveSession::RequestParameterRead(const QString& address)
{
    m_pEngine->SendDriveRequest(kEditTag, address, QStringLiteral("0000"), comm::DRIVE_READ);
}

void DriveSession::SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode)
{
    m_pEngine->SendDriveRequest(requestTag, address, data, mode);
}

void DriveSession::SetModified(bool modified)
{
    m_frame.SetModified(modified);
}

// ---- program and cam downloads

bool DriveSession::DownloadProgram()
{
    return ProgramDownload().Start();
}

bool DriveSession::DownloadCam()
{
    const std::optional<std::vector<comm::CamDownloadProfile>> profiles = camDownloadProfiles();
    return profiles && CamDownload().Start(*profiles);
}

bool DriveSession::lockMayBeOutstanding() const
{
    if (m_pProgressDlg && m_pTransfer == m_pParameterDownload.get())
        return true;
    const std::deque<TerminalRequest>& queued = m_pEngine->Queue();
    return lockWriteSent({}) || std::any_of(queued.begin(), queued.end(), [](const TerminalRequest& request) {
               return IsLockRegisterWrite(request.text, {});
           });
}

bool DriveSession::lockWriteSent(const QString& value) const
{
    // The request on the line, or the one just given up.
    const QString sent = m_pEngine->LineIdle() ? m_strGivenUp : m_pEngine->RequestInFlight();
    return IsLockRegisterWrite(sent, value);
}

void DriveSession::stopDownloadsOffLine()
{
    m_state.m_bStoring = false;
    ShadeProgramGrid(false);
}
