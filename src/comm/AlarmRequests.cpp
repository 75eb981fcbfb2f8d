/*
 * Carries the alarm window's reads and write chains to the engine. Reset and Clear give Start a
 * list of writes; WriteNext sends the first, and OnOutcome sends each further one when the
 * previous was accepted. m_written marks the chain as running and identifies the write being
 * waited for, while m_pending holds what is still to go.
 */
#include "comm/AlarmRequests.h"

#include "comm/DriveFunctions.h"
#include "comm/DriveMessage.h"
#include "comm/DriveState.h"
#include "comm/RequestTags.h"
#include "comm/TerminalEngine.h"
#include "platform/TextHelpers.h"

namespace comm {

namespace {

// Register and value of a write request line ("W", node, mode 1, register, value, ...); empty otherwise.
QString WrittenBy(const QString& request)
{
    // Three leading characters plus eight for register and value make the minimum of 11:
    // "W0120001234" gives "20001234".
    if (!request.startsWith(u'W') || request.size() < 11 || request[2] != u'1')
        return {};
    return request.mid(3, 8);
}

} // namespace

AlarmRequests::AlarmRequests(TerminalEngine& engine, const OwnerRef& owner)
    : m_engine(engine)
    , m_owner(owner)
{}

void AlarmRequests::Refresh()
{
    ReadAgain();
}

bool AlarmRequests::IsResettable(int code)
{
    return code == kMultiTurnLimitAlarm || code == kOptionBoardAlarm;
}

bool AlarmRequests::Reset(int code)
{
    switch (code) {
    case kMultiTurnLimitAlarm:
        return Start({{kFunctionRegister, kResetMultiTurnAlarmFunction},
                      {kExecuteRegister, kArm},
                      {kExecuteRegister, kExecute}});
    case kOptionBoardAlarm:
        return Start({{kFunctionRegister, kResetOptionBoardAlarmFunction}, {kExecuteRegister, kExecute}});
    default:
        return false;
    }
}

bool AlarmRequests::Clear()
{
    return Start({{kFunctionRegister, kClearTracebackFunction}, {kExecuteRegister, kExecute}});
}

bool AlarmRequests::Start(std::deque<Write> writes)
{
    if (IsRunning())
        return false;
    m_pending = std::move(writes);
    WriteNext();
    // False as well when the engine did not take the first write, since WriteNext then leaves
    // m_written empty.
    return IsRunning();
}

void AlarmRequests::WriteNext()
{
    // Needs a non-empty m_pending: Start gets at least two writes, and OnOutcome checks before
    // calling.
    const auto [address, data] = m_pending.front();
    m_pending.pop_front();
    if (m_engine.SendDriveRequest(kAlarmTag, address, data, DRIVE_WRITE, m_owner))
        m_written = address + data;
    else
        m_pending.clear();
}

AlarmRequests::ChainStep AlarmRequests::OnOutcome(const RequestOutcome& outcome)
{
    // The register reads share the tag, but WrittenBy gives an empty text for them, which cannot
    // equal m_written while a chain runs.
    if (!IsRunning() || outcome.tag != kAlarmTag || WrittenBy(outcome.request) != m_written)
        return ChainStep::NotOurs;
    // Emptied first, so that the chain no longer counts as running unless WriteNext sends another
    // write.
    m_written.clear();
    switch (outcome.kind) {
    case RequestOutcome::Reply:
        if (!m_pending.empty()) {
            WriteNext();
            return ChainStep::Next;
        }
        ReadAgain();
        return ChainStep::Accepted;
    case RequestOutcome::ErrorReply:
    case RequestOutcome::DataError:
        // The rest of the chain would carry out what the drive did not take: it is not sent.
        m_pending.clear();
        ReadAgain();
        return ChainStep::Refused;
    case RequestOutcome::TimedOut:
    case RequestOutcome::Dropped:
    case RequestOutcome::OffLine:
        break;
    }
    m_pending.clear();
    return ChainStep::Ended;
}

void AlarmRequests::ReadAgain()
{
    // Both ends are included, which makes eleven reads. They go without m_owner, unlike the
    // writes.
    for (int reg = kFirstRegister; reg <= kCurrentRegister; ++reg)
        m_engine.SendDriveRequest(kAlarmTag, IntToHexText(reg), {}, DRIVE_READ);
}

} // namespace comm
