#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <array>
#include <functional>
#include <vector>

class QAbstractItemDelegate;
class QTableView;

namespace controls {

// A block of merged cells.
struct GridSpan
{
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
};

// Keeps a grid's header rows and columns in place while its cells scroll: three views of the same
// model laid over the top, the left and the corner of the grid's viewport. They draw only; mouse
// input passes through to the grid, which asks indexAt() for the header cell under the pointer.
class GridFrozenPanes : public QObject
{
    Q_OBJECT

public:
    // The grid must have its model when the panes are made; the panes draw with their own delegate
    // (a delegate's editor signals reach every view that uses it).
    GridFrozenPanes(QTableView* grid, QAbstractItemDelegate* paneDelegate);

    // Follows the grid's header counts and sizes; call after either changes.
    void update(int fixedRows, int fixedCols);
    int frozenHeight() const { return m_height; }
    int frozenWidth() const { return m_width; }
    bool contains(const QPoint& viewportPos) const;
    // The cell drawn at a viewport position of the grid, invalid outside the frozen strips.
    QModelIndex indexAt(const QPoint& viewportPos) const;
    void setSpans(const std::vector<GridSpan>& spans);
    void setRowHidden(int row, bool hidden);
    void setColumnHidden(int col, bool hidden);
    void syncAll();

private:
    enum Pane { Top, Left, Corner };
    QTableView* makePane(QAbstractItemDelegate* delegate);
    void syncSizes(QTableView* pane) const;
    bool showsAllRows(const QTableView* pane) const { return pane == m_panes[Left]; }
    bool showsAllCols(const QTableView* pane) const { return pane == m_panes[Top]; }
    // Applies a change of one row or column to the panes that show it.
    void forRow(int row, const std::function<void(QTableView*)>& change);
    void forCol(int col, const std::function<void(QTableView*)>& change);

    QTableView* m_grid;
    std::array<QTableView*, 3> m_panes{}; // children of the grid
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_height = 0;
    int m_width = 0;
};

} // namespace controls
