#pragma once

#include <QString>

#include <optional>

namespace trace {

// Factors from drive counts to the units the chart shows, for both channels: drive units and the
// user units of the drive's set-up. Kept in full precision.
struct UnitFactors
{
    double drive1 = 1.0;
    double drive2 = 1.0;
    double user1 = 1.0;
    double user2 = 1.0;

    double active1(bool driveUnits) const { return driveUnits ? drive1 : user1; }
    double active2(bool driveUnits) const { return driveUnits ? drive2 : user2; }

    bool operator==(const UnitFactors&) const = default;
};

// A reply to the "N" command 93 sent in work mode 6: an "N" reply with mode "6" and code "5D".
bool IsCommand93Reply(const QString& reply);

// The factors that a command 93 reply carries in eight 8-digit hexadecimal numbers a0..a7 from
// position 7 (signed 32-bit each): drive factors a3 / a2 and a7 / a6 (a negative divisor counts as
// 1 with twice the dividend), user factors a1 x drive1 / a0 and a5 x drive2 / a4. Nothing when the
// reply is not a command 93 reply, is too short, holds a character that is not hexadecimal or
// would divide by zero.
std::optional<UnitFactors> UnitFactorsFromCommand93Reply(const QString& reply);

// The unit text of a channel variable in drive units ("[Enc/ms]", "[Enc]", "[%]" ...; empty for
// unknown codes).
QString UnitTextOfVariable(int variableCode);

// The factor a channel variable starts with before the drive has reported its own.
double DefaultFactorOfVariable(int variableCode);

} // namespace trace
