/*
 * Converts between hexadecimal and decimal text without ever failing: both functions work on the
 * text alone and keep no state, so each call stands by itself.
 */
#include "comm/CalcConversions.h"

#include "platform/TextHelpers.h"

namespace comm {

QString CalcDec(const QString& hexText)
{
    return QString::number(HexTextToInt(hexText.toUpper()));
}

QString CalcHex(const QString& decimalText)
{
    int position = 0;
    const int length = int(decimalText.size());
    while (position < length && decimalText[position].isSpace())
        ++position;
    bool negative = false;
    if (position < length && (decimalText[position] == u'-' || decimalText[position] == u'+')) {
        negative = decimalText[position] == u'-';
        ++position;
    }
    // Only the low 16 bits survive, so the value is accumulated modulo 2^16 and never overflows.
    quint32 low = 0;
    for (; position < length && decimalText[position] >= u'0' && decimalText[position] <= u'9'; ++position)
        low = (low * 10 + quint32(decimalText[position].unicode() - u'0')) & 0xFFFF;
    // Two's complement in 16 bits: "-2" gives 0x10000 - 2 = FFFE. The mask matters for "-0", where
    // 0x10000 would otherwise need a fifth digit.
    if (negative)
        low = (0x10000 - low) & 0xFFFF;
    return QStringLiteral("%1").arg(low, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace comm
