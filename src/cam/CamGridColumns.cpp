/*
 * Fits the columns to their contents and widens the grid's minimum by a scroll bar, so that one
 * can appear without hiding a column.
 */
#include "cam/CamGridColumns.h"

#include "controls/GridContentsSize.h"
#include "controls/VSFlexGrid.h"

#include <QStyle>

namespace cam {

void FitColumnsToShowAll(CVSFlexGrid& grid)
{
    grid.AutoFitColumns(0, grid.GetCols() - 1);
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    grid.setMinimumWidth(controls::GridContentsSize(grid).width() + scrollBar);
}

} // namespace cam
