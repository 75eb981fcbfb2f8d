#pragma once

#include <QStringList>

class QLineEdit;

namespace controls {

// The width a line edit needs to show the widest of the texts whole, in its own font, frame and margins.
int EditWidthFor(const QLineEdit& edit, const QStringList& texts);

} // namespace controls
