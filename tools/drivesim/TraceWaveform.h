#pragma once

#include <cmath>
#include <cstdint>

// The signals the simulated drive's trace recorder records: a fixed waveform for each traced variable
// (codes 0 to 5) and each I/O signal code, as functions of the time since the recording started. Header
// only, so that end-to-end tests can compute what the drive recorded.
namespace drivesim::waveform {

inline constexpr double kPi = 3.14159265358979323846;

// Amplitude (counts), period and phase (ms) of each variable's sine.
struct Sine
{
    double amplitude;
    double periodMs;
    double phaseMs;
};

inline constexpr Sine kVariableSines[] = {
    {1000, 100, 0},  // 0 Target Speed
    {1000, 100, 0},  // 1 Smoothed Target Speed
    {300, 50, 5},    // 2 Acceleration
    {1200, 120, 20}, // 3 Motor Speed
    {500, 40, 10},   // 4 Position Error
    {2000, 200, 30}, // 5 Torque reference
};

// A variable's value in counts at a time (unknown codes record 0).
inline int variableValue(int variableCode, double timeMs)
{
    if (variableCode < 0 || variableCode > 5)
        return 0;
    const Sine& s = kVariableSines[variableCode];
    return static_cast<int>(std::lround(s.amplitude * std::sin(2 * kPi * (timeMs + s.phaseMs) / s.periodMs)));
}

// An I/O signal is on during every second stretch of 20 + (code mod 32) ms.
inline bool ioSignal(int ioCode, double timeMs)
{
    const double stretch = 20.0 + (ioCode & 0x1F);
    return static_cast<int64_t>(std::floor(timeMs / stretch)) % 2 == 1;
}

// A recorder word: bit 15 the I/O signal, bits 0 to 14 the value as a signed 15-bit number.
inline uint16_t recorderWord(int value, bool ioOn)
{
    return static_cast<uint16_t>((static_cast<unsigned>(value) & 0x7FFFu) | (ioOn ? 0x8000u : 0u));
}

// Drive-unit factor of a variable as the fraction a3 / a2 of the set-up reply (command 93), and the
// user-unit ratio a1 / a0 that multiplies it.
struct Fraction
{
    int32_t numerator;
    int32_t denominator;
};

inline constexpr Fraction kDriveFactors[] = {{3, 13}, {3, 13}, {12, 1}, {3, 13}, {1, 2}, {100, 65534}};
inline constexpr Fraction kUserRatio = {10, 4};

inline Fraction driveFactor(int variableCode)
{
    return variableCode >= 0 && variableCode <= 5 ? kDriveFactors[variableCode] : Fraction{1, 1};
}

} // namespace drivesim::waveform
