#include "comm/ProgramUpload.h"

#include "comm/DriveState.h"
#include "comm/HistoryDlg.h"
#include "comm/ProgramTransferHost.h"
#include "comm/TerminalEngine.h"
#include "comm/UploadedLine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"

namespace comm {

namespace {
constexpr int kProgramRead = 5;
} // namespace

ProgramUpload::ProgramUpload(DriveState& state, TerminalEngine& engine, ProgramTransferHost& host,
                             QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

void ProgramUpload::OnUploadProgramDone(const QString& reply)
{
    emit stepped();
    UploadProgramStep(true, reply);
}

void ProgramUpload::OnRequestOutcome(const RequestOutcome& outcome)
{
    switch (outcome.kind) {
    case RequestOutcome::Reply:
    case RequestOutcome::ErrorReply:
        if (outcome.completion == fw::WM_APP + 4)
            OnUploadProgramDone(outcome.reply);
        return;
    case RequestOutcome::DataError:
    case RequestOutcome::Dropped:
        // The session goes on: the upload ends here, with its window.
        if (m_bRunning) {
            m_host.ShadeProgramGrid(false);
            finish(false);
        }
        return;
    case RequestOutcome::TimedOut:
    case RequestOutcome::OffLine:
        // The session ends the progress window.
        m_bRunning = false;
        m_host.HistoryDlg().m_nEntryIndex = m_state.m_nProgramLineLimit;
        m_host.ShadeProgramGrid(false);
        return;
    }
}

void ProgramUpload::queueLineRead()
{
    m_state.m_nRequestTag = kProgramTag;
    m_state.m_nWorkMode = kProgramRead;
    m_engine.SendCommandRequest(0, {}, 0, false, {}, OwnerRef(this));
}

void ProgramUpload::finish(bool whole, const QString& message)
{
    m_bRunning = false;
    emit ended(whole);
    CHistoryDlg& history = m_host.HistoryDlg();
    history.m_nEntryIndex = m_state.m_nProgramLineLimit;
    m_host.EndProgressWindow();
    if (!message.isEmpty())
        fw::interaction().messageBox(message, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void ProgramUpload::UploadProgramStep(bool afterReply, const QString& reply)
{
    CHistoryDlg& history = m_host.HistoryDlg();
    if (!afterReply) {
        m_bRunning = true;
        m_nRereads = 0;
        m_nLinesRead = 0;
        m_nLineAsked = 1;
        history.ClearRows();
        history.m_nEntryIndex = 1;
        queueLineRead();
        m_host.ShadeProgramGrid(true);
        return;
    }
    if (!m_bRunning)
        return;
    if (m_state.m_bAbort) {
        finish(false);
        return;
    }
    const std::optional<UploadedLine> uploaded =
        DecodeUploadedLine(reply, m_host.Catalogue(), m_host.Variables());
    // A reply that cannot be read, the answer of another request (line 0 with a command) or a late
    // answer for another line (a time-out's resend is answered twice): the same line again, a few times.
    const bool otherLine = uploaded && uploaded->lineNumber != 0 && uploaded->lineNumber != m_nLineAsked;
    if (!uploaded || (uploaded->lineNumber == 0 && uploaded->commandCode != 0) || otherLine) {
        if (++m_nRereads > kMaxRereads) {
            finish(false, fw::TranslateText(
                              QStringLiteral("The drive's program could not be read. Upload stopped.")));
            return;
        }
        queueLineRead();
        return;
    }
    m_nRereads = 0;
    if (uploaded->commandCode == 0) {
        finish(true);
        return;
    }
    if (m_host.AppendProgramLine(uploaded->line)) {
        history.m_nEntryIndex = uploaded->lineNumber;
        history.AddEntryAtIndex(uploaded->display, fw::TranslateText(QStringLiteral("PROGRAM")),
                                uploaded->line.m_nOpCode, uploaded->parseText);
    }
    ++m_nLinesRead;
    const int next = uploaded->lineNumber + 1;
    if (next > m_state.m_nProgramLineLimit) {
        finish(true);
        return;
    }
    if (next > kLastAddressableLine) {
        finish(true, fw::TranslateText(
                         QStringLiteral("Only the first 255 program lines can be read from the drive.")));
        return;
    }
    history.m_nEntryIndex = next;
    m_nLineAsked = next;
    queueLineRead();
}

} // namespace comm
