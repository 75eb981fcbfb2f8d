#include "trace/EngineTraceLink.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "fw/Messages.h"

#include <utility>

namespace trace {

EngineTraceLink::EngineTraceLink(comm::TerminalEngine& engine, comm::DriveState& state, QObject* view)
    : m_engine(engine)
    , m_state(state)
    , m_view(view)
{}

void EngineTraceLink::OnRequestOutcome(const comm::RequestOutcome& outcome)
{
    if (outcome.kind != comm::RequestOutcome::Reply && outcome.kind != comm::RequestOutcome::ErrorReply)
        return;
    m_strReply = outcome.reply;
    if (outcome.completion != 0)
        fw::SendMessage(m_view, outcome.completion);
}

void EngineTraceLink::QueueRegisterRequest(const QString& address, const QString& data, Access access,
                                           int tag)
{
    m_state.m_nRequestTag = tag;
    m_engine.SendDriveRequest(address, access == Read ? QString() : data, int(access), comm::OwnerRef(this));
}

void EngineTraceLink::QueueCommandRequest(int command, const QString& tail, int workMode, int tag)
{
    m_state.m_nRequestTag = tag;
    m_state.m_nWorkMode = workMode;
    m_engine.SendCommandRequest(command, tail, 0, false, comm::kNoData, comm::OwnerRef(this));
}

QString EngineTraceLink::TakeReply()
{
    return std::exchange(m_strReply, QString());
}

void EngineTraceLink::SetRequestTag(int tag)
{
    m_state.m_nRequestTag = tag;
}

bool EngineTraceLink::IsTraceRunning() const
{
    return m_state.m_bTraceArmed || m_state.m_bTraceRunning;
}

void EngineTraceLink::SetTraceRunning(bool running)
{
    // The poll reads the recorder state while the trace is armed; the dispatcher acts on its end
    // while the trace runs.
    m_state.m_bTraceArmed = running;
    if (!running)
        m_state.m_bTraceRunning = false;
}

} // namespace trace
