#pragma once

#include <QByteArrayView>

namespace gwlink {

inline bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

inline bool hasControl(QByteArrayView text)
{
    for (char c : text) {
        if (isControl(c))
            return true;
    }
    return false;
}

// Names (entries, groups, keys) compare without regard to ASCII case.
inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Decimal digits only, value up to max; false for anything else.
bool parseDecimal(QByteArrayView text, unsigned max, unsigned* value);

} // namespace gwlink
