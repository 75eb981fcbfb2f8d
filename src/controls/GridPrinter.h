#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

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

// Renders a grid page by page: the title on the first page, the header rows on every page, the
// table with its text scaled down when it is wider than the page, but never below a legible size;
// a table still too wide then narrows its widest columns, whose texts go on over more lines.
// A text longer than its cell as on screen ends in "...".
class GridPrinter
{
public:
    // The smallest text a printed table shows, in points.
    static constexpr double kMinTextPoints = 6.0;

    GridPrinter(const GridModel& model, const GridPrintJob& job);

    // False when the printer cannot be opened; nothing is printed then.
    bool print(QPrinter& printer) const;

private:
    // The table laid out in its own (unscaled) device units.
    struct Layout
    {
        double scale = 1.0;
        std::vector<int> fullWidths; // the columns as on screen
        std::vector<int> widths;     // as printed: the widest narrowed to fit the page
        std::vector<int> heights;    // per entry of rows: grown where a text goes on over more lines
    };

    Layout layOut(QPainter& painter, double twip, int available) const;
    double smallestPointSize() const;
    QStringList cellLines(QPainter& painter, const Layout& layout, int rowEntry, size_t colEntry,
                          int padding) const;
    int drawTitle(QPainter& painter, const QRect& room) const;
    int drawRow(QPainter& painter, const Layout& layout, int rowEntry, int top, int padding) const;

    const GridModel& m_model;
    const GridPrintJob& m_job;
};

} // namespace controls
