#pragma once

#include "trace/TraceDecoder.h"
#include "trace/TraceDriveLink.h"
#include "trace/TraceSetup.h"
#include "trace/UnitFactors.h"

#include <QObject>
#include <QString>

namespace trace {

// Values read back from the drive after a recording.
struct TraceReadBack
{
    int triggerAddress = 0;    // register 5006
    int samplingMultiple = 0;  // register 5002; 0 until read
    int preTriggerSamples = 0; // register 5003
};

inline constexpr char kTraceNotAvailableMessage[] =
    "The Trace is not available in this mode.(See Parameter Pn000.1)";
inline constexpr char kUnitFactorsDamagedMessage[] =
    "The unit factors sent by the drive are damaged.\nThe trace was not started.";
inline constexpr char kReadBackFailedMessage[] = "The trace settings could not be read back from the drive.";
inline constexpr char kWaitEndedByFunctionMessage[] =
    "The trace no longer waits for its trigger: another function of the drive was started.\nStart the "
    "trace again to record.";
inline constexpr char kUploadRefusedMessage[] = "The drive refused the upload of the trace data: the "
                                                "recording is incomplete.\nThe previous trace is kept.";

// One trace from Start Trace to the decoded samples, driven by the drive's replies: the arming
// chain (registers 5000 to 5004, the "N" command 93 with its unit factors, the level 5005, the arm
// write 2000), the start write 2001, the end of the recording seen by the status poll, the
// read-back of 5006, 5002 and 5003, and the two block reads of the upload. One request is
// outstanding at a time; each reply hand-over takes the next step.
//
// It is the one owner of the trace's running state: whether the status poll waits for the end of the
// recording lives here and goes with it. While any step runs the link has it registered as a running
// sequence, so that going off-line ends it.
class TraceAcquisition : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTraceTag = 6;
    static constexpr int kIdleTag = 0;
    static constexpr int kTraceWorkMode = 6;
    static constexpr int kPollingWorkMode = 1;
    static constexpr int kSetupCommand = 93;

    enum class StartResult {
        Arming,         // the set-up goes to the drive
        StoppedWaiting, // a recording was awaited: the wait is abandoned, nothing is sent
        NotAvailable,   // the control mode has no trace: kTraceNotAvailableMessage, nothing is sent
    };

    explicit TraceAcquisition(TraceDriveLink& link, QObject* parent = nullptr);

    // The trace exists in the programming (13) and pulse-train (12) control modes.
    static bool IsAvailableInControlMode(int controlMode);

    // Start Trace.
    StartResult StartTrace(int controlMode, const TraceSetup& setup);
    // Arms the recorder with the set-up from the first step.
    void ArmRecorder(const TraceSetup& setup);
    // The trace stops waiting for its recording (the set-up was edited, another sequence takes the
    // drive): the poll no longer reads the recorder.
    void StopWaiting();
    // Another sequence takes the drive: an arming under way ends where it is (its late echoes start
    // nothing) and the trace stops waiting for its recording.
    void Abandon();
    // The connection has ended: every step stops, nothing is sent.
    void EndOffLine();

    bool IsArming() const { return m_armingStep != 0; }
    // Armed: the status poll reads the recorder state until the recording has ended.
    bool IsRecording() const { return m_recording; }
    bool IsReadingBack() const { return m_readStep != 0; }
    bool IsUploading() const { return m_uploadStep != 0; }
    bool IsRunning() const { return IsArming() || IsRecording() || IsReadingBack() || IsUploading(); }

    // Reply hand-overs of the dispatcher under the trace tag.
    void OnWriteReply(); // an "N" reply or a write echo
    // The echo of 2000 := 2000: the arming is complete; 2001 := 0001 starts the recording, whose end
    // the status poll awaits from now on.
    void OnArmEcho();
    // The echo of 2001 := 0001: polling resumes (and reads the recorder state while the recording is
    // awaited).
    void OnStartEcho();
    void OnReadReply();  // a read reply of the read-back
    void OnBlockReply(); // a block-read reply
    // A reply of the status poll (request tag 0). True when it reports the end of the awaited
    // recording (register 2000 reads 0000); the read-back then starts.
    bool OnPollReply(const QString& reply);
    // Another sequence has written the drive's function registers: the recorder's state is no longer the
    // recording's, so an arming or a wait for the recording ends there, and waitTaken says so.
    void OnFunctionRegistersTaken();

    // The upload wait dialog opened (after the read-back, or for the last recording directly):
    // block-reads both buffers and decodes them with the I/O scales of the graph set-up.
    void StartUpload(int io1Scale, int io2Scale);
    // The upload dialog was closed before the data came: the previous trace stays.
    void CancelUpload();

    const TraceReadBack& readBack() const { return m_readBack; }
    const UnitFactors& unitFactors() const { return m_factors; }
    void SetUnitFactors(const UnitFactors& factors) { m_factors = factors; }
    bool IsDriveUnitMode() const { return m_driveUnitMode; }
    void SetDriveUnitMode(bool driveUnits) { m_driveUnitMode = driveUnits; }
    // The last trace that decoded; empty until one did.
    const DecodedTrace& trace() const { return m_trace; }

signals:
    void failed(const QString& message); // the sequence stopped; request tag 0 and polling resume
    void waitTaken(const QString& message);
    void recordingChanged(bool recording);
    void runningChanged(bool running); // a step started from idle, or the last one ended
    void samplingMultipleRead(int multiple);
    void uploadRequested(); // the read-back is complete: open the upload wait dialog
    void uploadFinished();  // both blocks arrived: close the upload wait dialog
    void traceDecoded();
    void unitFactorsChanged();

private:
    // The poll saw the end of the awaited recording: the read-back starts.
    void onRecordingEnded();
    void runArmingStep();
    void writeSetupRegister(const char* address, const QString& data);
    void continueArming();
    void acceptUnitFactors(const QString& reply);
    void readRegister(const char* address);
    bool storeReadBack(const QString& reply);
    void blockRead(const char* address);
    void decodeUpload(const QString& block2);
    // The upload ends before its second block: the wait window closes and the user is told why.
    void endUploadEarly(const QString& message);
    void endEarly(const QString& message = {});
    void setRecording(bool recording);
    // Tells the link when the trace starts or stops running.
    void reportRunning();

    TraceDriveLink& m_link;
    TraceSetup m_setup;
    UnitFactors m_factors;
    bool m_driveUnitMode = false;
    TraceReadBack m_readBack;
    DecodedTrace m_trace;

    int m_armingStep = 0; // 0: not arming
    int m_readStep = 0;   // 0: not reading back
    int m_uploadStep = 0; // 0: no upload under way
    bool m_recording = false;
    bool m_reportedRunning = false;
    bool m_lastRequestWasCommand = false;
    int m_io1Scale = 100;
    int m_io2Scale = 100;
    QString m_block1;
};

} // namespace trace
