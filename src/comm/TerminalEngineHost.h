#pragma once

#include "comm/DriveExchange.h"
#include "comm/RequestOwner.h"

#include <QString>

namespace comm {

// What the Terminal engine needs of the session that owns it, beyond the drive state.
class TerminalEngineHost
{
public:
    virtual ~TerminalEngineHost() = default;

    // The ID of the last History entry, which an "N" request without an ID of its own carries.
    virtual int LastRequestId() const = 0;

    // The port's device went away (detail: the port's error text).
    virtual void GoOffLine(OffLineCause cause, const QString& detail = {}) = 0;

    // The log file: whether one is open, and writing text to it as it stands.
    virtual bool IsLogOpen() const = 0;
    virtual void WriteLog(const QString& text) = 0;

    // The traffic shown in the Terminal window.
    virtual void AppendTerminalText(const QString& text) = 0;

    // A complete reply to the request in flight.
    virtual void DispatchReply(DriveExchange& exchange) = 0;
    // A line that answers no request in flight (late, or for another request): what it reports of the
    // drive's storing still counts.
    virtual void StrayLine(const QString& line) = 0;
    // A request ended without a reply to dispatch: given up after its retries (TimedOut), refused by the
    // library (DataError), or not queued (Dropped).
    virtual void RequestEnded(const TerminalRequest& request, RequestOutcome::Kind kind) = 0;
};

} // namespace comm
