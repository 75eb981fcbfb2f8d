/*
 * Keeps the simulated drive's registers, lock, flags and alarms, and applies the rules for
 * changing them. Writes from the line pass the checks of write(), while the drive's own changes go
 * through setValue() or straight into the map. Alarms live in ordinary registers, so the alarm
 * methods and register reads share the same values.
 */
#include "DriveState.h"

namespace drivesim {

namespace {

RegisterCell builtIn(uint16_t value, int minimum, int maximum, bool readOnly = false)
{
    RegisterCell cell;
    cell.value = value;
    cell.minimum = minimum;
    cell.maximum = maximum;
    cell.readOnly = readOnly;
    return cell;
}

constexpr uint16_t kAlarmMultiTurnLimit = 204;

} // namespace

DriveState::DriveState()
{
    // These cells are not entered in m_defaults, so resetToDefaults() leaves them alone unless
    // they are seeded as well.
    m_registers[kControlModeRegister] = builtIn(0x00D0, 0, 0xFFFF);
    m_registers[kProtocolRegister] = builtIn(1, 0, 1);
    m_registers[kFunctionRegister] = builtIn(0, 0, 0xFFFF);
    m_registers[kExecuteRegister] = builtIn(0, 0, 0xFFFF);
    m_registers[kLockRegister] = builtIn(0, 0, 0xFFFF);
    // Read-only towards the line; the alarm methods change these cells directly.
    for (uint16_t a = kAlarmFirst; a <= kAlarmCurrent; ++a)
        m_registers[a] = builtIn(0, 0, 0xFFFF, true);
}

void DriveState::seed(uint16_t address, const RegisterCell& cell)
{
    m_registers[address] = cell;
    m_defaults[address] = cell.value;
}

std::optional<uint16_t> DriveState::read(uint16_t address) const
{
    const auto it = m_registers.find(address);
    if (it == m_registers.end())
        return std::nullopt;
    return it->second.value;
}

bool DriveState::inLimits(const RegisterCell& cell, uint16_t value) const
{
    // A negative minimum marks a signed register: 0xFFFF is then compared as -1, otherwise as
    // 65535.
    const int number = cell.minimum < 0 ? static_cast<int16_t>(value) : static_cast<int>(value);
    return number >= cell.minimum && number <= cell.maximum;
}

WriteResult DriveState::write(uint16_t address, uint16_t value)
{
    const auto it = m_registers.find(address);
    if (it == m_registers.end())
        return WriteResult::Unknown;
    RegisterCell& cell = it->second;
    if (cell.readOnly)
        return WriteResult::ReadOnly;
    if (cell.needPassword && !m_unlocked)
        return WriteResult::Locked;
    // The lock register takes just its two key values, whatever limits its cell has.
    if (address == kLockRegister) {
        if (value != kUnlockValue && value != kLockValue)
            return WriteResult::OutOfRange;
        m_unlocked = value == kUnlockValue;
    } else if (!inLimits(cell, value)) {
        return WriteResult::OutOfRange;
    }
    // Compared before the value is stored: writing the same value again does not ask for a reset.
    const bool changed = cell.value != value;
    cell.value = value;
    if (changed && cell.needRestart)
        m_flags |= kStatusNeedReset;
    return WriteResult::Done;
}

void DriveState::setValue(uint16_t address, uint16_t value)
{
    const auto it = m_registers.find(address);
    if (it != m_registers.end())
        it->second.value = value;
}

void DriveState::resetToDefaults()
{
    // Only the value goes back; limits stay, the lock is not consulted and no reset flag is set.
    for (const auto& [address, value] : m_defaults)
        m_registers[address].value = value;
}

uint16_t DriveState::statusWord() const
{
    // Ready is masked in the copy alone, so it shows again once the emergency flag goes.
    uint16_t word = m_flags;
    if (word & kStatusEmergency)
        word &= static_cast<uint16_t>(~kStatusReady);
    if (currentAlarm() != 0)
        word |= kStatusAlarm;
    return word;
}

void DriveState::setStatusWord(uint16_t word)
{
    m_flags = word;
}

void DriveState::setFlag(uint16_t bit, bool on)
{
    if (on)
        m_flags |= bit;
    else
        m_flags &= static_cast<uint16_t>(~bit);
}

void DriveState::pushCurrentIntoTraceback()
{
    const uint16_t previous = currentAlarm();
    if (previous == 0)
        return;
    // Moves from the oldest entry down, so each value is copied before it is overwritten: 8509h
    // takes 8508h, and so on until 8501h takes 8500h. The former content of 8509h drops out.
    for (uint16_t a = kAlarmCurrent - 1; a > kAlarmFirst; --a)
        m_registers[a].value = m_registers[static_cast<uint16_t>(a - 1)].value;
    m_registers[kAlarmFirst].value = previous;
}

void DriveState::raiseAlarm(uint16_t code)
{
    pushCurrentIntoTraceback();
    m_registers[kAlarmCurrent].value = code;
    m_flags |= kStatusAlarm;
    m_flags &= static_cast<uint16_t>(~(kStatusServoOn | kStatusRunning));
}

void DriveState::clearAlarm()
{
    pushCurrentIntoTraceback();
    m_registers[kAlarmCurrent].value = 0;
    m_flags &= static_cast<uint16_t>(~kStatusAlarm);
}

void DriveState::clearTraceback()
{
    for (uint16_t a = kAlarmFirst; a < kAlarmCurrent; ++a)
        m_registers[a].value = 0;
}

void DriveState::pushStoreState(int code)
{
    m_storeStates.push_back(code);
}

std::optional<int> DriveState::takeStoreState()
{
    if (m_storeStates.empty())
        return std::nullopt;
    // Reports come out in the order in which they were pushed.
    const int code = m_storeStates.front();
    m_storeStates.pop_front();
    return code;
}

void DriveState::restart()
{
    m_flags &=
        static_cast<uint16_t>(~(kStatusServoOn | kStatusRunning | kStatusNeedReset | kStatusTuningMask));
    m_unlocked = false;
    // setValue() is needed here, because write() refuses 0 for the lock register.
    setValue(kLockRegister, 0);
    setValue(kFunctionRegister, 0);
    setValue(kExecuteRegister, 0);
    m_transfer = Transfer::None;
    m_storeStates.clear();
    const uint16_t alarm = currentAlarm();
    // An alarm cleared here moves into the traceback, while 204 and 231 stay current.
    if (alarm != 0 && alarm != kAlarmMultiTurnLimit && alarm != kAlarmOptionBoard)
        clearAlarm();
}

} // namespace drivesim
