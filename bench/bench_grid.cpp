/*
 * Times refilling a parameter table and switching its group filter on a shown grid. setUpGrid
 * prepares the header and columns once per benchmark, and fill adds the data rows and fits the
 * columns. Each iteration ends by processing pending events, so work the grid has queued is
 * counted too.
 */
#include "controls/VSFlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr long kRows = 200;
constexpr long kCols = 13;

// A parameter table as the parameters window sets it up: one header row, hidden data columns.
void setUpGrid(CVSFlexGrid& grid)
{
    grid.resize(1000, 700);
    grid.SetRows(1);
    grid.SetCols(kCols);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(0);
    grid.SetFontName("Arial");
    grid.SetFontSize(8.0f);
    for (long c = 0; c < kCols; ++c)
        grid.SetCellText(0, c, QString("Column %1").arg(c));
    for (long c = 9; c < kCols; ++c)
        grid.SetColHidden(c, true);
    grid.show();
}

void fill(CVSFlexGrid& grid)
{
    grid.SetRedraw(0);
    // Row 0 is the header, so 200 data rows need 201 rows.
    grid.SetRows(kRows + 1);
    for (long r = 1; r <= kRows; ++r) {
        grid.SetCellText(r, 0, "*");
        // Three hexadecimal digits, then all in upper case: row 10 gives PN00A, row 200 gives
        // PN0C8.
        grid.SetCellText(r, 1, QString("Pn%1").arg(r, 3, 16, QChar('0')).toUpper());
        for (long c = 2; c < kCols; ++c)
            grid.SetCellText(r, c, QString::number(r * c));
        // Replaces the number the loop wrote. Odd rows get Speed and even rows Position, 100 of
        // each.
        grid.SetCellText(r, 10, r % 2 ? "Speed" : "Position"); // the group column
    }
    grid.SetRedraw(1);
    grid.AutoFitColumns(0, grid.GetCols() - 1, 0, 0);
}

void BM_FillGrid(benchmark::State& state)
{
    CVSFlexGrid grid;
    setUpGrid(grid);
    for (auto _ : state) {
        // Back to the header alone, so that each iteration adds the data rows anew.
        grid.SetRows(1);
        fill(grid);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

// Switching the group filter: every data row shown or hidden by its group cell.
void BM_FilterHalfTheRows(benchmark::State& state)
{
    CVSFlexGrid grid;
    setUpGrid(grid);
    fill(grid);
    bool speed = true;
    for (auto _ : state) {
        const QString group = speed ? "Speed" : "Position";
        for (long r = 1; r < grid.GetRows(); ++r)
            grid.SetRowHidden(r, grid.GetCellText(r, 10) != group);
        // The current row moves to the first one still shown: row 1 for Speed, row 2 for Position.
        for (long r = 1; r < grid.GetRows(); ++r) {
            if (!grid.GetRowHidden(r)) {
                grid.SetCurrentRow(r);
                break;
            }
        }
        QApplication::processEvents();
        // Alternating makes every data row change state from the second iteration on; repeating
        // one group would change none.
        speed = !speed;
    }
}
BENCHMARK(BM_FilterHalfTheRows)->Unit(benchmark::kMillisecond);

} // namespace
