/*
 * Converts strict decimal text to a number no larger than the caller's limit.
 */
#include "gwlink/TextRules.h"

namespace gwlink {

bool parseDecimal(QByteArrayView text, unsigned max, unsigned* value)
{
    // Nine digits give at most 999999999, so the 32-bit sum below cannot wrap.
    if (text.isEmpty() || text.size() > 9)
        return false;
    unsigned result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + unsigned(c - '0');
    }
    if (result > max)
        return false;
    *value = result;
    return true;
}

} // namespace gwlink
