/*
 * Prints the chosen rows and columns of a grid over as many pages as they need. print() opens the
 * painter, draws the title in page units, lets layOut() settle the scale, column widths and row
 * heights, then draws row after row through drawRow(). Layout and drawing both take a cell's lines
 * from cellLines(), so the height reserved for a row matches the text put into it. cellLines()
 * also leaves the cell's font set in the painter, and both of its callers rely on that.
 */
#include "controls/GridPrinter.h"

#include "controls/GridModel.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <numeric>

namespace controls {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kTextPaddingTwips = 60;
constexpr int kMinColumnCharacters = 4; // a narrowed column keeps room for this many characters

// The text broken into lines of at most the width: at spaces where it can, anywhere where it must.
QStringList wrapped(const QString& text, const QFont& font, QPaintDevice* device, int width)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // A line has no extent until its width is set, so setLineWidth() must come before the start
    // and length are read. Trimming drops the blanks at the breaks, which would push centred or
    // right-aligned lines off their place.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // layOut() adds lines - 1 line spacings to a row, so the list must hold at least one entry.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// The level at which the widest columns are cut so that all fit the room; 0 when they cannot.
int cutLevel(std::vector<int> widths, int room, int smallest)
{
    std::sort(widths.begin(), widths.end(), std::greater<>());
    const long total = std::accumulate(widths.begin(), widths.end(), 0L);
    long cut = 0; // width of the columns cut so far
    // Tries to cut the widest column alone, then the two widest and so on, until the level is no
    // lower than the next column, which then stays whole. Widths 500, 300 and 100 in a room of
    // 600: cutting one gives 600 - 400 = 200, below 300; cutting two gives (600 - 100) / 2 = 250,
    // above 100, so the columns become 250, 250 and 100.
    for (size_t count = 1; count <= widths.size(); ++count) {
        cut += widths[count - 1];
        const long level = (room - (total - cut)) / long(count);
        if (count == widths.size() || level >= widths[count])
            return level >= smallest ? int(level) : 0;
    }
    return 0;
}

} // namespace

// Both arguments are kept by reference and must outlive this object.
GridPrinter::GridPrinter(const GridModel& model, const GridPrintJob& job)
    : m_model(model)
    , m_job(job)
{}

double GridPrinter::smallestPointSize() const
{
    double smallest = m_job.font.pointSizeF();
    for (int row : m_job.rows) {
        for (int col : m_job.cols) {
            // A font sized in pixels reports a point size of -1 and is passed over.
            const double size = m_model.index(row, col).data(Qt::FontRole).value<QFont>().pointSizeF();
            if (size > 0 && (smallest <= 0 || size < smallest))
                smallest = size;
        }
    }
    return smallest;
}

GridPrinter::Layout GridPrinter::layOut(QPainter& painter, double twip, int available) const
{
    Layout layout;
    for (long width : m_job.colWidths)
        layout.fullWidths.push_back(qRound(width * twip));
    layout.widths = layout.fullWidths;
    const long tableWidth = std::accumulate(layout.fullWidths.begin(), layout.fullWidths.end(), 0L);
    const double fitScale = tableWidth > available ? double(available) / double(tableWidth) : 1.0;
    const double smallest = smallestPointSize();
    // Scaling stops where the smallest text would fall below kMinTextPoints: 8 point text may
    // shrink to 6 / 8 = 0.75. If 5000 units are available for a table of 10000, the fit would be
    // 0.5, so 0.75 wins and the columns must be cut to 5000 / 0.75 = 6666 units. Without a usable
    // point size the plain fit is taken and no column is narrowed.
    const double legibleScale = smallest > 0 ? std::min(1.0, kMinTextPoints / smallest) : fitScale;
    layout.scale = std::max(fitScale, legibleScale);

    // Still too wide at a legible size: the widest columns give up width down to a common level.
    if (layout.scale > fitScale) {
        painter.setFont(m_job.font);
        // A narrowed column must hold kMinColumnCharacters average characters of the job's font
        // plus the padding on both sides; for a level below that cutLevel() returns 0.
        const int smallestColumn = kMinColumnCharacters * painter.fontMetrics().averageCharWidth() +
                                   2 * qRound(kTextPaddingTwips * twip);
        const int level = cutLevel(layout.fullWidths, int(available / layout.scale), smallestColumn);
        if (level > 0) {
            for (int& width : layout.widths)
                width = std::min(width, level);
        } else {
            layout.scale = fitScale; // no legible way to fit: scaled whole as before
        }
    }

    const int padding = qRound(kTextPaddingTwips * twip);
    for (size_t entry = 0; entry < m_job.rows.size(); ++entry) {
        const int nominal = qRound(m_job.rowHeights[entry] * twip);
        int height = nominal;
        for (size_t i = 0; i < m_job.cols.size(); ++i) {
            // A column at its full width gives one elided line, which the nominal height already
            // holds.
            if (layout.widths[i] == layout.fullWidths[i])
                continue;
            const qsizetype lines = cellLines(painter, layout, int(entry), i, padding).size();
            // The nominal height covers the first line, so only further lines add to it: 300 units
            // with three lines at a spacing of 200 become 700. The highest cell decides for the
            // row.
            height = std::max(height, nominal + int(lines - 1) * painter.fontMetrics().lineSpacing());
        }
        layout.heights.push_back(height);
    }
    return layout;
}

