#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;

namespace controls {

class GridModel;

// What of a grid goes to paper: the visible rows and columns with their sizes in twips.
struct GridPrintJob
{
    QString title;
    QFont font;
    std::vector<int> rows;
    std::vector<long> rowHeights; // twips, one per entry of rows
    std::vector<int> cols;
    std::vector<long> colWidths; // twips, one per entry of cols
    int headerRows = 0;          // the first headerRows entries of rows repeat on every page
    long marginLeft = 1440;      // twips
    long marginTop = 1440;       // twips, also kept at the bottom
};

// Renders a grid page by page: the title on the first page, the header rows on every page,
// the table with its text scaled down when it is wider than the page, a text longer than its cell
// ended with "...".
class GridPrinter
{
public:
    GridPrinter(const GridModel& model, const GridPrintJob& job);

    // False when the printer cannot be opened; nothing is printed then.
    bool print(QPrinter& printer) const;

private:
    int drawRow(QPainter& painter, int rowEntry, int top, double twip) const;

    const GridModel& m_model;
    const GridPrintJob& m_job;
};

} // namespace controls
