#pragma once

#include "CommandCatalogue.h"
#include "VariableTable.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace drivesim {

// Who the drive says it is.
struct DriveIdentity
{
    std::string model = "TVD-A200 TORVANITE";
    std::string version = "300F";       // reply to 3F: three version digits and the supported mark
    std::string build = "300";          // reply to 78: equal to the database's build
    uint32_t capabilities = 0x02400000; // reply to 48 "3B": 1024 program lines, 4096 cam points
};

struct RegisterCell
{
    uint16_t value = 0;
    int minimum = 0;
    int maximum = 0xFFFF;
    bool readOnly = false;
    bool needPassword = false; // refused while writing is locked
    bool needRestart = false;  // a change takes effect after a drive reset
};

enum class WriteResult { Done, Unknown, ReadOnly, Locked, OutOfRange };

// The transfer that the drive is taking in: the end command (96) stores it.
enum class Transfer { None, Program, Cam };

// Well-known registers.
inline constexpr uint16_t kControlModeRegister = 0x0000; // Pn000
inline constexpr uint16_t kProtocolRegister = 0x02C6;    // 1: replies carry checksums
inline constexpr uint16_t kFunctionRegister = 0x2000;
inline constexpr uint16_t kExecuteRegister = 0x2001;
inline constexpr uint16_t kLockRegister = 0x2004;
inline constexpr uint16_t kAlarmFirst = 0x8500; // traceback 1 (newest) .. 10
inline constexpr uint16_t kAlarmCurrent = 0x850A;
inline constexpr uint16_t kUnlockValue = 0x9153;
inline constexpr uint16_t kLockValue = 0x9999;

// Values of the execute register: arm the function set in the function register, then execute it.
inline constexpr uint16_t kExecute = 0x0001;
inline constexpr uint16_t kArm = 0x0002;

// The option board alarm, which a reset of the drive does not clear.
inline constexpr uint16_t kAlarmOptionBoard = 231;

// Status word bits.
inline constexpr uint16_t kStatusEmergency = 1u << 0;
inline constexpr uint16_t kStatusReady = 1u << 1;
inline constexpr uint16_t kStatusServoOn = 1u << 2;
inline constexpr uint16_t kStatusAlarm = 1u << 3;
inline constexpr uint16_t kStatusTuningMask = 3u << 12; // auto-tuning state
inline constexpr uint16_t kStatusRunning = 1u << 14;
inline constexpr uint16_t kStatusNeedReset = 1u << 15;

// The state that the drive's behaviours share: a 16-bit register file with limits and flags, the lock,
// the status flags, the alarms, the store-state reports still to be given, the command catalogue, the
// program variables and whether the drive is restarting. Each service keeps the rest of its own state.
class DriveState
{
public:
    DriveState();

    // Seeding replaces a register with its default and limits.
    void seed(uint16_t address, const RegisterCell& cell);
    const std::map<uint16_t, RegisterCell>& registers() const { return m_registers; }

    std::optional<uint16_t> read(uint16_t address) const;
    // A write from the line: limits, read-only and lock checked, the restart flag set on a change.
    WriteResult write(uint16_t address, uint16_t value);
    // The drive's own change of a register that exists (a function register done, a reset value).
    void setValue(uint16_t address, uint16_t value);
    void resetToDefaults(); // every seeded register back to its seeded value

    // The maintenance function armed in 2000h; a function that has been carried out is set back to 0.
    uint16_t function() const { return read(kFunctionRegister).value_or(0); }
    void functionDone() { setValue(kFunctionRegister, 0); }

    bool unlocked() const { return m_unlocked; }
    void setUnlocked(bool unlocked) { m_unlocked = unlocked; }
    bool checksumsOn() const { return read(kProtocolRegister).value_or(0) == 1; }

    uint16_t statusWord() const;
    void setStatusWord(uint16_t word); // sets the flags that the word carries
    void setFlag(uint16_t bit, bool on);

    void raiseAlarm(uint16_t code); // the previous current alarm moves into the traceback
    void clearAlarm();              // the current alarm moves into the traceback
    void clearTraceback();
    uint16_t currentAlarm() const { return read(kAlarmCurrent).value_or(0); }

    void pushStoreState(int code);
    std::optional<int> takeStoreState();
    void clearStoreStates() { m_storeStates.clear(); }

    // The next store of a program or cam download fails (store state B1, the old store kept).
    void setFailNextStore(bool fail) { m_failNextStore = fail; }
    bool takeFailNextStore() { return std::exchange(m_failNextStore, false); }

    Transfer transfer() const { return m_transfer; }
    void setTransfer(Transfer transfer) { m_transfer = transfer; }

    CommandCatalogue& commands() { return m_commands; }
    const CommandCatalogue& commands() const { return m_commands; }
    VariableTable& variables() { return m_variables; }
    const VariableTable& variables() const { return m_variables; }

    // A restart (drive reset or power cycle): asked for by a service, carried out by DriveServices, which
    // also tells every service. What survives it: registers, stores, variables, the alarm traceback and
    // the alarms that only their own reset function clears (204, 231).
    void requestRestart() { m_restartRequested = true; }
    bool takeRestartRequest() { return std::exchange(m_restartRequested, false); }
    void restart();
    // While restarting the drive answers nothing.
    void setSilentUntil(int64_t ms) { m_silentUntilMs = ms; }
    bool silentAt(int64_t nowMs) const { return nowMs < m_silentUntilMs; }

private:
    void pushCurrentIntoTraceback();
    bool inLimits(const RegisterCell& cell, uint16_t value) const;

    std::map<uint16_t, RegisterCell> m_registers;
    std::map<uint16_t, uint16_t> m_defaults; // seeded values, for the reset to defaults
    bool m_unlocked = false;
    uint16_t m_flags = kStatusReady;
    std::deque<int> m_storeStates;
    bool m_failNextStore = false;
    Transfer m_transfer = Transfer::None;
    CommandCatalogue m_commands;
    VariableTable m_variables;
    bool m_restartRequested = false;
    int64_t m_silentUntilMs = 0;
};

} // namespace drivesim
