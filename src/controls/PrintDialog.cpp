#include "controls/PrintDialog.h"

#include "fw/Interaction.h"
#include "platform/FileHelpers.h"

#include <QPrintDialog>
#include <QPrinter>

namespace controls {

bool RunPrintDialog(QPrinter& printer, QWidget* parent, const QString& projectFile)
{
    QPrintDialog dialog(&printer, parent);
    if (fw::interaction().runModal(dialog) != QDialog::Accepted)
        return false;
    const QString file = printer.outputFileName();
    return file.isEmpty() ||
           !platform::RefuseProjectFile(file, projectFile,
                                        QStringLiteral("%1 is the project's file; nothing was printed."));
}

} // namespace controls
