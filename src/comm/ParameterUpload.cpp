/*
 * Reads the drive's values into the rows of the open parameters document, one register at a time.
 * Start queues the first read; its reply comes through OnRequestOutcome to UploadProjectStep,
 * which tests the abort flag and the document before takeReply fills the row and queues the next
 * read. The rows are fetched from the host at each step because the document can be closed in
 * between. A run finishes in endUploadStep, or in endEarly when the document is gone or the drive
 * keeps answering for another register. TakeEditReply fills a row by the same rules but leaves the
 * upload's row counter alone.
 */
#include "comm/ParameterUpload.h"

#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/ParameterDownload.h"
#include "comm/ParameterRows.h"
#include "comm/ParameterTransferHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"

namespace comm {

ParameterUpload::ParameterUpload(DriveState& state, TerminalEngine& engine, ParameterTransferHost& host,
                                 QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

void ParameterUpload::Start(bool keepEdits)
{
    // Only the results of the last run are reset. m_bAbort is left as the caller set it, and if it
    // is still set the first read is not sent.
    m_bParametersUploaded = false;
    m_bComplete = false;
    m_bKeepEdits = keepEdits;
    m_keptEdits.clear();
    m_bNewKeptEdit = false;
    m_bRowRefused = false;
    m_nUploadRequests = 0;
    UploadProjectStep(false);
}

void ParameterUpload::OnUploadProjectDone(const QString& reply, bool failed)
{
    emit stepped();
    UploadProjectStep(true, reply, failed);
}

void ParameterUpload::OnRequestOutcome(const RequestOutcome& outcome)
{
    switch (outcome.kind) {
    case RequestOutcome::Reply:
    case RequestOutcome::ErrorReply:
        if (outcome.completion == fw::WM_APP + 2)
            OnUploadProjectDone(outcome.reply, outcome.Failed());
        return;
    case RequestOutcome::DataError:
    case RequestOutcome::Dropped:
    case RequestOutcome::TimedOut:
    case RequestOutcome::OffLine:
        // Nothing more is read and the program part does not follow; the session ends the window.
        m_bParametersUploaded = false;
        // UploadProjectStep ignores a reply that arrives once this is set.
        m_state.m_bAbort = true;
        return;
    }
}

void ParameterUpload::queueUploadRead(const QString& address)
{
    // Counts repeated reads too, and also a read that the abort flag then holds back.
    ++m_nUploadRequests;
    if (m_state.m_bAbort)
        return;
    m_engine.SendDriveRequest(kParameterTag, address, QStringLiteral("0000"), DRIVE_READ, OwnerRef(this));
}

void ParameterUpload::endUploadStep()
{
    m_bComplete = true;
    // In a project upload EndProgressWindow is not called, so the window stays open from here.
    // Otherwise the window is closed, and the flag is set only when there was none to close.
    if (m_state.m_bUploadProject || !m_host.EndProgressWindow())
        m_bParametersUploaded = true;
}

void ParameterUpload::UploadProjectStep(bool afterReply, const QString& reply, bool failed)
{
    if (!afterReply) {
        m_nUploadRow = 1;
        m_bUploadLastRowQueued = false;
        m_nForeignUploadReplies = 0;
    } else if (m_state.m_bAbort) {
        return; // the upload was cancelled or stopped
    }
    ParameterRows* rows = m_host.TransferRows();
    if (!rows) {
        // The parameters were closed while they were read: nothing is left to fill.
        if (afterReply)
            endEarly();
        return;
    }
    // An empty document, or a row without a key, ends the upload as complete.
    if (m_nUploadRow > rows->RowCount() || rows->Key(int(m_nUploadRow)).isEmpty()) {
        endUploadStep();
        return;
    }
    if (!afterReply) {
        queueUploadRead(ParameterDownload::RegisterOf(rows->Key(int(m_nUploadRow))));
        return;
    }
    takeReply(reply, failed);
}

void ParameterUpload::MarkRowsNotRead()
{
    ParameterRows* rows = m_host.TransferRows();
    // A run that reached its end has no unread rows. Otherwise marking starts at the row in
    // flight, whose value never came.
    if (!rows || m_bComplete)
        return;
    for (int row = int(m_nUploadRow); row <= rows->RowCount(); ++row)
        rows->SetConfirmed(row, false);
}

void ParameterUpload::TakeEditReply(const QString& reply, bool write)
{
    // Only the row of the register answered: the rows of an upload that runs meanwhile are its own.
    ParameterRows* rows = m_host.TransferRows();
    if (!rows)
        return;
    // The window shows the drive's value; a value typed into the row is not downloaded yet.
    if (const int row = RowOfRegister(*rows, reply.mid(3, 4)))
        takeDriveValue(row, reply.mid(7, 4), !write);
}

bool ParameterUpload::takeDriveValue(int row, const QString& data, bool keepEdit)
{
    // The callers have already found a document open, so the pointer is not tested again.
    ParameterRows* rows = m_host.TransferRows();
    // The third data digit of Pn000 is taken as the pending control mode: "0010" gives 1. This
    // comes before the test for edits, so the mode follows the drive even when the row keeps the
    // user's value. The data must have at least three digits.
    if (ParameterDownload::RegisterOf(rows->Key(row)) == u"0000")
        m_state.m_nPendingControlMode = QString(data.at(2)).toInt(nullptr, 16);
    if (keepEdit && rows->IsEdited(row)) {
        // The comparison is made on register data, not on text, so a signed "-5" matches the
        // drive's FFFB and the row is confirmed. A typed value that cannot be sent also counts as
        // different and is kept.
        const std::optional<QString> typed = RowRegisterData(*rows, row);
        if (!typed || typed->compare(data, Qt::CaseInsensitive) != 0) {
            rows->SetConfirmed(row, false);
            return false;
        }
    }
    TakeDriveValue(*rows, row, data);
    return true;
}

void ParameterUpload::takeReply(const QString& reply, bool replyError)
{
    ParameterRows* rows = m_host.TransferRows();
    const long count = rows->RowCount();
    const int row = int(m_nUploadRow);
    QString address = ParameterDownload::RegisterOf(rows->Key(row));
    // An error reply carries no value: the row keeps its value and gets the mark, and the next row follows.
    if (replyError) {
        rows->SetConfirmed(row, false);
        m_bRowRefused = true;
    }
    if (reply.isEmpty())
        return;
    if (!replyError) {
        if (reply.mid(3, 4) != address) {
            // The first three foreign replies for a row each repeat its read; the fourth stops the
            // upload. A reply that fits, or a refusal, sets the count back to 0, so the limit
            // holds per row.
            if (++m_nForeignUploadReplies <= kMaxForeignUploadReplies) {
                queueUploadRead(address);
                return;
            }
            stopForForeignReplies();
            return;
        }
        if (!takeDriveValue(row, reply.mid(7, 4), m_bKeepEdits)) {
            m_keptEdits << rows->Key(row);
            // MarkKept stands first so that it runs for each kept row; with the operands swapped
            // it would be skipped once the flag is true.
            m_bNewKeptEdit = rows->MarkKept(row) || m_bNewKeptEdit;
        }
    }
    m_nForeignUploadReplies = 0;
    // The flag ends the upload at the row that was last when its read was queued, even if rows
    // have been added since.
    if (m_bUploadLastRowQueued || m_nUploadRow >= count) {
        endUploadStep();
        return;
    }
    ++m_nUploadRow;
    const QString key = rows->Key(int(m_nUploadRow));
    if (key.isEmpty()) {
        endUploadStep();
        return;
    }
    address = ParameterDownload::RegisterOf(key);
    m_bUploadLastRowQueued = m_nUploadRow == count;
    queueUploadRead(address);
}

void ParameterUpload::endEarly()
{
    // The upload ends here, without the program part.
    m_bParametersUploaded = false;
    if (!m_host.EndProgressWindow())
        m_host.EnableMainWindow(true);
    // m_bComplete stays false on this path, so MarkRowsNotRead can still mark the rest.
    m_state.m_bUploadProject = false;
    m_state.m_bAbort = true;
}

void ParameterUpload::stopForForeignReplies()
{
    // The row is marked and the upload ended before the message is shown, so a reply that arrives
    // meanwhile meets the abort flag.
    m_host.TransferRows()->SetConfirmed(int(m_nUploadRow), false);
    endEarly();
    fw::interaction().messageBox(
        fw::TranslateText(QStringLiteral("The drive answered for another parameter. Upload stopped.")), {},
        fw::MB_OK | fw::MB_ICONSTOP);
}

} // namespace comm
