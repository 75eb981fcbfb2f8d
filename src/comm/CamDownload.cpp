#include "comm/CamDownload.h"

#include "comm/CamDownloadHost.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"

namespace comm {

namespace {

void ShowLimit(const QString& text)
{
    fw::interaction().messageBox(fw::TranslateText(text), {}, fw::MB_OK);
}

// A gap in a profile is told before anything is sent; true when there is none or the user downloads anyway.
bool AcceptSlaveGap(const std::optional<CamSlaveGap>& gap)
{
    if (!gap)
        return true;
    const qint64 offset = qint64(gap->start) - gap->reached;
    const QString where =
        fw::TranslateText(QStringLiteral("Profile %1: segment %2 starts at slave %3, but the "
                                         "profile reaches slave %4 there."))
            .arg(gap->profile)
            .arg(gap->segment)
            .arg(gap->start)
            .arg(gap->reached);
    const QString consequence =
        fw::TranslateText(offset > 0
                              ? QStringLiteral("The drive follows the profile step by step, so from there "
                                               "on it would run the curve %1 below the graph.")
                              : QStringLiteral("The drive follows the profile step by step, so from there "
                                               "on it would run the curve %1 above the graph."))
            .arg(qAbs(offset));
    const QString text = where + QLatin1Char('\n') + consequence + QLatin1Char('\n') +
                         fw::TranslateText(QStringLiteral("Download anyway?"));
    return fw::interaction().messageBox(
               text, {}, fw::MB_YESNO | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON2) == fw::IDYES;
}

} // namespace

CamDownload::CamDownload(DriveState& state, TerminalEngine& engine, CamDownloadHost& host, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

bool CamDownload::Start(const std::vector<CamDownloadProfile>& profiles)
{
    switch (CheckCamDownload(profiles)) {
    case CamDownloadCheck::TooManyProfiles:
        ShowLimit(QStringLiteral("The number of profile for download exceeds 4"));
        return false;
    case CamDownloadCheck::TooManyPoints:
        ShowLimit(QStringLiteral("The number of points exceeds 256"));
        return false;
    case CamDownloadCheck::BadProfileNumber:
        fw::interaction().messageBox(CamProfileNumbersText() + QLatin1Char(' ') +
                                         fw::TranslateText(QStringLiteral("Profile %1 cannot be downloaded."))
                                             .arg(FirstBadCamProfileNumber(profiles).value_or(0)),
                                     {}, fw::MB_OK);
        return false;
    case CamDownloadCheck::Nothing:
        return false;
    case CamDownloadCheck::Ready:
        break;
    }
    if (!AcceptSlaveGap(FirstCamSlaveGap(profiles)))
        return false;
    m_state.m_bAbort = false;
    m_state.m_bStoring = true;
    m_host.BeginTransferWindow(this, kCamTag);
    BuildCamDownload(profiles);
    return true;
}

void CamDownload::BuildCamDownload(const std::vector<CamDownloadProfile>& profiles)
{
    for (const CamRequest& request : CamDownloadRequests(profiles))
        m_engine.SendCommandRequest(
            kCamTag, CommandRequest::Of(kImmediateMode, request.command, request.tail), OwnerRef(this));
}

void CamDownload::voidDownload()
{
    // The rest of the download; the requests of others stay.
    m_engine.DropRequests(this);
    m_state.m_bStoring = false;
    m_host.EndProgressWindow();
}

void CamDownload::OnRequestOutcome(const RequestOutcome& outcome)
{
    switch (outcome.kind) {
    case RequestOutcome::Reply:
    case RequestOutcome::ErrorReply:
        if (outcome.completion == fw::WM_APP + 10)
            OnReplyCheck(outcome.request, outcome.Failed());
        return;
    case RequestOutcome::DataError:
    case RequestOutcome::Dropped:
        voidDownload();
        return;
    case RequestOutcome::TimedOut:
    case RequestOutcome::OffLine:
        m_state.m_bStoring = false; // the session ends the progress window
        return;
    }
}

void CamDownload::OnReplyCheck(const QString& request, bool failed)
{
    emit stepped();
    if (m_state.m_bAbort) {
        voidDownload(); // cancelled: the rest is not sent
    } else if (IsStoreRequest(request)) {
        m_host.EndProgressWindow();
    }
    // The drive drops a download that met a cam error and stores nothing of it. A request it refused
    // otherwise is missing from the download: the rest would be stored in the wrong profile or segment,
    // so it is not sent either; a refused store command stores nothing and no store state follows.
    if (failed)
        voidDownload();
}

} // namespace comm
