/*
 * Turns the motor data in GainInputs into an ordered list of register values, and offers helpers
 * to limit a value and write it as hexadecimal digits. AxisOf first derives the shared quantities
 * and rejects unusable data, then SpeedLoopGain gives the speed gain on which several later values
 * depend. ComputeTunedGains does not apply the catalogue's limits; that is left to the caller
 * through LimitsOfWords and ClampToLimits.
 */
#include "tuning/TunedGains.h"

#include "platform/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tuning {

namespace {

constexpr double kPitchScale = 314.15926535;

// Truncation toward zero, kept inside a signed 16-bit number.
int Truncate(double value)
{
    // Clamping comes before the cast, since converting a double outside int's range is undefined.
    // 40000.7 gives 32767 and -3.9 gives -3.
    constexpr double low = std::numeric_limits<qint16>::min();
    constexpr double high = std::numeric_limits<qint16>::max();
    return int(std::trunc(std::clamp(value, low, high)));
}

// The quantities every gain is built from.
struct Axis
{
    double R; // 1 + J / 100
    double K; // rated torque
    double T; // motor inertia
    double S;
    double W;
    double pitchFactor; // (2 p) / 314.159... for a linear motor, 1 otherwise
};

std::optional<Axis> AxisOf(const GainInputs& in)
{
    Axis axis;
    // An inertia ratio of 250 percent gives 3.5; one of -100 gives 0 and is refused below.
    axis.R = 1.0 + in.inertiaRatio / 100.0;
    axis.K = in.ratedTorque / 100.0;
    axis.T = in.motorInertia / 1e6;
    axis.pitchFactor = in.linear ? (2.0 * in.magneticPitch) / kPitchScale : 1.0;
    // These values are divisors or stand under roots further on, so anything not above 0 ends the
    // calculation here.
    if (axis.K <= 0 || axis.T <= 0 || axis.pitchFactor <= 0 || axis.R <= 0)
        return std::nullopt;
    axis.S = 60667.0 * axis.T / axis.K * axis.pitchFactor;
    axis.W = std::cbrt(axis.S) * axis.R;
    return axis;
}

int SpeedLoopGain(const Axis& a, int selector, bool linear)
{
    double gain = 0;
    double limit = 0;
    if (linear) {
        gain = 800.0 / std::sqrt(a.R * a.S);
        limit = std::min(1000.0 / a.R, 200.0);
    } else {
        gain = (selector == 1 ? 80.0 : 400.0) / (std::sqrt(a.R) * std::sqrt(a.S));
        // With R = 4 the limit is min(100, 133) = 100; with R = 1 it is 133. The linear branch
        // does not use the selector.
        limit = std::min(400.0 / a.R, 133.0);
    }
    const int v = Truncate(gain);
    // The truncated gain is compared with the exact limit. At R = 3.5 the rotary limit is 114.28,
    // so 114 stays and 120 becomes 114.
    return v > limit ? Truncate(limit) : v;
}

} // namespace

int GainSelector(const QString& servoSelection, const QString& servoKind)
{
    // A text too short to have a second digit gives an empty piece, which is not "0", so the
    // selector is then 1.
    const bool serial = servoSelection.mid(1, 1) == u"0";
    const bool withoutOd = !servoKind.mid(1).contains(QStringLiteral("0D"), Qt::CaseInsensitive);
    return serial && withoutOd ? 0 : 1;
}

std::optional<std::vector<TunedGain>> ComputeTunedGains(const GainInputs& in)
{
    const std::optional<Axis> axis = AxisOf(in);
    if (!axis)
        return std::nullopt;
    const Axis& a = *axis;
    const int s = GainSelector(in.servoSelection, in.servoKind);
    const bool linear = in.linear;

    const int v = SpeedLoopGain(a, s, linear);
    const double r23 = std::pow(a.R, 2.0 / 3.0);
    int utilityIntegral = Truncate(0.83 * v * r23 / std::pow(a.W, 2.0 / 3.0));
    // Capped at a third of v * r23: with R = 8 and v = 30, r23 is 4 and the cap is 40.
    if (utilityIntegral > v * r23 / 3)
        utilityIntegral = Truncate(v * r23 / 3);
    int x = Truncate(1.05 * v * std::sqrt(a.R) / std::sqrt(a.W));
    if (x > v * std::sqrt(a.R) / 3)
        x = Truncate(v * std::sqrt(a.R) / 3);
    // For example, R = 4 and v = 40 give 64000 / (8 * 40) = 200, inside the range 160 to 300.
    const int utilityTime =
        linear || s == 0 ? 160 : Truncate(std::clamp(64000.0 / (std::pow(a.R, 1.5) * v), 160.0, 300.0));
    const double ratio = a.T * a.R / a.K;
    // The floor of 50 also keeps f from being zero in the division that follows. The order is
    // fixed: g needs f, and h needs g.
    const int f = std::max(50, Truncate(linear ? 43630.0 * ratio * a.pitchFactor : 218150.0 * ratio));
    const int g = linear ? 10 : std::min(25, Truncate(120000.0 / f));
    const int h = std::max(50, Truncate(linear ? g * 4363.0 * ratio * a.pitchFactor : g * 8726.0 * ratio));

    return std::vector<TunedGain>{
        {0x01BB, 2000},
        {0x01BC, 0},
        {0x01BD, 2000},
        {0x01A2, 40},
        {0x01A4, Truncate((linear ? 2.0 : 15.0) * a.S)},
        {0x01A5, 0},
        {0x01AE, 300},
        {0x0408, linear ? 0 : 1},
        {0x0409, 1300},
        {0x040A, 70},
        {0x01A7, 4385},
        {0x01BF, 3},
        {0x01C0, 0},
        {0x01C1, 3},
        {0x02D4, in.oca ? 1 : 0},
        {0x01AC, v},
        {0x01A0, 60},
        {0x01A9, utilityIntegral},
        {0x01AA, x},
        {0x01AB, x / 4},
        {0x01AD, 0},
        {0x01AF, 0},
        {0x01B5, utilityTime},
        {0x0216, Truncate(10.0 * std::sqrt(a.W))},
        {0x02C8, 400},
        {0x02C9, g},
        {0x02CA, f},
        {0x02CB, h},
        {0x0103, Truncate(in.inertiaRatio)},
    };
}

ParameterLimits LimitsOfWords(quint16 minimum, quint16 maximum)
{
    // For example, the words FFCE and 0064 read as 65486 and 100, so they are taken as signed: -50
    // to 100.
    if (minimum > maximum)
        return {qint16(minimum), qint16(maximum)};
    return {minimum, maximum};
}

int ClampToLimits(int value, const std::optional<ParameterLimits>& limits)
{
    if (!limits)
        return value;
    if (value < limits->minimum)
        return limits->minimum;
    if (value > limits->maximum)
        return limits->maximum;
    return value;
}

QString RegisterData(int value)
{
    return DecimalTextToHex4(QString::number(value)).right(4);
}

} // namespace tuning
