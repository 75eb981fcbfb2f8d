/*
 * Prints the grid to PDF files in a temporary folder and searches the raw bytes written.
 * PrintGridTo takes a prepared printer and answers with a bool, while PrintGrid first runs a modal
 * print dialog. That dialog is answered by a callback, which has to be registered before the call
 * and which points the dialog's own printer at a PDF file. Messages recorded by fw::interaction()
 * then tell success, cancelling and failure apart.
 */
#include "GridTestFixture.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The PDF writer stores the document title as UTF-16 in the information dictionary.
bool holdsTitle(const QByteArray& pdf, const QString& title)
{
    // The mark FE FF announces big-endian order, so the loop appends the high byte first: "P"
    // (U+0050) becomes 00 50.
    QByteArray utf16 = "\xFE\xFF";
    for (QChar ch : title) {
        utf16.append(char(ch.unicode() >> 8));
        utf16.append(char(ch.unicode() & 0xFF));
    }
    return pdf.contains(title.toLatin1()) || pdf.contains(utf16);
}

} // namespace

// The temporary folder is deleted with the fixture object, and googletest builds a new one for
// each test, so output files cannot clash.
class GridPrintTest : public GridTest
{
protected:
    QString pdfPath(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(GridPrintTest, PrintsAPdfWithTheTitle)
{
    grid->SetRows(200); // several pages, header row repeated
    for (long r = 4; r < 200; ++r)
        grid->SetCellText(r, 1, QString("Row %1").arg(r));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath("grid.pdf"));
    ASSERT_TRUE(grid->PrintGridTo(printer, "Position Setting - Profile 1", 1440, 1440));

    const QByteArray pdf = readAll(pdfPath("grid.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(holdsTitle(pdf, "Position Setting - Profile 1"));
    // The character after "/Page" keeps "/Type /Pages", the page tree node, out of the count.
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

TEST_F(GridPrintTest, PrintMemberAsksForThePrinterFirst)
{
    const QString path = pdfPath("asked.pdf");
    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        // ASSERT_NE leaves just this lambda, not the test, when the dialog is of another type.
        ASSERT_NE(printDialog, nullptr);
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(path);
        dialog.done(QDialog::Accepted); // as chosen in the dialog
    });
    grid->PrintGrid("Parameters", 1, 1, 1440, 1440);
    EXPECT_EQ(fw::interaction().modalRunCount(), 1);
    EXPECT_TRUE(holdsTitle(readAll(path), "Parameters"));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());

    // Cancelling is the user's choice, so it must stay silent, unlike a printer failure.
    fw::interaction().answerNextModal([](QDialog& dialog) { dialog.reject(); });
    grid->PrintGrid("Cancelled", 1, 1, 1440, 1440);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(GridPrintTest, PrinterThatCannotOpenIsReportedAndPrintsNothing)
{
    // filePath only joins names. The subfolder is never created, so the output file cannot be
    // opened.
    const QString path = dir.filePath("missing-folder/grid.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_FALSE(grid->PrintGridTo(printer, "Nowhere"));
    EXPECT_FALSE(QFile::exists(path));

    fw::interaction().answerNextModal([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(path);
        dialog.done(QDialog::Accepted);
    });
    grid->PrintGrid("Nowhere", 1, 1, 1440, 1440);
    // An assertion, because the next line indexes the first message.
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    // The style also carries button bits; the mask leaves the icon part to compare.
    EXPECT_EQ(fw::interaction().shownMessages()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONSTOP));
}
