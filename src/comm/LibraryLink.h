#pragma once

#include <QString>

namespace comm {

// The communication library's side of the Terminal engine (the CompoWay/F and gateway-PLC paths).
// While the link is open the engine hands it every request it sends, first sendings and re-sends
// alike, instead of writing to the serial port; the link answers through
// TerminalEngine::AcceptLibraryReply or TerminalEngine::DropRequestInFlight, or takes the program
// off-line. On this path the engine counts no time-outs of its own: the library does.
class LibraryLink
{
public:
    virtual ~LibraryLink() = default;

    virtual bool IsPLCOpen() const = 0;
    // Sends the request line (checksum and CR included) through the library.
    virtual void SendRequest(const QString& request) = 0;
    // The engine's 10 ms tick on the library path.
    virtual void OnEngineTick() = 0;
};

} // namespace comm
