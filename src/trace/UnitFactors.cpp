/*
 * Reads the drive's unit factors out of a command 93 reply and supplies unit texts and starting
 * factors for the channel variables. The reply is recognised first, then its eight numbers are
 * decoded, corrected for negative divisors and checked for zeros before the divisions. One bad
 * number drops the whole result, so a caller gets both channels or nothing.
 */
#include "trace/UnitFactors.h"

#include "trace/HexDigits.h"

#include <array>

namespace trace {

namespace {

constexpr qsizetype kFactorsStart = 7;
constexpr qsizetype kNumberDigits = 8;
constexpr int kNumberCount = 8;

std::optional<qint32> signedHex(const QString& reply, qsizetype position)
{
    // mid cuts short at the end of the reply, so the size test catches a number with missing
    // digits.
    const QStringView digits = QStringView(reply).mid(position, kNumberDigits);
    if (digits.size() != kNumberDigits)
        return std::nullopt;
    const std::optional<quint32> value = HexDigitsValue(digits);
    if (!value)
        return std::nullopt;
    // The same 32 bits read as signed: FFFFFFFE becomes -2.
    return qint32(*value);
}

} // namespace

bool IsCommand93Reply(const QString& reply)
{
    return reply.size() > 6 && reply.startsWith(QLatin1Char('N')) && reply.at(2) == QLatin1Char('6') &&
           reply.mid(5, 2) == QLatin1String("5D");
}

std::optional<UnitFactors> UnitFactorsFromCommand93Reply(const QString& reply)
{
    if (!IsCommand93Reply(reply))
        return std::nullopt;
    std::array<double, kNumberCount> a{};
    for (int i = 0; i < kNumberCount; ++i) {
        const std::optional<qint32> value = signedHex(reply, kFactorsStart + i * kNumberDigits);
        if (!value)
            return std::nullopt;
        a[size_t(i)] = *value;
    }
    for (size_t divisor : {size_t(2), size_t(6)}) {
        // A divisor of -4 with dividend 100 becomes 200 / 1.
        if (a[divisor] < 0) {
            a[divisor] = 1;
            a[divisor + 1] *= 2;
        }
    }
    if (a[0] == 0 || a[2] == 0 || a[4] == 0 || a[6] == 0)
        return std::nullopt;
    UnitFactors factors;
    factors.drive1 = a[3] / a[2];
    factors.drive2 = a[7] / a[6];
    // With a0 to a3 as 2, 4, 10, 5 the drive factor is 0.5 and the user factor 4 x 0.5 / 2 = 1.
    factors.user1 = a[1] * factors.drive1 / a[0];
    factors.user2 = a[5] * factors.drive2 / a[4];
    return factors;
}

QString UnitTextOfVariable(int variableCode)
{
    switch (variableCode) {
    case 0:
    case 1:
    case 3:
        return QStringLiteral("[Enc/ms]");
    case 2:
        return QStringLiteral("[Enc/(10ms)^2]");
    case 4:
        return QStringLiteral("[Enc]");
    case 5:
        return QStringLiteral("[%]");
    default:
        return {};
    }
}

double DefaultFactorOfVariable(int variableCode)
{
    switch (variableCode) {
    case 0:
    case 1:
    case 3:
        return 0.2288748512313467;
    case 2:
        return 11.990407673860911;
    case 4:
        return 0.5;
    case 5:
        return 0.0015259254737998596; // 100 / 65534
    default:
        return 1.0;
    }
}

} // namespace trace
