#include "comm/AbsoluteEncoderSetup.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"

namespace comm {

namespace {

constexpr int kReadMode = 0;
constexpr int kWriteMode = 1;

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
    m_engine.SendDriveRequest(kSettingRegister, {}, kReadMode);
}

void AbsoluteEncoderSetup::OnReply(QString& reply)
{
    const QString settingRead = QStringLiteral("0") + kSettingRegister;
    const QString value = reply.mid(7, 4);
    if (reply.startsWith(u'W') && reply.mid(2, 5) == settingRead && IsHexValue(value))
        QueueChain(value);
    // A refused read ends the set-up: polling goes on.
    const QString& request = m_engine.m_strRequest;
    if (request.startsWith(u'W') && request.mid(2, 5) == settingRead)
        m_state.m_nRequestTag = 0;
    if (reply.startsWith(u'W') && reply.mid(2, 9) == kExecuteEcho)
        m_engine.HoldSending(kExecuteWaitMs);
    reply.clear();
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
        m_engine.SendDriveRequest(address, data, kWriteMode);
    // The last two reset the drive: their echo reconnects.
    m_state.m_nRequestTag = kDriveResetTag;
    m_engine.SendDriveRequest(kFunctionRegister, kDriveResetFunction, kWriteMode);
    m_engine.SendDriveRequest(kExecuteRegister, kExecute, kWriteMode);
    m_state.m_nRequestTag = 0;
}

} // namespace comm
