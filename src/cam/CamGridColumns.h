#pragma once

class CVSFlexGrid;

namespace cam {

// Fits every column of the grid to its texts and keeps the grid at least as wide as its shown
// columns (with room for a vertical scroll bar), so that the window holding it widens to show them.
void FitColumnsToShowAll(CVSFlexGrid& grid);

} // namespace cam
