#pragma once

#include "trace/TraceDriveLink.h"

namespace comm {
struct DriveState;
class TerminalEngine;
} // namespace comm

namespace trace {

// The trace's drive link over the Terminal engine and the main frame's drive state.
class EngineTraceLink : public TraceDriveLink
{
public:
    EngineTraceLink(comm::TerminalEngine& engine, comm::DriveState& state);

    void QueueRegisterRequest(const QString& address, const QString& data, Access access, int tag) override;
    void QueueCommandRequest(int command, const QString& tail, int workMode, int tag) override;
    QString TakeReply() override;
    void SetRequestTag(int tag) override;
    bool IsTraceRunning() const override;
    void SetTraceRunning(bool running) override;

private:
    comm::TerminalEngine& m_engine;
    comm::DriveState& m_state;
};

} // namespace trace
