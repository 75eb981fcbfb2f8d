#pragma once

#include <QString>

namespace comm {

class TerminalEngine;

// The drive traffic of the alarms window (request tag 14): the eleven alarm registers read, the reset of
// the two resettable alarms and the clearing of the traceback. Every request goes with the alarm tag;
// the tag is 0 again once they are queued.
class AlarmRequests
{
public:
    static constexpr int kAlarmTag = 14;
    static constexpr int kFirstRegister = 0x8500; // traceback entry 1
    static constexpr int kCurrentRegister = 0x850A;
    static constexpr int kMultiTurnLimitAlarm = 204; // CCh: resetting it clears the multi-turn data
    static constexpr int kOptionBoardAlarm = 231;    // E7h
    // How long the drive takes to carry out an alarm function before the next request.
    static constexpr int kExecuteWaitMs = 2000;

    explicit AlarmRequests(TerminalEngine& engine);

    // Reads 8500h..850Ah in ascending order.
    void Refresh();
    static bool IsResettable(int code);
    // The writes that reset the alarm; false (nothing sent) for an alarm that cannot be reset here.
    bool Reset(int code);
    // The writes that clear the traceback.
    void Clear();

private:
    void Write(const QString& address, const QString& data);

    TerminalEngine& m_engine;
};

} // namespace comm
