#include "comm/AlarmRequests.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"
#include "platform/TextHelpers.h"

namespace comm {

AlarmRequests::AlarmRequests(TerminalEngine& engine)
    : m_engine(engine)
{}

void AlarmRequests::Refresh()
{
    for (int reg = kFirstRegister; reg <= kCurrentRegister; ++reg) {
        m_engine.SetRequestTag(kAlarmTag);
        m_engine.SendDriveRequest(IntToHexText(reg), {}, DRIVE_READ);
    }
    m_engine.SetRequestTag(kIdleTag);
}

bool AlarmRequests::IsResettable(int code)
{
    return code == kMultiTurnLimitAlarm || code == kOptionBoardAlarm;
}

bool AlarmRequests::Reset(int code)
{
    switch (code) {
    case kMultiTurnLimitAlarm:
        Write(kFunctionRegister, kResetMultiTurnAlarmFunction);
        Write(kExecuteRegister, kArm);
        Write(kExecuteRegister, kExecute);
        return true;
    case kOptionBoardAlarm:
        Write(kFunctionRegister, kResetOptionBoardAlarmFunction);
        Write(kExecuteRegister, kExecute);
        return true;
    default:
        return false;
    }
}

void AlarmRequests::Clear()
{
    Write(kFunctionRegister, kClearTracebackFunction);
    Write(kExecuteRegister, kExecute);
}

void AlarmRequests::Write(const QString& address, const QString& data)
{
    m_engine.SetRequestTag(kAlarmTag);
    m_engine.SendDriveRequest(address, data, DRIVE_WRITE);
    m_engine.SetRequestTag(kIdleTag);
}

} // namespace comm
