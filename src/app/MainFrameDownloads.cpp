// File > Download Program and File > Download Cam: the frame's part of the two downloads.
#include "app/ColoredDialogBar.h"
#include "app/MainFrame.h"

#include "cam/CamDoc.h"
#include "comm/CamDownload.h"
#include "comm/ProgramDownload.h"
#include "fw/ChildFrame.h"
#include "fw/Messages.h"
#include "program/ProgramDoc.h"
#include "res/ResourceIds.h"

#include <algorithm>
#include <limits>

namespace {

CProgramDoc* ProgramDocument(const fw::ChildFrame* frame)
{
    return frame ? qobject_cast<CProgramDoc*>(frame->GetActiveDocument()) : nullptr;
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

} // namespace

void CMainFrame::registerDownloadCommands()
{
    RegisterCommand(res::ID_FILE_DOWNLOAD_PROGRAM, [this] { OnDownloadProgram(); });
    RegisterCommand(res::ID_FILE_DOWNLOAD_CAM, [this] { OnFileDownloadCam(); });
    RegisterMessage(fw::WM_APP + 3, [this](fw::WPARAM, fw::LPARAM) {
        ProgramDownload().OnDownloadProgramDone();
        return fw::LRESULT(0);
    });
    RegisterMessage(fw::WM_APP + 10, [this](fw::WPARAM, fw::LPARAM) {
        CamDownload().OnReplyCheck();
        return fw::LRESULT(0);
    });
}

comm::ProgramDownload& CMainFrame::ProgramDownload()
{
    if (!m_pProgramDownload) {
        m_pProgramDownload = std::make_unique<comm::ProgramDownload>(
            m_drive, *m_pEngine, *m_pCommandSender, static_cast<comm::ProgramDownloadHost&>(*this));
        connect(m_pProgramDownload.get(), &comm::ProgramDownload::stepped, this, &CMainFrame::stepProgress);
    }
    return *m_pProgramDownload;
}

comm::CamDownload& CMainFrame::CamDownload()
{
    if (!m_pCamDownload) {
        m_pCamDownload = std::make_unique<comm::CamDownload>(m_drive, *m_pEngine,
                                                             static_cast<comm::CamDownloadHost&>(*this));
        connect(m_pCamDownload.get(), &comm::CamDownload::stepped, this, &CMainFrame::stepProgress);
    }
    return *m_pCamDownload;
}

void CMainFrame::OnDownloadProgram()
{
    ProgramDownload().Start();
}

void CMainFrame::OnFileDownloadCam()
{
    if (const std::optional<std::vector<comm::CamDownloadProfile>> profiles = camDownloadProfiles())
        CamDownload().Start(*profiles);
}

const QList<CProgramLine>* CMainFrame::ProgramLines() const
{
    const CProgramDoc* document = ProgramDocument(m_pProgramFrame);
    return document ? &document->m_lines : nullptr;
}

std::optional<int> CMainFrame::ProgramRows() const
{
    // One step per line sent.
    const QList<CProgramLine>* lines = ProgramLines();
    return lines
               ? std::optional<int>(int(std::min<qsizetype>(lines->size(), std::numeric_limits<int>::max())))
               : std::nullopt;
}

std::optional<std::vector<comm::CamDownloadProfile>> CMainFrame::camDownloadProfiles() const
{
    const auto* document = m_pCamFrame ? qobject_cast<CCamDoc*>(m_pCamFrame->GetActiveDocument()) : nullptr;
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

std::optional<int> CMainFrame::CamDownloadRequests() const
{
    // One step per request of the download.
    const std::optional<std::vector<comm::CamDownloadProfile>> profiles = camDownloadProfiles();
    if (!profiles)
        return std::nullopt;
    const size_t requests = comm::CamDownloadRequests(*profiles).size();
    return int(std::min<size_t>(requests, size_t(std::numeric_limits<int>::max())));
}

void CMainFrame::HideDialogBars()
{
    for (CColoredDialogBar* bar : {m_wndEmergencyBar, m_wndStoreStateBar, m_wndAlarmBar})
        if (bar)
            bar->hide();
    RecalcLayout();
}

void CMainFrame::BeginTransferWindow()
{
    setEnabled(false);
    openProgressWindow(CTransferProgressDlg::Placement::Normal);
}

void CMainFrame::StopProgramTransfer()
{
    ProgramDownload().StopProgramTransfer();
}

void CMainFrame::stopDownloadsOffLine()
{
    m_drive.m_bStoring = false;
    ShadeProgramGrid(false);
}
