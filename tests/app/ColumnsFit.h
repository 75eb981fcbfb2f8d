#pragma once

// Whether a grid shows its columns whole: every shown column as wide as its header and its widest
// shown cell in the grid's own font, and the columns within the grid without a horizontal scroll bar.
#include "controls/GridModel.h"
#include "controls/VSFlexGrid.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace columnsfit {

// The width of the shown columns from the cell's over the columns it spans.
inline int spannedWidth(const CVSFlexGrid& grid, int row, int col)
{
    int width = 0;
    for (int c = col; c < col + grid.columnSpan(row, col); ++c)
        width += grid.isColumnHidden(c) ? 0 : grid.columnWidth(c);
    return width;
}

// A merged cell right of the first of its span: the text is looked at where the span begins.
inline bool continuesSpan(const CVSFlexGrid& grid, int row, int col)
{
    return col > 0 && grid.columnSpan(row, col) > 1 && grid.columnSpan(row, col - 1) > 1 &&
           grid.GetCellText(row, col) == grid.GetCellText(row, col - 1);
}

inline void expectColumnsFit(const CVSFlexGrid& grid)
{
    const auto& model = dynamic_cast<const controls::GridModel&>(*grid.model());
    int columns = 0;
    for (int col = 0; col < model.columnCount(); ++col) {
        if (grid.isColumnHidden(col))
            continue;
        columns += grid.columnWidth(col);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex cell = model.index(row, col);
            const QString text = cell.data().toString();
            if (grid.isRowHidden(row) || text.isEmpty() || model.isCheckBoxCell(row, col) ||
                continuesSpan(grid, row, col))
                continue;
            const int needed = QFontMetrics(cell.data(Qt::FontRole).value<QFont>()).horizontalAdvance(text);
            EXPECT_LE(needed, spannedWidth(grid, row, col))
                << "row " << row << " column " << col << ": \"" << text.toStdString() << "\"";
        }
    }
    EXPECT_LE(columns, grid.viewport()->width());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
}

} // namespace columnsfit
