/*
 * Drives the absolute-encoder set-up as a conversation with the terminal engine. Start sends one
 * read; OnReply checks its text and lets QueueChain put all eight writes in the engine's queue at
 * once, while OnRequestOutcome counts the writes confirmed. For the read, OnReply has to run
 * before OnRequestOutcome: a read answered while m_bChainQueued is still false counts as having
 * given no value and ends the set-up. A set-up that stops early goes through end, which builds its
 * text from m_nConfirmed and either shows it or keeps it for TakeEndedText.
 */
#include "comm/AbsoluteEncoderSetup.h"

#include "comm/DriveExchange.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/TerminalEngine.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QStringList>

#include <utility>

namespace comm {

namespace {

// The writes of the chain (by their place in it) that change the drive.
constexpr int kSettingWrite = 0;
// Places count from 0, so while write n waits for its answer m_nConfirmed is also n; stateText
// relies on this.
constexpr int kResetExecute = 2;
constexpr int kEncoderExecute = 5;
constexpr int kFinalResetExecute = 7;

// Both tests are needed: toUInt also takes shorter texts, and QueueChain replaces the second digit
// in place.
bool IsHexValue(const QString& value)
{
    bool ok = false;
    value.toUInt(&ok, 16);
    return ok && value.size() == 4;
}

// The mode digit stands at position 2, after "W" and the node. An empty or short text gives false,
// which lets stateText take an empty request as "nothing uncertain".
bool IsWrite(const QString& request)
{
    return request.startsWith(u'W') && request.mid(2, 1) == u"1";
}

} // namespace

AbsoluteEncoderSetup::AbsoluteEncoderSetup(TerminalEngine& engine)
    : m_engine(engine)
{}

void AbsoluteEncoderSetup::Start()
{
    // Set before the request goes out, because OnRequestOutcome ignores whatever comes while
    // nothing runs. The resets below keep the count and text of an earlier set-up out of this one.
    m_bRunning = true;
    m_bChainQueued = false;
    m_nConfirmed = 0;
    m_strEndedText.clear();
    m_engine.SendDriveRequest(kEncoderTag, kSettingRegister, {}, DRIVE_READ, OwnerRef(this, nullptr));
}

void AbsoluteEncoderSetup::OnReply(const DriveExchange& exchange)
{
    const QString& reply = exchange.reply;
    const QString settingRead = QStringLiteral("0") + kSettingRegister;
    if (exchange.replyError) {
        // The chain stops here, the drive reset included; polling goes on.
        discardChain();
        return;
    }
    // "W", node, mode and four register digits fill positions 0 to 6, so the value starts at 7. A
    // reply cut short gives fewer than four digits and queues nothing.
    const QString value = reply.mid(7, 4);
    if (reply.startsWith(u'W') && reply.mid(2, 5) == settingRead && IsHexValue(value))
        QueueChain(value);
    // Nine characters from position 2 cover the mode digit, the register and the value, so the
    // node plays no part in the match.
    if (reply.startsWith(u'W') && reply.mid(2, 9) == kExecuteEcho)
        m_engine.HoldSending(kExecuteWaitMs);
}

void AbsoluteEncoderSetup::QueueChain(const QString& setting)
{
    QString value = setting;
    // Only the second digit changes, the others go back as read: "1234" is written as "1034".
    value[1] = u'0';
    const std::pair<QString, QString> writes[] = {
        {kSettingRegister, value},    {kFunctionRegister, kDriveResetFunction},
        {kExecuteRegister, kExecute}, {kFunctionRegister, kEncoderSetupFunction},
        {kExecuteRegister, kArm},     {kExecuteRegister, kExecute}};
    for (const auto& [address, data] : writes)
        m_engine.SendDriveRequest(kEncoderTag, address, data, DRIVE_WRITE, OwnerRef(this, nullptr));
    // The last two reset the drive: their echo reconnects.
    m_engine.SendDriveRequest(kDriveResetTag, kFunctionRegister, kDriveResetFunction, DRIVE_WRITE,
                              OwnerRef(this, nullptr));
    m_engine.SendDriveRequest(kDriveResetTag, kExecuteRegister, kExecute, DRIVE_WRITE,
                              OwnerRef(this, nullptr));
    m_bChainQueued = true;
}

// Matches by owner and not by tag, so the last two writes, which carry the drive-reset tag, go as
// well.
void AbsoluteEncoderSetup::discardChain()
{
    m_engine.DiscardQueued([this](const TerminalRequest& queued) { return queued.owner.Is(this); });
}

void AbsoluteEncoderSetup::OnRequestOutcome(const RequestOutcome& outcome)
{
    if (!m_bRunning)
        return;
    switch (outcome.kind) {
    case RequestOutcome::Reply:
        // The count goes up only for writes, as && stops before the increment for the read. The
        // eighth confirmation ends the set-up without a message.
        if (IsWrite(outcome.request) && ++m_nConfirmed == kChainWrites)
            m_bRunning = false; // the drive resets and the session reconnects
        else if (!IsWrite(outcome.request) && !m_bChainQueued)
            end({}, false); // the setting read gave no value: nothing was written
        return;
    case RequestOutcome::ErrorReply:
        discardChain();
        end({}, false); // the drive's error is shown: the refused step was not done
        return;
    case RequestOutcome::DataError:
    case RequestOutcome::Dropped:
        // The drive may have carried out this step although no usable answer came, so its request
        // is passed on as unconfirmed.
        discardChain();
        end(outcome.request, false);
        return;
    case RequestOutcome::TimedOut:
        end(outcome.request, true);
        return;
    case RequestOutcome::OffLine: {
        // The engine has stopped; what was on the line when it stopped may have been carried out.
        const TerminalRequest& onLine = m_engine.InFlight();
        // The request on the line may belong to someone else; only one of this set-up's own can
        // leave a step uncertain.
        const bool mine = !m_engine.LineIdle() && onLine.owner.Is(this);
        end(mine ? onLine.text : QString(), true);
        return;
    }
    }
}

void AbsoluteEncoderSetup::end(const QString& unconfirmed, bool connectionEnded)
{
    // Cleared before the message box, so that outcomes arriving while it is open do not end the
    // set-up a second time.
    m_bRunning = false;
    const QString text = fw::TranslateText(kNotCompletedText) + QStringLiteral("\n") + stateText(unconfirmed);
    if (connectionEnded) {
        m_strEndedText = text; // the session's message about the connection says it
        return;
    }
    fw::interaction().messageBox(text, {}, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

QString AbsoluteEncoderSetup::stateText(const QString& unconfirmed) const
{
    QString unknown;
    if (IsWrite(unconfirmed)) {
        // Function and arm writes fall to the default: losing their answer leaves no change to the
        // drive in doubt.
        switch (m_nConfirmed) {
        case kSettingWrite:
            unknown = kSettingUnknownText;
            break;
        case kResetExecute:
        case kFinalResetExecute:
            unknown = kResetUnknownText;
            break;
        case kEncoderExecute:
            unknown = kEncoderUnknownText;
            break;
        default:
            break;
        }
    }
    QString done;
    // Strictly greater, since write n is confirmed only once the count is n + 1. The latest step
    // is tested first: with three confirmed, 3 > kResetExecute gives the text for parameter
    // written and drive reset.
    if (m_nConfirmed > kEncoderExecute)
        done = kEncoderSetText;
    else if (m_nConfirmed > kResetExecute)
        done = kDriveResetText;
    else if (m_nConfirmed > kSettingWrite)
        done = kSettingWrittenText;
    else if (unknown.isEmpty())
        done = kNothingChangedText;
    QStringList lines;
    for (const QString& line : {done, unknown})
        if (!line.isEmpty())
            lines << fw::TranslateText(line);
    return lines.join(u'\n');
}

QString AbsoluteEncoderSetup::TakeEndedText()
{
    return std::exchange(m_strEndedText, QString());
}

} // namespace comm
