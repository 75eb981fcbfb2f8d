#include "controls/GridContentsSize.h"

#include "controls/VSFlexGrid.h"

namespace controls {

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

} // namespace controls
