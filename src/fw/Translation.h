#pragma once

#include <QString>

class QWidget;

namespace fw {

// Translates one English user-interface text through the application's translator;
// without an application object the text comes back as it is.
QString TranslateText(const QString& text);

// Translates every text of a window through the application's translator; nothing without one.
void TranslateWindow(QWidget* window);

} // namespace fw
