#pragma once

#include "comm/DriveFunctions.h"
#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QObject>
#include <QString>

#include <optional>

namespace comm {

struct DriveState;
class ParameterTransferHost;
class TerminalEngine;

// File > Download Parameters: one write per row of the parameters document, framed by the unlock write
// (when the set-up wizard has finished since the last download) and the lock write. Rows that need the
// password are skipped while writing is locked; a value that cannot be sent ends the download with
// "Parameter is not valid". Each echo marks its row and sends the next one. The download owns its
// requests: a request that ends without an echo (dropped, given up, off-line) ends the download.
class ParameterDownload : public QObject, public RequestOwner
{
    Q_OBJECT
public:
    static constexpr int kParameterTag = kParameterTransferTag;
    static constexpr int kLockTag = kUnlockTag;
    static inline const QString kLockRegister = comm::kLockRegister;
    static inline const QString kUnlockValue = comm::kUnlockValue;
    static inline const QString kLockValue = comm::kLockValue;
    static inline const QString kLeftUnlockedText =
        QStringLiteral("The drive refused to lock the parameters again. The drive stays unlocked.");

    ParameterDownload(DriveState& state, TerminalEngine& engine, ParameterTransferHost& host,
                      QObject* parent = nullptr);

    // Unlocks first when the wizard's parameters are pending, otherwise sends the first row.
    void Start();
    // Step 0 starts with the first row; any other step takes the echo of the row just written (failed:
    // the drive refused the write).
    void DownloadParametersStep(int afterReply, bool failed = false);
    // The echo of a write (completion message WM_APP+1): the progress steps, then the next row.
    void OnDownloadParametersDone(bool failed);
    // How a request of the download ended.
    void OnRequestOutcome(const RequestOutcome& outcome) override;

    // The unlock write was answered (tag 9): a waiting download starts; true when it did.
    bool OnUnlocked();
    // Any other reply under the lock tag: the wizard's claim ends; a download that waited for the
    // unlock ends with the lock write, and the claim stays for the next download.
    void ClearParameterDownloadPending();
    // The drive refused the lock write: the claim ends as after its echo, and the user learns that a
    // drive the program had unlocked stays unlocked.
    void OnLockRefused();
    bool IsPending() const { return m_bDownloadPending; }
    // The user cancelled: a download that unlocked the drive locks it again.
    void OnTransferCancelled();

    long CurrentRow() const { return m_nDownloadRow; }

    // "Pn10A" gives "010A".
    static QString RegisterOf(const QString& key);

signals:
    // One reply more of the transfer.
    void stepped();

private:
    void writeLockValue();
    void endDownload();
    OwnerRef owner() { return OwnerRef(this); }

    DriveState& m_state;
    TerminalEngine& m_engine;
    ParameterTransferHost& m_host;
    bool m_bDownloadPending = false;    // waits for the unlock echo
    bool m_bUnlockRefused = false;      // the lock write after a refused unlock keeps the wizard's claim
    bool m_bPasswordRowRefused = false; // so does a refused write of a row that needs the password
    bool m_bEveryRowSent = false;       // so does a download that ended before its last row
    long m_nDownloadRow = 0;
};

} // namespace comm
