#pragma once

#include "fw/Translation.h"

#include <QString>

namespace cam {

// A text of the cam windows in the user's language.
inline QString Translated(const char* english)
{
    return fw::TranslateText(QString::fromLatin1(english));
}

} // namespace cam
