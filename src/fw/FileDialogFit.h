#pragma once

#include <QObject>

class QFileDialog;

namespace fw {

// Qt's own file dialog gives its list of places a share of the width that cuts the longer names in
// larger fonts ("Comput..."); watched by this filter, every file dialog of the program shows with the
// list as wide as its names.
class FileDialogFit : public QObject
{
    Q_OBJECT
public:
    // Watches the application's windows; the filter is a child of parent.
    static FileDialogFit* Install(QObject* parent);
    // Widens the dialog's list of places to its names, taking the room from the files.
    static void FitPlaces(QFileDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace fw
