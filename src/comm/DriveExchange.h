#pragma once

#include "comm/TerminalRequest.h"

#include <QString>

namespace comm {

// A reply together with the request it answers, as the engine hands it to the dispatcher.
struct DriveExchange
{
    TerminalRequest request;
    QString reply;
    // The reply failed: a library error, a bad checksum or a drive error (the dispatcher sets the last two).
    bool replyError = false;
    int errorCode = 0;      // the drive's error code, when the dispatcher found one
    QString errorText;      // its text as shown
    bool abandoned = false; // its owner dropped the request while it was on the line
};

// Why the session goes off-line.
enum class OffLineCause {
    User,               // Communication > Off - Line
    DeviceLost,         // the port's device went away
    NoAnswer,           // a request got no answer after its retries
    LibraryFailure,     // the communication library reported a failure
    DriveRefused,       // the identification refused the drive (its message is shown already)
    ConnectFailed,      // the port or the library connection did not open (its message is shown already)
    DriveReset,         // the drive restarts after a reset
    MechanicalAnalysis, // the analysis takes the serial line
};

} // namespace comm
