#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The gains of the auto-tuning's parameter selection, computed from what the drive reports of its motor.
namespace tuning {

struct GainInputs
{
    QString servoSelection; // register 0190h, four hexadecimal digits
    QString servoKind;      // register 8516h, four hexadecimal digits
    int ratedTorque = 0;    // a: register 0F07h (0.01 Nm or N)
    int motorInertia = 0;   // b: register 0F0Ch
    int magneticPitch = 0;  // p: register 0F15h (linear motors)
    int inertiaRatio = 0;   // J: percent of the motor's inertia
    bool linear = false;
    bool oca = false; // the oscillation-cancelling algorithm chosen
};

struct TunedGain
{
    quint16 address;
    int value;

    bool operator==(const TunedGain&) const = default;
};

// 0 when the second digit of 0190h is "0" and 8516h holds no "0D" from its second digit on; else 1.
int GainSelector(const QString& servoSelection, const QString& servoKind);

// The 29 tuned register values in their order, before any clamping, each a signed 16-bit number.
// Nothing when the motor data give no gain: a rated torque or motor inertia (and, for a linear motor,
// a magnetic pitch) that is not above 0.
std::optional<std::vector<TunedGain>> ComputeTunedGains(const GainInputs& inputs);

// The register whose value is written as computed, without the catalogue's limits.
inline constexpr quint16 kUnclampedRegister = 0x01BF;

struct ParameterLimits
{
    int minimum = 0;
    int maximum = 0xFFFF;
};

// The catalogue keeps limits as 16-bit words; a minimum above the maximum is a negative minimum, and
// both are then signed.
ParameterLimits LimitsOfWords(quint16 minimum, quint16 maximum);

// Below the minimum gives the minimum, above the maximum the maximum; without limits the value stays.
int ClampToLimits(int value, const std::optional<ParameterLimits>& limits);

// The four data digits of a value (two's complement for negative values).
QString RegisterData(int value);

} // namespace tuning
