#pragma once

#include <QSize>

class CVSFlexGrid;

namespace controls {

// The size of a grid's shown rows and columns with its frame: a grid of this size shows every cell
// without scrolling.
QSize GridContentsSize(const CVSFlexGrid& grid);

// Widens the last shown of the columns from firstCol to lastCol as far as the text of the title merged
// over them in the row needs, in the title's font.
void FitMergedTitle(CVSFlexGrid& grid, int row, int firstCol, int lastCol);

// The width a grid needs to show its shown columns whole beside a vertical scroll bar.
int GridFittedWidth(const CVSFlexGrid& grid);

} // namespace controls
