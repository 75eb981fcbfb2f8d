#pragma once

#include <QString>

namespace fw {

// Translates one English user-interface text through the application's translator;
// without an application object the text comes back as it is.
QString TranslateText(const QString& text);

} // namespace fw
