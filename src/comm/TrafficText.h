#pragma once

#include <QString>

class QTextDocument;

namespace comm {

// The traffic boxes of the Terminal and gateway windows: a box that holds kTrafficLimit characters or
// more first drops its first kTrafficTrim; backspaces at the start of the new text erase that many
// characters of the box (at most all of them), the others erase the character before them; line feeds
// are dropped and each CR ends a line. Returns the box's new text.
inline constexpr int kTrafficLimit = 16384;
inline constexpr int kTrafficTrim = 4097;

QString AppendTrafficText(QString box, const QString& text);
// The same on a text box's document, changed in place at its two ends: a box that takes the traffic a
// few characters at a time is not rebuilt whole for each.
void AppendTrafficText(QTextDocument& box, const QString& text);

} // namespace comm
