#pragma once

#include <QString>

namespace comm {

struct DriveState;
class TerminalEngine;

// The absolute-encoder set-up chain (request tag 15): the read of register 0002 answered, the encoder
// digit is cleared and the function writes follow; the last two go with the drive-reset tag, so that
// the echo of the last one resets the drive and reconnects.
class AbsoluteEncoderSetup
{
public:
    static constexpr int kEncoderTag = 15;
    static constexpr int kDriveResetTag = 12;

    AbsoluteEncoderSetup(DriveState& state, TerminalEngine& engine);

    // A reply under the encoder tag; the reply is emptied.
    void OnReply(QString& reply);

private:
    DriveState& m_state;
    TerminalEngine& m_engine;
};

} // namespace comm
