#pragma once

namespace drivesim {

// Mode digits of the drive's error replies to "W" requests (the program reports 0x100 + 0x10 * access
// mode + this digit).
inline constexpr char kRegisterUnknown = '3';     // no such register
inline constexpr char kRegisterReadOnly = '4';    // the register cannot be written
inline constexpr char kRegisterOutOfRange = '5';  // value outside the register's limits, or too many words
inline constexpr char kRegisterBusy = '6';        // the drive is busy storing parameters
inline constexpr char kRegisterLocked = '7';      // needs the password while writing is locked
inline constexpr char kRefusedWhileServoOn = '8'; // the function cannot run while the servo is on
inline constexpr char kRegisterBadFormat = '9';   // not hexadecimal, wrong length or wrong checksum

// Codes of the drive's "N" error replies.
inline constexpr int kErrorUnknownCommand = 0x01;
inline constexpr int kErrorBadArgument = 0x02;
inline constexpr int kErrorArgumentRange = 0x03;
inline constexpr int kErrorWorkMode = 0x04;
inline constexpr int kErrorServoOff = 0x05;
inline constexpr int kCommandBadChecksum = 0x07;
inline constexpr int kCommandBadFormat = 0x08;
inline constexpr int kErrorLineRange = 0x0A;
inline constexpr int kErrorProgramFull = 0x0B;
inline constexpr int kErrorNoProgram = 0x0C;
inline constexpr int kErrorVariableIndex = 0x0D;
inline constexpr int kErrorVariableReadOnly = 0x0E;
inline constexpr int kErrorAlarmActive = 0x0F;
inline constexpr int kErrorProgramRunning = 0x15;
inline constexpr int kErrorCamChecksum = 0x2B; // a cam request (7Bh-7Fh) with a wrong checksum

// Store-state reports, given as "N" error replies to the status requests that follow a store.
inline constexpr int kStoreEnded = 0xB0;
inline constexpr int kStoreFailed = 0xB1;
inline constexpr int kStoreInProgress = 0xB2;

// Command codes of the protocol itself.
inline constexpr int kCommandVersion = 0x3F;
inline constexpr int kCommandCapabilities = 0x48;
inline constexpr int kCommandStatus = 0x56;
inline constexpr int kCommandProgramStart = 0x5E;
inline constexpr int kCommandStore = 0x60;
inline constexpr int kCommandVariables = 0x62;
inline constexpr int kCommandModel = 0x6A;
inline constexpr int kCommandBuild = 0x78;
inline constexpr int kCommandCamStart = 0x7B;
inline constexpr int kCommandCamProfile = 0x7C;
inline constexpr int kCommandCamSegment = 0x7D;
inline constexpr int kCommandCamPoints = 0x7E;
inline constexpr int kCommandCamEnd = 0x7F;

// Commands of the command language that the drive acts on.
inline constexpr int kCommandServo = 0x45;       // 69
inline constexpr int kCommandRunProgram = 0x4E;  // 78
inline constexpr int kCommandSetVariable = 0x51; // 81
inline constexpr int kCommandStop = 0x54;        // 84
inline constexpr int kCommandHome = 0x82;        // 130

inline constexpr int kMaxBlockWords = 0x1000;

} // namespace drivesim

namespace drivesim {

// Codes of the protocol itself that are not commands of the command language: status, identification,
// transfers, tuning, trace and variables.
constexpr bool isProtocolCode(int code)
{
    switch (code) {
    case kCommandVersion:
    case kCommandCapabilities:
    case kCommandStatus:
    case 0x5B: // auto-tuning
    case 0x5C: // tuning row values
    case 0x5D: // trace set-up
    case kCommandProgramStart:
    case kCommandStore:
    case kCommandVariables:
    case kCommandModel:
    case kCommandBuild:
        return true;
    default:
        return code >= kCommandCamStart && code <= kCommandCamEnd;
    }
}

} // namespace drivesim
