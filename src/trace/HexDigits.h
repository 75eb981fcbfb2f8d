#pragma once

#include <QStringView>

#include <optional>

namespace trace {

// The value of a text made only of hexadecimal digits (either case), at most eight of them;
// nothing for an empty text or any other character.
inline std::optional<quint32> HexDigitsValue(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

} // namespace trace
