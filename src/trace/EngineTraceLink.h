#pragma once

#include "comm/RequestOwner.h"
#include "trace/TraceDriveLink.h"

#include <QObject>
#include <QPointer>

namespace comm {
struct DriveState;
class TerminalEngine;
} // namespace comm

namespace trace {

// The trace's drive link over the Terminal engine and the session's drive state. It owns the trace's
// requests: each reply the dispatcher hands on is kept for TakeReply and its completion message goes to
// the view.
class EngineTraceLink : public QObject, public TraceDriveLink, public comm::RequestOwner
{
    Q_OBJECT
public:
    // view: the receiver of the completion messages (fw::WM_APP + 1 .. + 3).
    EngineTraceLink(comm::TerminalEngine& engine, comm::DriveState& state, QObject* view);

    void OnRequestOutcome(const comm::RequestOutcome& outcome) override;

    void QueueRegisterRequest(const QString& address, const QString& data, Access access, int tag) override;
    void QueueCommandRequest(int command, const QString& tail, int workMode, int tag) override;
    QString TakeReply() override;
    void SetRequestTag(int tag) override;
    bool IsTraceRunning() const override;
    void SetTraceRunning(bool running) override;

private:
    comm::TerminalEngine& m_engine;
    comm::DriveState& m_state;
    QPointer<QObject> m_view;
    QString m_strReply; // the reply handed on with the last outcome, until taken
};

} // namespace trace
