#pragma once

#include <QString>

namespace trace {

// What the trace acquisition needs of the drive connection (the Terminal engine and the main
// frame's request state).
class TraceDriveLink
{
public:
    enum Access : int { Read = 0, Write = 1, BlockRead = 2 };

    virtual ~TraceDriveLink() = default;

    // Queues a "W" request of the tag (four-digit register address; four-digit data, the word count for a
    // block read, ignored for a read).
    virtual void QueueRegisterRequest(const QString& address, const QString& data, Access access,
                                      int tag) = 0;
    // Queues an "N" request of the tag in the work mode, without the data flag.
    virtual void QueueCommandRequest(int command, const QString& tail, int workMode, int tag) = 0;
    // The reply to the request in flight; empties the engine's reply buffer.
    virtual QString TakeReply() = 0;
    // Whether the drive answered that request with an error.
    virtual bool ReplyRefused() const = 0;
    // The trace arms, records, is read back or uploaded: going off-line must end it.
    virtual void SetSequenceRunning(bool running) = 0;
    // The trace arms the recorder or waits for its recording: the drive's function registers are its own
    // until another sequence writes them.
    virtual void HoldFunctionRegisters(bool hold) = 0;
};

} // namespace trace