// The cell's text as printed, in the painter's font set to the cell's: as on screen (ended in "..."
// when longer than the column there), over as many lines as a narrowed column needs.
QStringList GridPrinter::cellLines(QPainter& painter, const Layout& layout, int rowEntry, size_t colEntry,
                                   int padding) const
{
    const int row = m_job.rows[rowEntry];
    const int col = m_job.cols[colEntry];
    const QFont font = m_model.index(row, col).data(Qt::FontRole).value<QFont>();
    painter.setFont(font);
    // Elided against the full width, not the narrowed one, so that narrowing a column moves text
    // to further lines instead of cutting off more of it.
    const QString shown = painter.fontMetrics().elidedText(m_model.text(row, col), Qt::ElideRight,
                                                           layout.fullWidths[colEntry] - 2 * padding);
    const int width = layout.widths[colEntry] - 2 * padding;
    if (layout.widths[colEntry] == layout.fullWidths[colEntry] ||
        painter.fontMetrics().horizontalAdvance(shown) <= width)
        return {shown};
    return wrapped(shown, font, painter.device(), width);
}

int GridPrinter::drawRow(QPainter& painter, const Layout& layout, int rowEntry, int top, int padding) const
{
    const int row = m_job.rows[rowEntry];
    const int height = layout.heights[rowEntry];
    int left = 0;
    for (size_t i = 0; i < m_job.cols.size(); ++i) {
        const int col = m_job.cols[i];
        const QRect cell(left, top, layout.widths[i], height);
        const QModelIndex index = m_model.index(row, col);
        painter.fillRect(cell, index.data(Qt::BackgroundRole).value<QColor>());
        const QStringList lines = cellLines(painter, layout, rowEntry, i, padding);
        const QVariant fore = index.data(Qt::ForegroundRole);
        painter.setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        const QRect textRect = cell.adjusted(padding, 0, -padding, 0);
        // A single line keeps the cell's own alignment; several keep only its horizontal part and
        // are centred vertically in the grown row.
        if (lines.size() == 1)
            painter.drawText(textRect, align | Qt::TextSingleLine, lines.front());
        else
            painter.drawText(textRect, (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                             lines.join(QLatin1Char('\n')));
        painter.setPen(QColor(Qt::gray));
        painter.drawRect(cell);
        left += layout.widths[i];
    }
    return height;
}

// The title over the first page, on more lines when it is wider than the page; its height with the
// gap below it.
int GridPrinter::drawTitle(QPainter& painter, const QRect& room) const
{
    QFont titleFont = m_job.font;
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    QRect used;
    // The rectangle really filled comes back in used. It is in page units, as print() calls this
    // before it scales the painter.
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_job.title, &used);
    return used.height() + painter.fontMetrics().height();
}

bool GridPrinter::print(QPrinter& printer) const
{
    printer.setDocName(m_job.title);
    // Puts the origin at the paper's corner, so that the job's margins count from the edge of the
    // paper.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Device units per twip: at 1200 dpi this is 1200 / 1440 = 0.83, so a margin of 1440 twips
    // takes 1200 units.
    const double twip = painter.device()->logicalDpiY() / kTwipsPerInch;
    const int pageWidth = painter.device()->width();
    const int pageHeight = painter.device()->height();
    const int left = qRound(m_job.marginLeft * twip);
    const int top = qRound(m_job.marginTop * twip);
    const int bottom = pageHeight - top;
    // At least 1, since a width of zero could give a scale of zero, and the positions below are
    // divided by the scale.
    const int available = std::max(1, pageWidth - 2 * left);

    const int titleHeight = drawTitle(painter, QRect(left, top, available, bottom - top));
    const Layout layout = layOut(painter, twip, available);
    const int padding = qRound(kTextPaddingTwips * twip);

    // Rows are placed in the table's own (unscaled) units.
    painter.save();
    // Translated before scaling, so the left margin stays in page units while the columns start at
    // 0.
    painter.translate(left, 0);
    painter.scale(layout.scale, layout.scale);
    // Dividing by the scale keeps a position at the same spot on paper: at 0.75 a top of 1200
    // becomes 1600, which is drawn at 1200.
    const int tableTop = qRound(top / layout.scale);
    const int tableBottom = qRound(bottom / layout.scale);
    int y = qRound((top + titleHeight) / layout.scale);
    const int rowCount = int(m_job.rows.size());
    for (int entry = 0; entry < rowCount; ++entry) {
        const int height = layout.heights[size_t(entry)];
        // Header rows never break the page, and once a later row does, entries 0 to headerRows - 1
        // are sure to exist for the repeat. A row already at the top of the table area stays
        // there, since a new page would give it no more room.
        if (y + height > tableBottom && entry >= m_job.headerRows && y > tableTop) {
            printer.newPage();
            y = tableTop;
            for (int header = 0; header < m_job.headerRows; ++header)
                y += drawRow(painter, layout, header, y, padding);
        }
        y += drawRow(painter, layout, entry, y, padding);
    }
    painter.restore();
    return painter.end();
}

} // namespace controls
