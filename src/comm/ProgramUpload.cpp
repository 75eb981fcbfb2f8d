#include "comm/ProgramUpload.h"

#include "comm/DriveState.h"
#include "comm/HistoryDlg.h"
#include "comm/ProgramTransferHost.h"
#include "comm/TerminalEngine.h"
#include "comm/UploadedLine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"

#include <QStringList>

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
    // The read names the line by its ID.
    CommandRequest read = CommandRequest::Of(kProgramRead);
    read.id = m_nLineAsked;
    m_engine.SendCommandRequest(kProgramTag, read, OwnerRef(this));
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
        m_unreadLines.clear();
        m_nUnreadInARow = 0;
        history.ClearRows();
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
        if (++m_nRereads > kMaxRereads)
            takeUnreadLine();
        else
            queueLineRead();
        return;
    }
    m_nRereads = 0;
    m_nUnreadInARow = 0;
    if (uploaded->commandCode == 0) {
        finishRead(false);
        return;
    }
    appendLine(uploaded->line, uploaded->lineNumber, uploaded->display, uploaded->parseText);
    ++m_nLinesRead;
    askNextLine();
}

void ProgramUpload::appendLine(const CProgramLine& line, int number, const QString& display,
                               const QString& parseText)
{
    if (!m_host.AppendProgramLine(line))
        return;
    m_host.HistoryDlg().AddLineEntry(number, display, fw::TranslateText(QStringLiteral("PROGRAM")),
                                     line.m_nOpCode, parseText);
}

void ProgramUpload::takeUnreadLine()
{
    // The line keeps its place, as a line of no command: the lines after it keep their numbers (jumps
    // name them), and the program cannot be downloaded before the line is written again.
    m_nRereads = 0;
    m_unreadLines << m_nLineAsked;
    const CProgramLine line = CProgramLine::OfNoCommand(fw::TranslateText(kUnreadLineName));
    appendLine(line, m_nLineAsked, line.m_strName, line.m_strName + QLatin1Char(','));
    // A drive whose program reads as nothing but noise is not read to its last line.
    if (++m_nUnreadInARow >= kMaxUnreadInARow) {
        finishRead(true);
        return;
    }
    askNextLine();
}

void ProgramUpload::askNextLine()
{
    const int next = m_nLineAsked + 1;
    if (next > m_state.m_nProgramLineLimit) {
        finishRead(false);
        return;
    }
    if (next > kLastAddressableLine) {
        finishRead(false, fw::TranslateText(QStringLiteral(
                              "Only the first 255 program lines can be read from the drive.")));
        return;
    }
    m_nLineAsked = next;
    queueLineRead();
}

void ProgramUpload::finishRead(bool stopped, const QString& message)
{
    // What was read stays, the lines not read are named.
    QStringList shown;
    if (!m_unreadLines.isEmpty()) {
        QStringList numbers;
        for (qsizetype i = 0; i < m_unreadLines.size() && i < kNamedLines; ++i)
            numbers << QString::number(m_unreadLines.at(i));
        if (m_unreadLines.size() > kNamedLines)
            numbers << QStringLiteral("...");
        shown << fw::TranslateText(QStringLiteral("These program lines could not be read from the drive:")) +
                     QLatin1Char(' ') + numbers.join(QStringLiteral(", "));
    }
    if (stopped)
        shown << fw::TranslateText(QStringLiteral("The drive's program could not be read. Upload stopped."));
    if (!message.isEmpty())
        shown << message;
    finish(true, shown.join(QLatin1Char('\n')));
}

} // namespace comm
