#pragma once

#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QString>

namespace comm {

struct DriveExchange;
struct DriveState;
class TerminalEngine;

// The absolute-encoder set-up chain (request tag 15): the read of register 0002 answered, the encoder
// digit is cleared and the function writes follow; the last two go with the drive-reset tag, so that
// the echo of the last one resets the drive and reconnects. After each execute the drive gets its time
// before the next request leaves. The set-up owns its requests, so that a connection that ends
// meanwhile counts it among what it ended.
class AbsoluteEncoderSetup : public RequestOwner
{
public:
    static constexpr int kEncoderTag = comm::kEncoderTag;
    static constexpr int kDriveResetTag = comm::kDriveResetTag;
    static constexpr int kExecuteWaitMs = 3000;
    static inline const QString kSettingRegister = QStringLiteral("0002");

    AbsoluteEncoderSetup(DriveState& state, TerminalEngine& engine);

    // Asks for register 0002 under the encoder tag; its reply starts the chain.
    void Start();
    // A reply under the encoder tag. A refused step ends the set-up: the rest of the chain is not sent.
    void OnReply(const DriveExchange& exchange);
    // The replies come through OnReply; the set-up has nothing to end of its own.
    void OnRequestOutcome(const RequestOutcome&) override {}

private:
    void QueueChain(const QString& setting);

    DriveState& m_state;
    TerminalEngine& m_engine;
};

} // namespace comm
