#pragma once

#include <QString>

namespace comm {

// What the reply dispatcher calls on the charts view for the trace's requests (tag 6) and for the
// end of a recording seen by the idle poll.
class TraceReplyHandler
{
public:
    virtual ~TraceReplyHandler() = default;

    // The echo of 2000 := 2000: empty the reply and queue 2001 := 0001, which starts the armed trace.
    virtual void StartTraceOnDrive() = 0;
    // The echo of 2001 := 0001: the recording runs, and polling resumes.
    virtual void OnStartEcho() = 0;
    // A reply of the status poll: the trace takes the end of the recording it waits for from it (the
    // recorder state, register 2000, read 0000); true when it did.
    virtual bool OnPollReply(const QString& reply) = 0;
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
