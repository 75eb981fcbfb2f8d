#pragma once

#include <QString>

class QWidget;

namespace cam {

// The file dialogs of the cam editor, run through fw::interaction(). Each returns the chosen path,
// or an empty text when the user cancelled.
struct FileChoice
{
    QString title;  // "Save Cam Profile ..."
    QString filter; // "Cam Profile File Type (*.QCP)"
    QString suffix; // added when the name has none: "QCP"
};

// A file to write; an existing one is replaced only after the user agreed.
QString ChooseFileToSave(QWidget* parent, const FileChoice& choice);
// An existing file to read.
QString ChooseFileToOpen(QWidget* parent, const FileChoice& choice);

} // namespace cam
