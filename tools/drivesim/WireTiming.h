#pragma once

#include <QString>

#include <optional>

namespace drivesim {

// Time one character takes on the line: start bit, data bits, parity bit and stop bits at the baud rate.
struct WireTiming
{
    int bitsPerCharacter = 10;
    int baud = 0; // 0: no wire time

    qint64 characterNanoseconds() const { return baud > 0 ? 1000000000LL * bitsPerCharacter / baud : 0; }
};

// Bits per character of a frame such as "7E1", "8N1" or "8O2"; nothing for another text.
std::optional<int> frameBits(const QString& frame);

} // namespace drivesim
