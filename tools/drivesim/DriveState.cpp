#include "DriveState.h"

namespace drivesim {

namespace {

constexpr uint16_t kFunctionClearTraceback = 0x1006;
constexpr uint16_t kFunctionResetMultiTurn = 0x1013;
constexpr uint16_t kFunctionResetEncoderAlarm = 0x1014;
constexpr uint16_t kFunctionDriveReset = 0x0737;
constexpr uint16_t kFunctionDefaults = 0x9439;
constexpr uint16_t kAlarmMultiTurn = 204;
constexpr uint16_t kAlarmEncoder = 231;

RegisterCell builtIn(uint16_t value, int minimum, int maximum, bool readOnly = false)
{
    RegisterCell cell;
    cell.value = value;
    cell.minimum = minimum;
    cell.maximum = maximum;
    cell.readOnly = readOnly;
    return cell;
}

} // namespace

DriveState::DriveState()
{
    m_registers[kControlModeRegister] = builtIn(0x00D0, 0, 0xFFFF);
    m_registers[kProtocolRegister] = builtIn(1, 0, 1);
    m_registers[kFunctionRegister] = builtIn(0, 0, 0xFFFF);
    m_registers[kExecuteRegister] = builtIn(0, 0, 0xFFFF);
    m_registers[kLockRegister] = builtIn(0, 0, 0xFFFF);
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
    if (address == kLockRegister) {
        if (value != kUnlockValue && value != kLockValue)
            return WriteResult::OutOfRange;
        m_unlocked = value == kUnlockValue;
    } else if (!inLimits(cell, value)) {
        return WriteResult::OutOfRange;
    }
    const bool changed = cell.value != value;
    cell.value = value;
    if (changed && cell.needRestart)
        m_flags |= kStatusNeedReset;
    if (address == kExecuteRegister)
        execute(read(kFunctionRegister).value_or(0), value);
    return WriteResult::Done;
}

void DriveState::execute(uint16_t function, uint16_t step)
{
    if (step != 0x0001)
        return; // preparatory steps only arm the function
    switch (function) {
    case kFunctionClearTraceback:
        for (uint16_t a = kAlarmFirst; a < kAlarmCurrent; ++a)
            m_registers[a].value = 0;
        break;
    case kFunctionResetMultiTurn:
        if (read(kAlarmCurrent) == kAlarmMultiTurn)
            clearAlarm();
        break;
    case kFunctionResetEncoderAlarm:
        if (read(kAlarmCurrent) == kAlarmEncoder)
            clearAlarm();
        break;
    case kFunctionDriveReset:
        m_flags &= static_cast<uint16_t>(~(kStatusNeedReset | kStatusServoOn | kStatusRunning));
        break;
    case kFunctionDefaults:
        for (const auto& [address, value] : m_defaults)
            m_registers[address].value = value;
        m_flags |= kStatusNeedReset;
        break;
    default:
        break;
    }
    m_registers[kFunctionRegister].value = 0; // done
}

uint16_t DriveState::statusWord() const
{
    uint16_t word = m_flags;
    if (word & kStatusEmergency)
        word &= static_cast<uint16_t>(~kStatusReady);
    if (read(kAlarmCurrent).value_or(0) != 0)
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

void DriveState::raiseAlarm(uint16_t code)
{
    const uint16_t previous = read(kAlarmCurrent).value_or(0);
    if (previous != 0) {
        for (uint16_t a = kAlarmCurrent - 1; a > kAlarmFirst; --a)
            m_registers[a].value = m_registers[static_cast<uint16_t>(a - 1)].value;
        m_registers[kAlarmFirst].value = previous;
    }
    m_registers[kAlarmCurrent].value = code;
    m_flags |= kStatusAlarm;
    m_flags &= static_cast<uint16_t>(~(kStatusServoOn | kStatusRunning));
}

void DriveState::clearAlarm()
{
    const uint16_t previous = read(kAlarmCurrent).value_or(0);
    if (previous != 0) {
        for (uint16_t a = kAlarmCurrent - 1; a > kAlarmFirst; --a)
            m_registers[a].value = m_registers[static_cast<uint16_t>(a - 1)].value;
        m_registers[kAlarmFirst].value = previous;
    }
    m_registers[kAlarmCurrent].value = 0;
    m_flags &= static_cast<uint16_t>(~kStatusAlarm);
}

void DriveState::pushStoreState(int code)
{
    m_storeStates.push_back(code);
}

std::optional<int> DriveState::takeStoreState()
{
    if (m_storeStates.empty())
        return std::nullopt;
    const int code = m_storeStates.front();
    m_storeStates.pop_front();
    return code;
}

void DriveState::beginProgram()
{
    m_program.clear();
    m_programOpen = true;
    m_camOpen = false;
}

void DriveState::addProgramLine(const std::string& request)
{
    if (m_programOpen)
        m_program.push_back(request);
}

void DriveState::beginCam()
{
    m_camOpen = true;
    m_programOpen = false;
}

void DriveState::storeTransfer()
{
    if (!transferOpen())
        return;
    m_programOpen = false;
    m_camOpen = false;
    pushStoreState(0xB2);
    pushStoreState(0xB0);
}

} // namespace drivesim
