#pragma once

class QPrinter;
class QString;
class QWidget;

namespace controls {

// Asks for the printer, or the file to print into, with the print dialog. False when the dialog is
// cancelled, or when the file chosen is the open project's file (projectFile, empty while the
// project has none): that is refused with a message naming it, and nothing is to be printed, since a
// print into a file replaces the file.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, const QString& projectFile);
// The file a print into a file is proposed: the title without its outer blanks, ".pdf" ("print.pdf"
// without a title), in the folder of the last print into a file.
QString ProposedPrintFile(const QString& title);

} // namespace controls
