#pragma once

#include <QString>

namespace comm {
struct DriveState;
class OwnerRef;
class RequestOwner;
class TerminalEngine;
} // namespace comm
namespace fw {
class ChildFrame;
class View;
} // namespace fw
namespace platform {
class Database;
}

namespace trace {

// What the trace windows need of the main frame.
class TraceHost
{
public:
    virtual ~TraceHost() = default;

    // The chart frame and the charts view register themselves when they are created; the view
    // receives the trace replies of the dispatcher from then on.
    virtual void SetChartFrame(fw::ChildFrame* frame) = 0;
    virtual void SetChartView(fw::View* view) = 0;

    // The drive link the trace's requests go through and the connection state beside it.
    virtual comm::TerminalEngine& TraceEngine() = 0;
    virtual const comm::DriveState& TraceDriveState() const = 0;
    // A running trace (armed, recording, read back or uploaded) is a sequence of the drive session:
    // going off-line ends it.
    virtual void BeginTraceSequence(const comm::OwnerRef& trace) = 0;
    virtual void EndTraceSequence(const comm::RequestOwner* trace) = 0;
    // The parameter database (the I/O selection table); nullptr when none is open.
    virtual platform::Database* TraceDatabase() const = 0;
    // The Debug setting: the charts view shows its drive-value columns.
    virtual bool IsDebugSetting() const = 0;
    // The open project's file; empty while the project has none. No chart file, table or picture
    // is saved over it.
    virtual QString ProjectFile() const = 0;
};

// The main frame as the trace windows see it; nullptr without one.
TraceHost* FindTraceHost();

} // namespace trace
