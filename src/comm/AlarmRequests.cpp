#include "comm/AlarmRequests.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/TerminalEngine.h"
#include "platform/TextHelpers.h"

namespace comm {

AlarmRequests::AlarmRequests(TerminalEngine& engine)
    : m_engine(engine)
{}

void AlarmRequests::Refresh()
{
    int& tag = m_engine.State().m_nRequestTag;
    for (int reg = kFirstRegister; reg <= kCurrentRegister; ++reg) {
        tag = kAlarmTag;
        m_engine.SendDriveRequest(IntToHexText(reg), {}, DRIVE_READ);
    }
    tag = 0;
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
    int& tag = m_engine.State().m_nRequestTag;
    tag = kAlarmTag;
    m_engine.SendDriveRequest(address, data, DRIVE_WRITE);
    tag = 0;
}

} // namespace comm
