#pragma once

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
// "Parameter is not valid". Each echo marks its row and sends the next one.
class ParameterDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr int kParameterTag = 1;
    static constexpr int kLockTag = 9;
    static inline const QString kLockRegister = QStringLiteral("2004");
    static inline const QString kUnlockValue = QStringLiteral("9153");
    static inline const QString kLockValue = QStringLiteral("9999");

    ParameterDownload(DriveState& state, TerminalEngine& engine, ParameterTransferHost& host,
                      QObject* parent = nullptr);

    // Unlocks first when the wizard's parameters are pending, otherwise sends the first row.
    void Start();
    // Step 0 starts with the first row; any other step takes the echo of the row just written.
    void DownloadParametersStep(int afterReply);
    // The echo of a write (completion message WM_APP+1): the progress steps, then the next row.
    void OnDownloadParametersDone();

    // The unlock write was answered (tag 9): a waiting download starts; true when it did.
    bool OnUnlocked();
    // Any other reply under the lock tag: the wizard's claim ends; a download that waited for the
    // unlock ends with the lock write.
    void ClearParameterDownloadPending();
    bool IsPending() const { return m_bDownloadPending; }
    // The user cancelled: a download that unlocked the drive locks it again.
    void OnTransferCancelled();

    long CurrentRow() const { return m_nDownloadRow; }

    // The four data digits a value is written as; nothing when it does not fit a register.
    static std::optional<QString> RegisterData(const QString& value, bool hex);
    // "Pn10A" gives "010A".
    static QString RegisterOf(const QString& key);

signals:
    // One reply more of the transfer.
    void stepped();

private:
    void writeLockValue();
    void endDownload();

    DriveState& m_state;
    TerminalEngine& m_engine;
    ParameterTransferHost& m_host;
    bool m_bDownloadPending = false; // waits for the unlock echo
    long m_nDownloadRow = 0;
};

} // namespace comm
