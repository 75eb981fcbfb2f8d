/*
 * Writes the rows of the open parameters document to the drive one after another, each write
 * waiting for the answer to the one before. Start either writes the unlock value and waits for
 * OnUnlocked, or goes straight to the first row. From then on OnRequestOutcome passes each answer
 * to DownloadParametersStep, which marks the row and sends the next. The lock value is written
 * when the rows run out or a value cannot be sent, and the answer to that write settles, from the
 * flags kept here, whether the wizard's claim is cleared. The shared m_bAbort stops the chain.
 */
#include "comm/ParameterDownload.h"

#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/ParameterRows.h"
#include "comm/ParameterTransferHost.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Messages.h"
#include "fw/Translation.h"

#include <utility>

namespace comm {

ParameterDownload::ParameterDownload(DriveState& state, TerminalEngine& engine, ParameterTransferHost& host,
                                     QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_engine(engine)
    , m_host(host)
{}

QString ParameterDownload::RegisterOf(const QString& key)
{
    // A key of two characters or fewer comes out as "0000", the same as Pn000, so the download
    // checks the key's length before it uses the result.
    return (QStringLiteral("0000") + key.mid(2)).right(4);
}

void ParameterDownload::Start()
{
    // A flag left set by an earlier transfer would stop the first step before it sends anything.
    m_state.m_bAbort = false;
    m_state.m_bUploadProject = false;
    m_bUnlockRefused = false;
    m_bPasswordRowRefused = false;
    m_bEveryRowSent = false;
    if (m_state.m_nWizardParametersPending) {
        // Set ahead of the drive's answer. While it is set, rows that need the password are not
        // skipped and a cancel writes the lock value.
        m_state.m_nUnlocked = 1;
        m_bDownloadPending = true;
        m_engine.SendDriveRequest(kLockTag, kLockRegister, kUnlockValue, DRIVE_WRITE, owner());
        return;
    }
    DownloadParametersStep(0);
}

void ParameterDownload::OnDownloadParametersDone(bool failed)
{
    emit stepped();
    DownloadParametersStep(1, failed);
}

void ParameterDownload::OnRequestOutcome(const RequestOutcome& outcome)
{
    switch (outcome.kind) {
    case RequestOutcome::Reply:
    case RequestOutcome::ErrorReply:
        if (outcome.completion == fw::WM_APP + 1)
            OnDownloadParametersDone(outcome.Failed());
        return;
    case RequestOutcome::DataError:
    case RequestOutcome::Dropped:
    case RequestOutcome::TimedOut:
    case RequestOutcome::OffLine:
        // Nothing more is sent; the session ends the progress window.
        m_bDownloadPending = false;
        // A step that still comes after this can mark its row but sends nothing.
        m_state.m_bAbort = true;
        return;
    }
}

void ParameterDownload::writeLockValue()
{
    m_engine.SendDriveRequest(kLockTag, kLockRegister, kLockValue, DRIVE_WRITE, owner());
}

void ParameterDownload::endDownload()
{
    writeLockValue();
    if (!m_host.EndProgressWindow())
        m_host.EnableMainWindow(true);
    m_host.RequestStatus();
}

void ParameterDownload::DownloadParametersStep(int afterReply, bool failed)
{
    // From the first step on the download no longer waits for the unlock, so
    // ClearParameterDownloadPending takes the next answer under the lock tag as the one to the
    // closing lock write.
    m_bDownloadPending = false;
    if (!afterReply)
        m_nDownloadRow = 0;
    ParameterRows* rows = m_host.TransferRows();
    if (!rows)
        return;
    const long count = rows->RowCount();
    if (afterReply) {
        // m_nDownloadRow is the row last written, 0 before the first. The upper bound matters
        // because the rows are fetched anew at each step and may have become fewer. The mark is
        // set before the abort test, so an answer that comes after a cancel still counts for its
        // row.
        if (m_nDownloadRow > 0 && m_nDownloadRow <= count) {
            rows->SetConfirmed(int(m_nDownloadRow), !failed);
            if (failed && rows->NeedsPassword(int(m_nDownloadRow)))
                m_bPasswordRowRefused = true;
        }
    }
    // A cancelled download queues nothing more; the cancel wrote the lock value.
    if (m_state.m_bAbort)
        return;
    if (!m_state.m_nUnlocked) {
        // Looks one row ahead of the last one handled. With row 3 answered and rows 4 and 5
        // needing the password, the loop stops at 5 and row 6 is sent; if 5 is the last row, the
        // download ends below.
        while (m_nDownloadRow < count && rows->NeedsPassword(int(m_nDownloadRow + 1)))
            ++m_nDownloadRow;
    }
    if (m_nDownloadRow >= count) {
        // Skipped rows count as done here. The flag is read when the lock write that endDownload
        // queues is answered.
        m_bEveryRowSent = true;
        endDownload();
        return;
    }
    ++m_nDownloadRow;
    const int row = int(m_nDownloadRow);
    const QString key = rows->Key(row);
    const std::optional<QString> data = key.size() > 2 ? RowRegisterData(*rows, row) : std::nullopt;
    if (!data) {
        // The lock write is queued and the progress window closed before the message is shown.
        // m_bEveryRowSent stays false, so the wizard's claim survives.
        endDownload();
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Parameter is not valid")), {},
                                     fw::MB_OK | fw::MB_ICONSTOP);
        return;
    }
    m_engine.SendDriveRequest(kParameterTag, RegisterOf(key), *data, DRIVE_WRITE, owner());
}

bool ParameterDownload::OnUnlocked()
{
    if (!m_bDownloadPending)
        return false;
    DownloadParametersStep(0);
    return true;
}

void ParameterDownload::ClearParameterDownloadPending()
{
    // The lock write's echo ends the wizard's claim, unless the download never unlocked, ended before its
    // last row (Cancel, a value it could not send) or the drive refused a row that needs the password:
    // such rows are not on the drive yet.
    if (!m_bDownloadPending) {
        // The flags serve one lock write. All three are taken and reset before the test, so a
        // later answer under the lock tag finds m_bEveryRowSent false and leaves the claim alone.
        const bool unlockRefused = std::exchange(m_bUnlockRefused, false);
        const bool passwordRowRefused = std::exchange(m_bPasswordRowRefused, false);
        const bool everyRowSent = std::exchange(m_bEveryRowSent, false);
        if (everyRowSent && !unlockRefused && !passwordRowRefused)
            m_state.m_nWizardParametersPending = 0;
        return;
    }
    // Cleared before the lock write goes out, so that its answer takes the branch above, where
    // m_bUnlockRefused keeps the claim.
    m_bDownloadPending = false;
    m_bUnlockRefused = true;
    endDownload();
}

void ParameterDownload::OnLockRefused()
{
    ClearParameterDownloadPending();
    if (!m_state.m_nUnlocked)
        return;
    fw::interaction().messageBox(fw::TranslateText(kLeftUnlockedText), {},
                                 fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

void ParameterDownload::OnTransferCancelled()
{
    const bool download = !m_state.m_bUploadProject;
    // An unlock answer that arrives after the cancel must not start the rows.
    m_bDownloadPending = false;
    if (download && m_state.m_nUnlocked)
        writeLockValue();
}

} // namespace comm
