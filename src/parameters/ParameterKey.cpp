/*
 * Checks parameter keys and converts them to register addresses, and register numbers to keys.
 */
#include "parameters/ParameterKey.h"

namespace parameters {

namespace {

constexpr qsizetype kDigitCount = 3;

bool isKeyHexDigit(QChar c)
{
    // Plain ASCII ranges, because QChar::isDigit would also accept the digits of other scripts.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

bool IsParameterKey(const QString& key)
{
    if (key.size() != 2 + kDigitCount || !key.startsWith(QLatin1String("Pn"), Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 2; i < key.size(); ++i) {
        if (!isKeyHexDigit(key[i]))
            return false;
    }
    return true;
}

std::optional<QString> RegisterAddressOfKey(const QString& key)
{
    if (!IsParameterKey(key))
        return std::nullopt;
    return (QLatin1Char('0') + key.mid(2)).toUpper();
}

QString ParameterKeyOfNumber(std::uint16_t number)
{
    // Padding sets a minimum width only: 0x1000 gives "Pn1000", which IsParameterKey rejects for
    // its length.
    return QLatin1String("Pn") + QString::number(number, 16).toUpper().rightJustified(kDigitCount, u'0');
}

} // namespace parameters
