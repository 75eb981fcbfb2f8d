#include "comm/ProgramDownload.h"

#include "comm/CommandSender.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/HistoryDlg.h"
#include "comm/ProgramDownloadHost.h"
#include "comm/ProgramLineFormat.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"

#include <algorithm>
#include <utility>

namespace comm {

namespace {
constexpr int kProgramMode = 4;
} // namespace

ProgramDownload::ProgramDownload(DriveState& state, TerminalEngine& engine, CommandSender& sender,
                                 ProgramDownloadHost& host, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_sender(sender)
    , m_host(host)
{}

int ProgramDownload::LineLimit() const
{
    return std::min(m_state.m_nProgramLineLimit, kLastAddressableLine);
}

bool ProgramDownload::refuseLength(qsizetype lines) const
{
    if (lines <= LineLimit())
        return false;
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral("Program length is too long. It should not exceed ")) +
            QString::number(LineLimit()) + fw::TranslateText(QStringLiteral(" lines")),
        {}, fw::MB_OK | fw::MB_ICONSTOP);
    return true;
}

bool ProgramDownload::refuseUnsendableLine(const QList<CProgramLine>& lines) const
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CProgramLine& line = lines.at(i);
        // Code 0 is no command: the drive reads it as the end of the program.
        if (line.m_definition.opCode == 0) {
            const QString name = line.m_strName.isEmpty() ? line.m_definition.name : line.m_strName;
            fw::interaction().messageBox(
                fw::TranslateText(QStringLiteral("This program line holds no command and cannot be sent to "
                                                 "the drive:")) +
                    QStringLiteral("\n") + QString::number(i + 1) + QStringLiteral(") ") + name,
                {}, fw::MB_OK | fw::MB_ICONSTOP);
            return true;
        }
        const LineFormatResult result = FormatCommandLine(line, m_host.Variables());
        if (result.line)
            continue;
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("This value cannot be sent to the drive:")) +
                QStringLiteral("\n") + QString::number(i + 1) + QStringLiteral(") ") +
                line.m_definition.name + QStringLiteral(", ") + result.argumentName +
                QStringLiteral(" = \"") + result.value + QStringLiteral("\""),
            {}, fw::MB_OK | fw::MB_ICONSTOP);
        return true;
    }
    return false;
}

void ProgramDownload::endRefused()
{
    m_host.EndProgressWindow();
    m_state.m_bStoring = false;
    m_host.ShadeProgramGrid(false);
}

bool ProgramDownload::Start()
{
    const QList<CProgramLine>* lines = m_host.ProgramLines();
    if (!lines)
        return false;
    // Nothing goes to the drive unless all of the program can.
    if (refuseLength(lines->size()) || refuseUnsendableLine(*lines)) {
        endRefused();
        return false;
    }
    m_bStorePending = false;
    m_host.HistoryDlg().ClearRows();
    m_engine.SendCommandRequest(kIdleTag, CommandRequest::Of(kImmediateMode, kStartCommand, kStartTail),
                                OwnerRef(this));
    m_state.m_bStoring = true;
    m_host.HideDialogBars();
    m_state.m_bAbort = false;
    m_host.BeginTransferWindow(this, kProgramTag);
    m_host.ShadeProgramGrid(true);
    DownloadProgramStep(false);
    return true;
}

void ProgramDownload::OnDownloadProgramDone(bool failed)
{
    emit stepped();
    DownloadProgramStep(true, failed);
}

void ProgramDownload::OnRequestOutcome(const RequestOutcome& outcome)
{
    switch (outcome.kind) {
    case RequestOutcome::Reply:
    case RequestOutcome::ErrorReply:
        if (outcome.completion == fw::WM_APP + 3)
            OnDownloadProgramDone(outcome.Failed());
        else if (outcome.Failed() && isStartRequest(outcome.request))
            endRefusedStart();
        else if (outcome.Failed() && IsStoreRequest(outcome.request))
            storeNotDone();
        return;
    case RequestOutcome::DataError:
        // The drive refused a line on the library path: as a refused line, the rest is not sent. A
        // refused store command stores nothing.
        if (outcome.tag == kProgramTag)
            OnDownloadProgramDone(true);
        else if (IsStoreRequest(outcome.request)) {
            m_state.m_bStoring = false;
            storeNotDone();
        }
        return;
    case RequestOutcome::Dropped:
    case RequestOutcome::TimedOut:
    case RequestOutcome::OffLine:
        // The session ends the progress window; nothing is stored.
        m_state.m_bAbort = true;
        StopProgramTransfer();
        return;
    }
}

bool ProgramDownload::isStartRequest(const QString& request)
{
    return request.startsWith(u'N') && request.mid(5, 2) == ChecksumText(kStartCommand) &&
           request.mid(7, 2) == kStartTail;
}

void ProgramDownload::endRefusedStart()
{
    // The drive opened no download: the queued line or store command is not sent, nothing is stored.
    m_engine.DropRequests(this);
    StopProgramTransfer();
    endRefused();
}

void ProgramDownload::DownloadProgramStep(bool afterReply, bool failed)
{
    const bool refused = afterReply && failed;
    const QList<CProgramLine>* lines = m_host.ProgramLines();
    if (!lines)
        return;
    // A line the drive refused (its error is on the screen) would leave a gap in the stored program:
    // the rest is not sent and nothing is stored.
    if (refused) {
        StopProgramTransfer();
        endRefused();
        return;
    }
    CHistoryDlg& history = m_host.HistoryDlg();
    if (!afterReply) {
        m_nNextLine = 0;
        history.ClearRows();
    }
    if (m_nNextLine < lines->size() && !m_state.m_bAbort) {
        // The lines take History rows 1, 2, ...: the row is each line's number on the drive.
        const CProgramLine& line = lines->at(m_nNextLine++);
        if (!m_sender.FormatProgramLine(line, {kProgramTag, kProgramMode, int(m_nNextLine)},
                                        OwnerRef(this))) {
            StopProgramTransfer();
            endRefused();
        }
        return;
    }
    // A cancelled download has no window left and stores nothing.
    if (!m_host.EndProgressWindow())
        return;
    // The store carries the last line's ID.
    CommandRequest store = CommandRequest::Of(kImmediateMode, kStoreCommand);
    store.id = int(m_nNextLine);
    m_engine.SendCommandRequest(kIdleTag, store, OwnerRef(this));
    m_bStorePending = true;
    history.m_nEntryIndex = m_state.m_nProgramLineLimit;
}

void ProgramDownload::OnStoreState(int code)
{
    if (code == STORE_ENDED)
        m_bStorePending = false;
    else if (code == STORE_FAILED)
        storeNotDone();
}

void ProgramDownload::storeNotDone()
{
    // The drive keeps the program it had: the grid no longer passes for the drive's program.
    if (std::exchange(m_bStorePending, false))
        m_host.ShadeProgramGrid(false);
}

void ProgramDownload::StopProgramTransfer()
{
    CHistoryDlg& history = m_host.HistoryDlg();
    history.ClearRows();
    history.m_nEntryIndex = m_state.m_nProgramLineLimit;
    m_host.ShadeProgramGrid(false);
}

} // namespace comm
