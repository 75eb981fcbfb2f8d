#pragma once

#include <QObject>

class QFileDialog;

namespace fw {

// Qt's own file dialog gives its list of places a share of the width that cuts the longer names in
// larger fonts ("Comput..."), and the columns of its list of files widths that cut longer titles (the
// German "Änderungsdatum"); watched by this filter, every file dialog of the program shows with the
// places as wide as their names, each column as wide as its title, and the columns within the list's
// width once the list has its scroll bar (Qt sizes them before the files are listed).
class FileDialogFit : public QObject
{
    Q_OBJECT
public:
    // Watches the application's windows; the filter is a child of parent.
    static FileDialogFit* Install(QObject* parent);
    // Widens the dialog's list of places to its names, taking the room from the files.
    static void FitPlaces(QFileDialog& dialog);
    // Widens each column of the dialog's list of files that is narrower than its title, narrowing the names.
    static void FitColumns(QFileDialog& dialog);
    // Narrows the names column of a file dialog's list of files, down to its title, so that the columns
    // fit the list's width; false when the view is no such list.
    static bool FitColumnsToWidth(QObject* viewport);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace fw
