/*
 * Checks a frame text and counts its bits per character: "7E1" gives 1 + 7 + 1 + 1 = 10.
 */
#include "WireTiming.h"

namespace drivesim {

std::optional<int> frameBits(const QString& frame)
{
    if (frame.size() != 3)
        return std::nullopt;
    const int data = frame.at(0).digitValue();
    const QChar parity = frame.at(1).toUpper();
    const int stop = frame.at(2).digitValue();
    // digitValue is -1 for a non-digit, which these ranges refuse.
    if (data < 5 || data > 8 || stop < 1 || stop > 2 || !QStringLiteral("NEOMS").contains(parity))
        return std::nullopt;
    return 1 + data + (parity == u'N' ? 0 : 1) + stop;
}

} // namespace drivesim
