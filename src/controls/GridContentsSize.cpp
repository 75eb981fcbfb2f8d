/*
 * Computes the pixel size a grid needs to show its visible rows and columns, and widens columns
 * for a merged title. A title should be fitted before the size is taken, since fitting changes a
 * column width.
 */
#include "controls/GridContentsSize.h"

#include "controls/VSFlexGrid.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

namespace controls {

namespace {
constexpr int kTitlePadding = 6; // pixels on each side of a merged title, as of a fitted cell
}

QSize GridContentsSize(const CVSFlexGrid& grid)
{
    int width = 2 * grid.frameWidth();
    for (int col = 0; col < grid.model()->columnCount(); ++col) {
        if (!grid.isColumnHidden(col))
            width += grid.columnWidth(col);
    }
    int height = 2 * grid.frameWidth();
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        if (!grid.isRowHidden(row))
            height += grid.rowHeight(row);
    }
    return QSize(width, height);
}

// The last visible column takes the whole shortfall: if 120 pixels are needed and the columns have
// 60 and 40, the second becomes 60. Nothing is ever narrowed, and a range with all columns hidden
// is left alone.
void FitMergedTitle(CVSFlexGrid& grid, int row, int firstCol, int lastCol)
{
    const QModelIndex title = grid.model()->index(row, firstCol);
    const QFontMetrics metrics(title.data(Qt::FontRole).value<QFont>());
    const int needed = metrics.horizontalAdvance(title.data().toString()) + 2 * kTitlePadding;
    int shown = 0;
    int lastShown = -1;
    for (int col = firstCol; col <= lastCol; ++col) {
        if (!grid.isColumnHidden(col)) {
            shown += grid.columnWidth(col);
            lastShown = col;
        }
    }
    if (lastShown >= 0 && needed > shown)
        grid.setColumnWidth(lastShown, grid.columnWidth(lastShown) + needed - shown);
}

int GridFittedWidth(const CVSFlexGrid& grid)
{
    // The larger of the two measures is reserved, whether or not the scroll bar is showing.
    const int scrollBar = qMax(grid.verticalScrollBar()->sizeHint().width(),
                               grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid));
    return GridContentsSize(grid).width() + scrollBar;
}

} // namespace controls
