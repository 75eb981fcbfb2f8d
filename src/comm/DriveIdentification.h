#pragma once

#include "comm/RequestTags.h"

#include <QString>

namespace comm {

struct DriveExchange;
struct DriveState;
class IdentificationHost;
class TerminalEngine;

// Going on-line up to the on-line flag: the six start-up requests, and the replies to them that the idle
// branch of the dispatcher hands over (protocol settings, control mode, model, version, build,
// capabilities). The drive state keeps what they tell; a drive that is not supported or whose build does
// not match is refused with a message and the connection is closed.
class DriveIdentification
{
public:
    DriveIdentification(DriveState& state, TerminalEngine& engine, IdentificationHost& host);

    // Queues, in this order, a read of 02C6h, commands 106 (model), 63 (version) and 120 (build), a read
    // of Pn000 and command 72 with tail "3B" (capabilities), and forgets what an earlier connection told.
    void QueueStartupRequests();

    // An idle-tag reply (the reply is emptied). False when it was the protocol settings' reply, after
    // which nothing else is done with it. A drive error in answer to the version or build request
    // refuses the drive as a wrong version or build would.
    bool OnStartupReply(DriveExchange& exchange);
    // Not yet on-line, but both the version and the build have been accepted.
    bool ReadyToGoOnLine() const;
    // The on-line flag follows the connection's open state.
    void CompleteOnLine();

    // Step 0 queues the model request with the identification tag (7); any other step decodes the reply:
    // false when it carried no model (the model kept is not this reply's).
    bool IdentifyDrive(int step, const QString& reply = {});
    void CheckDriveSupported(const QString& data, bool replyError);
    void DecodeDriveCapabilities(const QString& hexWord);
    void CheckDriveVersion(const QString& data, bool replyError);

    static constexpr int kIdentificationTag = comm::kIdentificationTag;

private:
    // A start-up command (request outstanding, idle tag).
    void queueStartupCommand(int command, const QString& tail = {});
    void refuse(const QString& message);

    DriveState& m_state;
    TerminalEngine& m_engine;
    IdentificationHost& m_host;
};

} // namespace comm
