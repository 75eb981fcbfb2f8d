#pragma once

#include "comm/RequestOwner.h"
#include "comm/RequestTags.h"

#include <QString>

namespace comm {

struct DriveExchange;
class TerminalEngine;

// The absolute-encoder set-up chain (request tag 15): the read of register 0002 answered, the encoder
// digit is cleared and the function writes follow; the last two go with the drive-reset tag, so that
// the echo of the last one resets the drive and reconnects. After each execute the drive gets its time
// before the next request leaves. The set-up owns its requests, so that a connection that ends
// meanwhile counts it among what it ended.
//
// A set-up that ends before its last write is confirmed tells the user what the drive has done: the
// parameter written, the drive reset, the encoder set up, and a step it may have carried out unconfirmed.
class AbsoluteEncoderSetup : public RequestOwner
{
public:
    static constexpr int kEncoderTag = comm::kEncoderTag;
    static constexpr int kDriveResetTag = comm::kDriveResetTag;
    static constexpr int kExecuteWaitMs = 3000;
    static inline const QString kSettingRegister = QStringLiteral("0002");
    // The writes of the chain, in order.
    static constexpr int kChainWrites = 8;

    static inline const QString kNotCompletedText =
        QStringLiteral("The absolute encoder setup was not completed.");
    static inline const QString kNothingChangedText = QStringLiteral("Nothing was changed in the drive.");
    static inline const QString kSettingWrittenText =
        QStringLiteral("Parameter Pn002 was written; the drive was not reset and the absolute encoder was "
                       "not set up.");
    static inline const QString kDriveResetText = QStringLiteral(
        "Parameter Pn002 was written and the drive was reset; the absolute encoder was not set up.");
    static inline const QString kEncoderSetText =
        QStringLiteral("The absolute encoder was set up; the drive was not reset after it.");
    static inline const QString kSettingUnknownText =
        QStringLiteral("Whether parameter Pn002 was written is not known.");
    static inline const QString kResetUnknownText =
        QStringLiteral("Whether the drive was reset is not known.");
    static inline const QString kEncoderUnknownText =
        QStringLiteral("Whether the absolute encoder was set up is not known.");

    explicit AbsoluteEncoderSetup(TerminalEngine& engine);

    // Asks for register 0002 under the encoder tag; its reply starts the chain.
    void Start();
    // A reply under the encoder tag, as the dispatcher takes it. A refused step ends the set-up: the rest
    // of the chain is not sent.
    void OnReply(const DriveExchange& exchange);
    // Counts the writes the drive confirmed; a refused or lost step ends the set-up and tells the user.
    void OnRequestOutcome(const RequestOutcome& outcome) override;
    // What the connection's end message adds of a set-up it ended (once); empty when none was ended.
    QString TakeEndedText();
    bool IsRunning() const { return m_bRunning; }

private:
    void QueueChain(const QString& setting);
    void discardChain();
    // The set-up ends before its last write: request is the one whose outcome is not known (empty when
    // every request sent had its answer).
    void end(const QString& unconfirmed, bool connectionEnded);
    QString stateText(const QString& unconfirmed) const;

    TerminalEngine& m_engine;
    bool m_bRunning = false;
    bool m_bChainQueued = false;
    int m_nConfirmed = 0; // writes of the chain the drive echoed
    QString m_strEndedText;
};

} // namespace comm
