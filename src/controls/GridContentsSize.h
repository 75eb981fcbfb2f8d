#pragma once

#include <QSize>

class CVSFlexGrid;

namespace controls {

// The size of a grid's shown rows and columns with its frame: a grid of this size shows every cell
// without scrolling.
QSize GridContentsSize(const CVSFlexGrid& grid);

} // namespace controls
