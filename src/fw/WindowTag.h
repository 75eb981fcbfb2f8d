#pragma once

#include <QString>

class QWidget;

namespace fw {

// A short name kept on a window ("PAR", "PROG", "VAR", ...) so that layouts and the
// saved user screen can find it. Works on any widget: child frames, dialogs, tool windows.
void SetWindowTag(QWidget* window, const QString& tag);
QString GetWindowTag(const QWidget* window);

// The first widget under (and including) root whose tag is the given one; nullptr when none.
QWidget* FindWindowByTag(QWidget* root, const QString& tag);

} // namespace fw
