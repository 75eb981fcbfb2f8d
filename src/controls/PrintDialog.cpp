#include "controls/PrintDialog.h"

#include "fw/FileFolders.h"
#include "fw/Interaction.h"
#include "platform/FileHelpers.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace controls {

namespace {
const QString kPrintKind = QStringLiteral("pdf");
}

QString ProposedPrintFile(const QString& title)
{
    QString name = title.simplified();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("print");
    return QDir(fw::StartFolder(kPrintKind)).filePath(name + QStringLiteral(".pdf"));
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, const QString& projectFile)
{
    QPrintDialog dialog(&printer, parent);
    // A print into a file is proposed in the folder of the last one, named after what is printed; a file
    // this printer printed into before stays proposed.
    auto* fileField = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileField && printer.outputFileName().isEmpty())
        fileField->setText(ProposedPrintFile(printer.docName()));
    if (fw::interaction().runModal(dialog) != QDialog::Accepted)
        return false;
    const QString file = printer.outputFileName();
    if (file.isEmpty())
        return true;
    if (platform::RefuseProjectFile(file, projectFile,
                                    QStringLiteral("%1 is the project's file; nothing was printed.")))
        return false;
    fw::RememberFolder(kPrintKind, file);
    return true;
}

} // namespace controls
