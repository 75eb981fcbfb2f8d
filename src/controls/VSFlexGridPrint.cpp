/*
 * Prints the part of a grid that is not hidden. PrintGrid turns its optional arguments into
 * printer settings, may let the user change them in a dialog and reports a failed print in a
 * message box. PrintGridTo gathers the rows and columns to print, with their sizes, into a job for
 * GridPrinter. It commits a pending edit itself, so it also works when called directly with a
 * printer already set up.
 */
#include "controls/VSFlexGrid.h"

#include "controls/GridModel.h"
#include "controls/GridPrinter.h"
#include "controls/PrintDialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QPrinter>

void CVSFlexGrid::PrintGrid(const QString& title, std::optional<long> showDialog,
                            std::optional<long> orientation, std::optional<long> marginLeft,
                            std::optional<long> marginTop, const QString& projectFile)
{
    // A typed value the grid refuses holds the print back; its check has been shown.
    if (!commitPendingEdit())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // Only 2 gives landscape; a missing value or another number prints portrait.
    printer.setPageOrientation(orientation.value_or(1) == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (showDialog.value_or(0) != 0 && !controls::RunPrintDialog(printer, this, projectFile))
        return;
    if (!PrintGridTo(printer, title, marginLeft.value_or(1440), marginTop.value_or(1440)))
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("The printer could not be opened.")),
                                     {}, fw::MB_OK | fw::MB_ICONSTOP, this);
}

bool CVSFlexGrid::PrintGridTo(QPrinter& printer, const QString& title, long marginLeft, long marginTop)
{
    if (!commitPendingEdit())
        return false;
    controls::GridPrintJob job;
    job.title = title;
    job.font = font();
    job.marginLeft = std::max(marginLeft, 0L);
    job.marginTop = std::max(marginTop, 0L);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->row(r).hidden)
            continue;
        job.rows.push_back(r);
        job.rowHeights.push_back(GetRowHeight(r));
        // Rows are visited in ascending order, so the header rows are the leading entries of
        // job.rows. With two fixed rows of which row 0 is hidden, headerRows ends at 1.
        if (r < m_model->fixedRows())
            ++job.headerRows;
    }
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        job.cols.push_back(c);
        job.colWidths.push_back(GetColWidth(c));
    }
    return controls::GridPrinter(*m_model, job).print(printer);
}
