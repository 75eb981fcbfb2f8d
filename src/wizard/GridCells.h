#pragma once

class CVSFlexGrid;

namespace wizard {

// Check-box cells of the wizard's grids: a cell is checked when its value is not zero and is set
// with the texts "TRUE" and "FALSE".
bool IsCellChecked(const CVSFlexGrid& grid, long row, long col);
void SetCellChecked(CVSFlexGrid& grid, long row, long col, bool checked);

// Lets the grid ask for the room its shown cells take.
void FitGridToContents(CVSFlexGrid& grid);
// Makes the grid exactly as large as its shown cells.
void FixGridToContents(CVSFlexGrid& grid);
// Twips of a width in pixels of the grid's screen.
long TwipsOfWidth(const CVSFlexGrid& grid, int pixels);

// Twips for a row of the given number of text lines in the grid's font.
long RowHeightForLines(const CVSFlexGrid& grid, int lines);

} // namespace wizard
