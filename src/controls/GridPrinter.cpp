#include "controls/GridPrinter.h"

#include "controls/GridModel.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace controls {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kTextPaddingTwips = 60;

} // namespace

GridPrinter::GridPrinter(const GridModel& model, const GridPrintJob& job)
    : m_model(model)
    , m_job(job)
{}

int GridPrinter::drawRow(QPainter& painter, int rowEntry, int top, double twip) const
{
    const int row = m_job.rows[rowEntry];
    const int height = qRound(m_job.rowHeights[rowEntry] * twip);
    const int padding = qRound(kTextPaddingTwips * twip);
    int left = 0;
    for (size_t i = 0; i < m_job.cols.size(); ++i) {
        const int col = m_job.cols[i];
        const int width = qRound(m_job.colWidths[i] * twip);
        const QRect cell(left, top, width, height);
        const QModelIndex index = m_model.index(row, col);
        painter.fillRect(cell, index.data(Qt::BackgroundRole).value<QColor>());
        const QVariant fore = index.data(Qt::ForegroundRole);
        painter.setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
        painter.setFont(index.data(Qt::FontRole).value<QFont>());
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        // A text longer than its cell ends in "..." as on screen, not in the next cell.
        const QRect textRect = cell.adjusted(padding, 0, -padding, 0);
        const QString text =
            painter.fontMetrics().elidedText(m_model.text(row, col), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, align | Qt::TextSingleLine, text);
        painter.setPen(QColor(Qt::gray));
        painter.drawRect(cell);
        left += width;
    }
    return height;
}

bool GridPrinter::print(QPrinter& printer) const
{
    printer.setDocName(m_job.title);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double twip = painter.device()->logicalDpiY() / kTwipsPerInch;
    const int pageWidth = painter.device()->width();
    const int pageHeight = painter.device()->height();
    const int left = qRound(m_job.marginLeft * twip);
    const int top = qRound(m_job.marginTop * twip);
    const int bottom = pageHeight - top;

    QFont titleFont = m_job.font;
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    painter.setFont(titleFont);
    const int titleHeight = painter.fontMetrics().height() * 2;
    painter.setPen(Qt::black);
    painter.drawText(QRect(left, top, pageWidth - 2 * left, titleHeight), Qt::AlignLeft | Qt::AlignTop,
                     m_job.title);

    const long tableTwips = std::accumulate(m_job.colWidths.begin(), m_job.colWidths.end(), 0L);
    const double available = std::max(1, pageWidth - 2 * left);
    const double scale = tableTwips * twip > available ? available / (tableTwips * twip) : 1.0;

    // A table wider than the page is scaled down whole, its text with it; rows are placed in the
    // table's own (unscaled) units.
    painter.save();
    painter.translate(left, 0);
    painter.scale(scale, scale);
    const int tableTop = qRound(top / scale);
    const int tableBottom = qRound(bottom / scale);
    int y = qRound((top + titleHeight) / scale);
    const int rowCount = int(m_job.rows.size());
    for (int entry = 0; entry < rowCount; ++entry) {
        const int height = qRound(m_job.rowHeights[entry] * twip);
        if (y + height > tableBottom && entry >= m_job.headerRows && y > tableTop) {
            printer.newPage();
            y = tableTop;
            for (int header = 0; header < m_job.headerRows; ++header)
                y += drawRow(painter, header, y, twip);
        }
        y += drawRow(painter, entry, y, twip);
    }
    painter.restore();
    return painter.end();
}

} // namespace controls
