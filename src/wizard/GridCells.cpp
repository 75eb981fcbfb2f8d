/*
 * Helpers for a grid's check-box cells and for its size, which turn pixels into twips through the
 * grid's own logical DPI.
 */
#include "wizard/GridCells.h"

#include "controls/GridContentsSize.h"
#include "controls/VSFlexGrid.h"
#include "platform/TextHelpers.h"

#include <QFontMetrics>

namespace wizard {

namespace {
constexpr int kTwipsPerInch = 1440;
constexpr int kRowPadding = 6; // pixels above and below the text
} // namespace

bool IsCellChecked(const CVSFlexGrid& grid, long row, long col)
{
    return grid.GetCellValue(row, col) != 0.0;
}

void SetCellChecked(CVSFlexGrid& grid, long row, long col, bool checked)
{
    grid.SetCellText(row, col, BoolText(checked));
}

void FitGridToContents(CVSFlexGrid& grid)
{
    grid.setMinimumSize(controls::GridContentsSize(grid));
}

void FixGridToContents(CVSFlexGrid& grid)
{
    FitGridToContents(grid);
    grid.setMaximumSize(grid.minimumSize());
}

long TwipsOfWidth(const CVSFlexGrid& grid, int pixels)
{
    // Multiplying before the integer division keeps the precision: 20 pixels at 96 DPI give 20 *
    // 1440 / 96 = 300 twips.
    return long(pixels) * kTwipsPerInch / grid.logicalDpiX();
}

long RowHeightForLines(const CVSFlexGrid& grid, int lines)
{
    // The padding is added once for the whole row, not once per line.
    const int pixels = lines * QFontMetrics(grid.font()).lineSpacing() + kRowPadding;
    return long(pixels) * kTwipsPerInch / grid.logicalDpiY();
}

} // namespace wizard
