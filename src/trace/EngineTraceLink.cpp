/*
 * Hands the trace's register and command requests to the Terminal engine with this object as their
 * owner, and turns each reply outcome into a stored reply plus a completion message to the view.
 * The reply and its refused flag are stored before the message goes out, so its handler can read
 * both. The same object is the key under which the host tracks the running sequence and the engine
 * tracks the hold on the function registers.
 */
#include "trace/EngineTraceLink.h"

#include "comm/DriveFunctions.h"
#include "comm/TerminalEngine.h"
#include "fw/Messages.h"
#include "trace/TraceHost.h"

#include <utility>

namespace trace {

EngineTraceLink::EngineTraceLink(TraceHost& host, QObject* view)
    : m_host(host)
    , m_engine(host.TraceEngine())
    , m_view(view)
{}

void EngineTraceLink::OnRequestOutcome(const comm::RequestOutcome& outcome)
{
    if (outcome.kind == comm::RequestOutcome::OffLine) {
        // Cleared directly, so a later SetSequenceRunning(false) finds no change and
        // EndTraceSequence is not called.
        m_bRunning = false; // the session has forgotten its sequences
        emit offLine();
        return;
    }
    if (outcome.kind != comm::RequestOutcome::Reply && outcome.kind != comm::RequestOutcome::ErrorReply)
        return;
    m_strReply = outcome.reply;
    m_bRefused = outcome.kind == comm::RequestOutcome::ErrorReply;
    if (outcome.completion != 0)
        fw::SendMessage(m_view, outcome.completion);
}

void EngineTraceLink::QueueRegisterRequest(const QString& address, const QString& data, Access access,
                                           int tag)
{
    m_engine.SendDriveRequest(tag, address, access == Read ? QString() : data, int(access),
                              comm::OwnerRef(this));
}

void EngineTraceLink::QueueCommandRequest(int command, const QString& tail, int workMode, int tag)
{
    m_engine.SendCommandRequest(tag, comm::CommandRequest::Of(workMode, command, tail), comm::OwnerRef(this));
}

QString EngineTraceLink::TakeReply()
{
    // Taking empties the store: a second call before the next reply returns an empty string.
    return std::exchange(m_strReply, QString());
}

void EngineTraceLink::SetSequenceRunning(bool running)
{
    if (m_bRunning == running)
        return;
    m_bRunning = running;
    if (running)
        m_host.BeginTraceSequence(comm::OwnerRef(this));
    else
        m_host.EndTraceSequence(this);
}

void EngineTraceLink::HoldFunctionRegisters(bool hold)
{
    comm::FunctionRegisters& registers = m_engine.FunctionRegisterOwner();
    if (!hold) {
        registers.Release(this);
        return;
    }
    // A repeated hold is ignored, so callers may ask on every state change.
    if (registers.IsHeldBy(this))
        return;
    registers.Hold(comm::OwnerRef(this), [this] { emit functionRegistersTaken(); });
}

} // namespace trace
