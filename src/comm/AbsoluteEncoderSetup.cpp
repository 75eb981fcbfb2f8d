#include "comm/AbsoluteEncoderSetup.h"

#include "comm/DriveExchange.h"
#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"

namespace comm {

namespace {

bool IsHexValue(const QString& value)
{
    bool ok = false;
    value.toUInt(&ok, 16);
    return ok && value.size() == 4;
}

} // namespace

AbsoluteEncoderSetup::AbsoluteEncoderSetup(DriveState& state, TerminalEngine& engine)
    : m_state(state)
    , m_engine(engine)
{}

void AbsoluteEncoderSetup::Start()
{
    m_state.m_nRequestTag = kEncoderTag;
    m_engine.SendDriveRequest(kSettingRegister, {}, DRIVE_READ, OwnerRef(this, nullptr));
}

void AbsoluteEncoderSetup::OnReply(const DriveExchange& exchange)
{
    const QString& reply = exchange.reply;
    const QString& request = exchange.request.text;
    const QString settingRead = QStringLiteral("0") + kSettingRegister;
    if (exchange.replyError) {
        // The chain stops here, the drive reset included; polling goes on.
        m_engine.DiscardQueued([](const TerminalRequest& queued) {
            return queued.tag == kEncoderTag || queued.tag == kDriveResetTag;
        });
        m_state.m_nRequestTag = 0;
        return;
    }
    const QString value = reply.mid(7, 4);
    if (reply.startsWith(u'W') && reply.mid(2, 5) == settingRead && IsHexValue(value))
        QueueChain(value);
    // The read answered, the chain is queued (or not): polling goes on.
    if (request.startsWith(u'W') && request.mid(2, 5) == settingRead)
        m_state.m_nRequestTag = 0;
    if (reply.startsWith(u'W') && reply.mid(2, 9) == kExecuteEcho)
        m_engine.HoldSending(kExecuteWaitMs);
}

void AbsoluteEncoderSetup::QueueChain(const QString& setting)
{
    QString value = setting;
    value[1] = u'0';
    const std::pair<QString, QString> writes[] = {
        {kSettingRegister, value},    {kFunctionRegister, kDriveResetFunction},
        {kExecuteRegister, kExecute}, {kFunctionRegister, kEncoderSetupFunction},
        {kExecuteRegister, kArm},     {kExecuteRegister, kExecute}};
    m_state.m_nRequestTag = kEncoderTag;
    for (const auto& [address, data] : writes)
        m_engine.SendDriveRequest(address, data, DRIVE_WRITE, OwnerRef(this, nullptr));
    // The last two reset the drive: their echo reconnects.
    m_state.m_nRequestTag = kDriveResetTag;
    m_engine.SendDriveRequest(kFunctionRegister, kDriveResetFunction, DRIVE_WRITE, OwnerRef(this, nullptr));
    m_engine.SendDriveRequest(kExecuteRegister, kExecute, DRIVE_WRITE, OwnerRef(this, nullptr));
    m_state.m_nRequestTag = 0;
}

} // namespace comm
