#pragma once

#include "comm/HandlerSlot.h"
#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"
#include "comm/TuningWindows.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

namespace comm {

struct DriveState;
class ParameterTransferHost;
class TerminalEngine;

// The drive traffic of Tools > Autotuning under request tag 8: the options window's read of the inertia
// ratio and its command filter write, the reads of the tuning inputs (or of the user's parameters), the
// writes of the tuned values (one per echo, each shown in the parameters grid), the tuning commands of the
// run window, the progress reads while the drive tunes, and what the status word's tuning state means
// for the run window. Every step does nothing while the run window is closed.
//
// Status polls wait while a read of the sequence is outstanding (the drive state's poll permit); the
// permit comes back with the answer, when the run window closes, or at the latest once the engine has
// given the request up.
//
// The chain of a run (the reads, the writes, the start command) ends at its first failure: its queued
// requests go, the run window ends with a message that says why, the request tag goes back to 0 and
// polling resumes. Going off-line ends the open windows without a message (the session gives it).
class TuningSequence : public QObject, public RequestOwner
{
    Q_OBJECT
public:
    static constexpr int kTuningTag = comm::kTuningTag;
    static constexpr int kTuningCommand = 0x5B;   // 91: start, pause, continue, stop, store, movement, cancel
    static constexpr int kProgressCommand = 0x5C; // 92: one tuned row
    static constexpr int kPendingCommand = 72;    // with "17": is a tuning request still pending
    static constexpr int kMaxUnexpectedReplies = 3;
    static inline const QString kStartTail = QStringLiteral("01");
    static inline const QString kPauseTail = QStringLiteral("03");
    static inline const QString kContinueTail = QStringLiteral("04");
    static inline const QString kStopTail = QStringLiteral("05");
    static inline const QString kStoreTail = QStringLiteral("06");
    static inline const QString kMovementTail = QStringLiteral("07");
    static inline const QString kCancelTail = QStringLiteral("08");
    static inline const QString kInertiaRatioRegister = QStringLiteral("0103");
    static inline const QString kCommandFilterRegister = QStringLiteral("0216");
    static inline const QString kStoreUnconfirmedText =
        QStringLiteral("The drive did not confirm that the tuned values were stored.");

    // parameters: the open parameters document's rows, where the written values are shown.
    TuningSequence(DriveState& state, TerminalEngine& engine, ParameterTransferHost& parameters,
                   QObject* parent = nullptr);

    TuningChoices& Choices() { return m_choices; }
    const TuningChoices& Choices() const { return m_choices; }
    // The start command is still due (set when the run window opens).
    bool m_bTuningStart = false;

    void SetOptionsWindow(TuningOptionsWindow* window, QObject* lifetime);
    // The options window has ended, however it ended: polling takes its own request tag back from the
    // window's read and write.
    void OptionsWindowClosed();
    void SetRunWindow(TuningRunWindow* window, QObject* lifetime);
    bool RunWindowOpen() const { return bool(m_run); }
    // The options or the run window is open: the status word's tuning state is theirs.
    bool WindowsOpen() const { return m_options || m_run; }
    // The run window waits for the drive to report the store of the tuned values.
    bool StorePending() const { return m_run && m_run->StorePending(); }
    // The run window opens: request tag 8 and the first read of the run.
    void StartRun();
    // The run window has ended: the steps stop, the request tag goes back to 0 and polling goes on. When
    // Cancel stopped the writes of the tuned values before the last, the user is told.
    void RunWindowClosed();
    // The run window's Cancel: the reads and writes before the drive's start stop where they are, and
    // the drive is not started.
    void CancelRun();
    // The tuned values are being written: the echo of one of them is awaited.
    bool WritingTunedValues() const { return m_nWritten < m_writes.size(); }
    // The drive has stored what it tuned (store state B4 after the run window's OK): the tuned rows and
    // the inertia ratio of the parameters grid take the drive's values when they are read back, over
    // the project's.
    void OnTunedValuesStored();

    // The options window: the read of Pn103 and the command filter write (tag 8).
    void RequestInertiaRatio();
    void WriteCommandFilter(int value);
    // The ratio of a read reply of register 0103h; nothing for another reply.
    std::optional<int> TakeInertiaRatioReply(const QString& reply);
    // The chosen ratio to Pn103 before a run with the user's parameters (tag 0).
    void WriteInertiaRatio();

    // The run window's commands: work mode 6 and "N" 91 with the tail, or "N" 72 "17".
    void SendTuningCommand(const QString& tail);
    void RequestPendingState();

    // The sequences: step 0 starts, any other step takes the reply left by the dispatcher.
    void ReadTuningValuesStep(int step);
    void ReadGridValuesStep(int step);
    void WriteTunedParametersStep(int step);

    // The sequence owns its requests: a reply's completion message WM_APP+6 (a read), WM_APP+7 (a write
    // echo) or WM_APP+8 (a progress reply) takes its next step; a failure ends the run's chain, going
    // off-line the open windows.
    void OnRequestOutcome(const RequestOutcome& outcome) override;
    void OnTuningValuesDone();
    void OnTuningWriteDone();
    void OnGridValuesDone();

    // The status word's tuning state while a tuning window is open.
    void OnTuningState(const QString& state);

    // A read or write of the run is outstanding: a status decode leaves the poll permit cleared.
    bool HoldsPollPermit() const { return m_permitTimer.isActive(); }
    // How long the poll permit may stay cleared without an answer.
    void SetPollPermitTimeout(int ms) { m_permitTimer.setInterval(ms); }
    int PollPermitTimeout() const { return m_permitTimer.interval(); }

private:
    // A command of the tuning (request tag 8, request outstanding).
    void sendCommand(int command, const QString& tail = {});
    void onFailure(const RequestOutcome& outcome);
    void endOffLine();
    void endRun(const QString& message);
    bool readsUserParameters() const;
    void readRegister(const QString& address);
    void takeUserParameter(TuningRunWindow& run);
    void takeTuningInput(TuningRunWindow& run);
    void endInputReads(TuningRunWindow& run);
    bool countUnexpectedReply();
    void writeNextTunedValue();
    bool answersTunedWrite() const;
    void endTunedWrites(TuningRunWindow& run);
    // After Cancel: no further write; in fast tuning the window ends (in fine tuning the drive's answer to
    // the cancel ends it), telling when only part was written.
    void stopCancelledWrites(TuningRunWindow& run, bool partly);
    void showWrittenValue(const QString& echo, bool confirmed);
    void clearPollPermit();
    void restorePollPermit();

    DriveState& m_state;
    TerminalEngine& m_engine;
    ParameterTransferHost& m_parameters;
    TuningChoices m_choices;
    HandlerSlot<TuningOptionsWindow> m_options;
    HandlerSlot<TuningRunWindow> m_run;
    QTimer m_permitTimer;
    bool m_bRunCancelled = false;  // Cancel was pressed in the run window
    bool m_bPartlyWritten = false; // Cancel stopped the writes of the tuned values before the last
    bool m_bStartSent = false;     // the run has sent the drive its start command
    int m_nRow = 1;                // the run window's row being read
    int m_nUnexpectedReplies = 0;  // replies in a row that answer another register
    std::vector<TunedRegister> m_writes;
    size_t m_nWritten = 0; // echoes of tuned values taken
    // The exchange the last outcome handed on, for the step it takes.
    QString m_strRequest;
    QString m_strReply;
};

} // namespace comm
