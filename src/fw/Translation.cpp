#include "fw/Translation.h"

namespace fw {

QString TranslateText(const QString& text)
{
    return text;
}

} // namespace fw
