/*
 * Converts motor characteristics from the units of the setting page to drive values and checks
 * them against limits chosen by row and motor kind. The limits apply to the converted number, not
 * to the one entered: a rotary speed of 3000 rpm becomes 30 and is compared with 255.
 */
#include "wizard/MotorConversion.h"

#include "wizard/MotorDataRows.h"

#include <QRegularExpression>

#include <cmath>

namespace wizard {

namespace {

struct Range
{
    double min;
    double max;
};

constexpr double kWordMax = 65535.0;

double convertedValue(bool linear, int row, double value, double ratedValue)
{
    switch (row) {
    case kMagneticPitchRow:
        return value * 10.0;
    case kCountsRow:
        return linear ? value : value / 4.0;
    case kRatedSpeedRow:
    case kMaximumSpeedRow:
        return linear ? value * 10.0 : value / 100.0;
    case kPolePairsRow:
        // A linear motor has no pole pairs to enter, so the value is ignored and the result is
        // fixed.
        return linear ? 2.0 : value * 2.0;
    case kRatedTorqueRow:
        return linear ? value : value * 100.0;
    case kPeakTorqueRow:
        // A ratedValue of 0 gives infinity or NaN here, which the finite test in ConvertMotorValue
        // rejects.
        return value / ratedValue * 100.0;
    case kRatedCurrentRow:
        // The square root of 2 turns an rms current into its peak: 2 Arms give about 28.28, in
        // tenths of an ampere.
        return std::sqrt(2.0) * value * 10.0;
    case kPeakCurrentRow:
        return value * 10.0;
    case kBackEmfRow:
        return (linear ? value * 10.0 : value * 10000.0) / std::sqrt(3.0);
    case kInertiaRow:
        return value * 100.0;
    case kResistanceRow:
        // Half the resistance between two phases is that of one phase: 3 ohm give 1500.
        return value * 1000.0 / 2.0;
    case kInductanceRow:
        return value * 100.0 / 2.0;
    case kMediumTimeRow:
        return value / 10.0;
    default:
        return value;
    }
}

Range rangeOf(bool linear, int row)
{
    switch (row) {
    case kCountsRow:
        return {0.0, linear ? 256.0 : 4199999.0};
    case kRatedSpeedRow:
    case kMaximumSpeedRow:
        return {0.0, 255.0};
    case kOverSpeedRow:
        return {1.0, 15.0};
    case kPolePairsRow:
        return {1.0, 255.0};
    default:
        return {0.0, kWordMax};
    }
}

} // namespace

bool ConvertMotorValue(bool linear, int row, double value, double* out, double ratedValue)
{
    const double converted = convertedValue(linear, row, value, ratedValue);
    if (out)
        *out = converted;
    const Range range = rangeOf(linear, row);
    return std::isfinite(converted) && converted != 0.0 && converted >= range.min && converted <= range.max;
}

double MotorValueOfText(const QString& text)
{
    // The blanks stay outside the captured group, and whatever follows the number is ignored: "
    // 12.5 mm" gives 12.5.
    static const QRegularExpression number(
        QStringLiteral("^[ \\t\\n\\r\\f\\v]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace wizard
