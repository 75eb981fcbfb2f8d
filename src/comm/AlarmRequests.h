#pragma once

#include "comm/RequestOwner.h"

#include <QString>

#include <deque>
#include <utility>

namespace comm {

class TerminalEngine;

// The drive traffic of the alarms window (request tag 14): the eleven alarm registers read, the reset of
// the two resettable alarms and the clearing of the traceback. Every request goes with the alarm tag.
//
// A reset or clear is a chain of writes (function code, then execute): each write leaves only once the
// drive has accepted the one before, so that a refused function code is never executed. Whether the
// chain ends accepted or refused, the alarm registers are read again.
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

    // How the outcome of a request left the running chain.
    enum class ChainStep {
        NotOurs,  // not the answer to the chain's write
        Next,     // accepted; the next write is queued
        Accepted, // the last write was accepted; the registers are read again
        Refused,  // the drive refused a write: nothing more is written; the registers are read again
        Ended,    // the connection ended under the chain: nothing more is sent
    };

    // owner: hears how each write of a chain ended and hands it to OnOutcome.
    AlarmRequests(TerminalEngine& engine, const OwnerRef& owner);

    // Reads 8500h..850Ah in ascending order; the request tag is 0 afterwards.
    void Refresh();
    static bool IsResettable(int code);
    // Starts the writes that reset the alarm; false (nothing sent) for an alarm that cannot be reset here
    // or while another chain runs.
    bool Reset(int code);
    // Starts the writes that clear the traceback; false while another chain runs.
    bool Clear();
    bool IsRunning() const { return !m_written.isEmpty(); }
    ChainStep OnOutcome(const RequestOutcome& outcome);

private:
    using Write = std::pair<QString, QString>; // register, value
    bool Start(std::deque<Write> writes);
    void WriteNext();
    void ReadAgain();

    TerminalEngine& m_engine;
    OwnerRef m_owner;
    std::deque<Write> m_pending;
    QString m_written; // register and value of the write on its way, empty while no chain runs
};

} // namespace comm
