#pragma once

namespace comm {

// What the reply dispatcher calls on the charts view for the trace's requests (tag 6) and for the
// end of a recording seen by the idle poll.
class TraceReplyHandler
{
public:
    virtual ~TraceReplyHandler() = default;

    // The echo of 2000 := 2000: empty the reply and queue 2001 := 0001, which starts the armed trace.
    virtual void StartTraceOnDrive() = 0;
    // The poll saw register 2000 back at 0000: the recording has ended.
    virtual void UpdateSamplingTime(int unused) = 0;
    // The view's trace-transfer window is open.
    virtual bool TraceTransferOpen() const = 0;
    // The trace waits for the end of its recording: the status poll reads the recorder state
    // (register 2000), and its reply of 0000 ends the recording.
    virtual bool WaitsForRecording() const = 0;
    // Another sequence takes the drive: a trace that arms the recorder or waits for its recording
    // ends there, and its window shows it.
    virtual void StopWaitingForTrace() = 0;
};

} // namespace comm
