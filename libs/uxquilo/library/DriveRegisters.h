#pragma once

#include <cstdint>

// What the library uses of the drive: registers, function codes and commands of the excitation and
// the recording (described in README.md).
namespace uxquilo::registers {

inline constexpr uint16_t kProtocol = 0x02C6; // 1: replies carry checksums

inline constexpr uint16_t kState = 0x6000;
inline constexpr uint16_t kSamplingCycle = 0x6001; // microseconds
inline constexpr uint16_t kShortestMultiple = 0x6002;
inline constexpr uint16_t kLongestMultiple = 0x6003;
inline constexpr uint16_t kAmplitudeLimit = 0x6004; // percent of rated torque
inline constexpr uint16_t kCapacity = 0x6005;       // samples of the reference and of the record
inline constexpr uint16_t kRecordChecksum = 0x6006; // sum of the record's words, modulo 0x10000

inline constexpr uint16_t kReferenceLength = 0x6010;
inline constexpr uint16_t kLeadIn = 0x6011;
inline constexpr uint16_t kSamplingMultiple = 0x6012;
inline constexpr uint16_t kAllowableRotations = 0x6013;

inline constexpr uint16_t kReferenceFirst = 0x6100; // signed, 0.01 % of rated torque
inline constexpr uint16_t kRecordFirst = 0x7000;    // per sample: speed high, low, torque high, low
inline constexpr int kRecordWordsPerSample = 4;
inline constexpr double kReferenceUnit = 0.01; // percent per count
inline constexpr double kTorqueUnit = 0.001;   // percent per count
inline constexpr double kSpeedUnit = 0.001;    // r/min per count

inline constexpr uint16_t kFunction = 0x2000;
inline constexpr uint16_t kExecute = 0x2001;
inline constexpr uint16_t kExecuteStep = 0x0001;
inline constexpr uint16_t kFunctionExciteForward = 0x1081;
inline constexpr uint16_t kFunctionExciteReverse = 0x1082;

enum class ExcitationState : uint16_t {
    Idle = 0,
    Running = 1,
    Done = 2,          // the record is ready
    Aborted = 3,       // servo off or alarm during the excitation
    RotationLimit = 4, // the motor turned more than the allowable rotations
    Refused = 5,       // servo not on, or the set-up incomplete
};

inline constexpr int kCommandServo = 0x45; // tail "01" on, "00" off
inline constexpr int kCommandVersion = 0x3F;
inline constexpr int kCommandModel = 0x6A; // model text as hexadecimal character codes

inline constexpr uint16_t kStatusServoOn = 1u << 2;
inline constexpr uint16_t kStatusAlarm = 1u << 3;

} // namespace uxquilo::registers
