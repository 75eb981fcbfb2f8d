#pragma once

#include <QString>

namespace comm {

// What the Terminal engine needs of the main frame that owns it, beyond the drive state.
class TerminalEngineHost
{
public:
    virtual ~TerminalEngineHost() = default;

    // The History window's current entry index; its low byte is the ID of "N" requests.
    virtual int HistoryEntryIndex() const = 0;

    // The third time-out of a request, or the port's device went away.
    virtual void GoOffLine() = 0;

    // The log file: whether one is open, and writing text to it as it stands.
    virtual bool IsLogOpen() const = 0;
    virtual void WriteLog(const QString& text) = 0;

    // The traffic shown in the Terminal window.
    virtual void AppendTerminalText(const QString& text) = 0;

    // A complete reply to the request in flight: the engine's m_strReply, m_strRequest and
    // RequestTagInFlight() describe it.
    virtual void DispatchReply() = 0;
};

} // namespace comm
