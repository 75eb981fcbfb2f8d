#include "cam/CamGridColumns.h"

#include "controls/VSFlexGrid.h"

#include <QScrollBar>
#include <QStyle>

namespace cam {

void FitColumnsToShowAll(CVSFlexGrid& grid)
{
    grid.AutoFitColumns(0, grid.GetCols() - 1);
    int width = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    for (int col = 0; col < grid.model()->columnCount(); ++col) {
        if (!grid.isColumnHidden(col))
            width += grid.columnWidth(col);
    }
    grid.setMinimumWidth(width);
}

} // namespace cam
