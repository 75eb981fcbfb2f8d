#pragma once

#include <QString>

class QWidget;

namespace trace {

// File dialogs of the trace windows, run through the interaction service so that tests can answer
// them. filter is in Qt's form ("Chart Files (*.dat)"); suffix the default extension. The chosen path,
// or an empty text when the user cancelled. Saving over an existing file asks first.
QString RunSaveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                          const QString& suffix);
QString RunOpenFileDialog(QWidget* parent, const QString& title, const QString& filter,
                          const QString& suffix);

} // namespace trace
