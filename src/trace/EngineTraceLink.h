#pragma once

#include "comm/RequestOwner.h"
#include "trace/TraceDriveLink.h"

#include <QObject>
#include <QPointer>

namespace comm {
class TerminalEngine;
} // namespace comm

namespace trace {

class TraceHost;

// The trace's drive link over the main frame's Terminal engine and drive state. It owns the trace's
// requests: each reply the dispatcher hands on is kept for TakeReply and its completion message goes to
// the view. While the trace runs it is one of the session's running sequences (the session forgets it
// when it is destroyed); going off-line is passed on as offLine().
class EngineTraceLink : public QObject, public TraceDriveLink, public comm::RequestOwner
{
    Q_OBJECT
public:
    // view: the receiver of the completion messages (fw::WM_APP + 1 .. + 3).
    EngineTraceLink(TraceHost& host, QObject* view);

    void OnRequestOutcome(const comm::RequestOutcome& outcome) override;

    void QueueRegisterRequest(const QString& address, const QString& data, Access access, int tag) override;
    void QueueCommandRequest(int command, const QString& tail, int workMode, int tag) override;
    QString TakeReply() override;
    bool ReplyRefused() const override { return m_bRefused; }
    void SetSequenceRunning(bool running) override;
    void HoldFunctionRegisters(bool hold) override;

signals:
    // The connection has ended (the session gives the message).
    void offLine();
    // Another sequence has written the drive's function registers while the trace held them.
    void functionRegistersTaken();

private:
    TraceHost& m_host;
    comm::TerminalEngine& m_engine;
    QPointer<QObject> m_view;
    QString m_strReply;      // the reply handed on with the last outcome, until taken
    bool m_bRefused = false; // the last outcome was the drive's error reply
    bool m_bRunning = false;
};

} // namespace trace
