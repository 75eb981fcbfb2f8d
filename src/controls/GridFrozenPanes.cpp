/*
 * Lays three table views over a scrolling grid so that its fixed rows and columns stay in sight.
 * Most changes lead to update, which stores the fixed counts, measures the strips on the grid, and
 * places or hides each pane. A hidden pane misses single row and column changes; the full copy in
 * syncSizes makes up for them when update shows it again. Scrolling runs one way, from the grid's
 * scroll bars to the top and left panes, and the corner pane is given no scroll position.
 */
#include "controls/GridFrozenPanes.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace controls {

GridFrozenPanes::GridFrozenPanes(QTableView* grid, QAbstractItemDelegate* paneDelegate)
    : QObject(grid)
    , m_grid(grid)
{
    for (QTableView*& pane : m_panes)
        pane = makePane(paneDelegate);
    // The top pane follows only sideways scrolling and the left pane only vertical scrolling; the
    // other direction is the one each holds still.
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_panes[Top]->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, m_panes[Left]->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        forCol(col, [col, size](QTableView* pane) { pane->setColumnWidth(col, size); });
    });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        forRow(row, [row, size](QTableView* pane) { pane->setRowHeight(row, size); });
    });
}

QTableView* GridFrozenPanes::makePane(QAbstractItemDelegate* delegate)
{
    auto* pane = new QTableView(m_grid);
    pane->setModel(m_grid->model());
    pane->setItemDelegate(delegate);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setAttribute(Qt::WA_TransparentForMouseEvents);
    pane->setFrameShape(QFrame::NoFrame);
    pane->horizontalHeader()->hide();
    pane->verticalHeader()->hide();
    // A zero minimum keeps the pane's hidden headers from imposing a size of their own, which
    // would put its cells out of line with the grid's.
    pane->horizontalHeader()->setMinimumSectionSize(0);
    pane->verticalHeader()->setMinimumSectionSize(0);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll values copied from the grid count as pixels in this mode, so the grid's own bars
    // have to count in pixels too.
    pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pane->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    pane->setSelectionMode(QAbstractItemView::NoSelection);
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setWordWrap(false);
    // Stays hidden until update finds an area for it that is not empty.
    pane->hide();
    return pane;
}

void GridFrozenPanes::syncSizes(QTableView* pane) const
{
    pane->setFont(m_grid->font());
    pane->setPalette(m_grid->palette());
    pane->setShowGrid(m_grid->showGrid());
    // Default sizes go first, because setting them can resize sections that already have their own
    // size.
    pane->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    pane->horizontalHeader()->setDefaultSectionSize(m_grid->horizontalHeader()->defaultSectionSize());
    const int rows = m_grid->model()->rowCount();
    const int cols = m_grid->model()->columnCount();
    // Visits each row and column of the model, which is why update calls this only for a pane that
    // appears or when the fixed counts change.
    for (int r = 0; r < rows; ++r) {
        pane->setRowHidden(r, m_grid->isRowHidden(r));
        pane->setRowHeight(r, m_grid->rowHeight(r));
    }
    for (int c = 0; c < cols; ++c) {
        pane->setColumnHidden(c, m_grid->isColumnHidden(c));
        pane->setColumnWidth(c, m_grid->columnWidth(c));
    }
}

void GridFrozenPanes::syncAll()
{
    // Copies to hidden panes as well, but does not measure or move the strips; that is left to
    // update.
    for (QTableView* pane : m_panes)
        syncSizes(pane);
}

void GridFrozenPanes::update(int fixedRows, int fixedCols)
{
    // Compared before the members are overwritten below.
    const bool shapeChanged = fixedRows != m_fixedRows || fixedCols != m_fixedCols;
    m_fixedRows = fixedRows;
    m_fixedCols = fixedCols;
    m_height = 0;
    // The fixed count may exceed the model's rows, so both bound the loop. Three fixed rows of 20,
    // hidden and 25 pixels give a height of 45.
    for (int r = 0; r < fixedRows && r < m_grid->model()->rowCount(); ++r)
        m_height += m_grid->isRowHidden(r) ? 0 : m_grid->rowHeight(r);
    m_width = 0;
    for (int c = 0; c < fixedCols && c < m_grid->model()->columnCount(); ++c)
        m_width += m_grid->isColumnHidden(c) ? 0 : m_grid->columnWidth(c);

    // The panes are children of the grid, not of its viewport, so they are placed by the
    // viewport's position within the grid.
    const QRect viewport = m_grid->viewport()->geometry();
    // In the order of the Pane enum, since the loop pairs areas and panes by index.
    const QRect areas[] = {
        QRect(viewport.left(), viewport.top(), viewport.width(), m_height),
        QRect(viewport.left(), viewport.top(), m_width, viewport.height()),
        QRect(viewport.left(), viewport.top(), m_width, m_height),
    };
    for (int i = 0; i < int(m_panes.size()); ++i) {
        QTableView* pane = m_panes[i];
        // With one fixed row and no fixed column m_width is 0, so only the top pane is shown.
        const bool wanted = areas[i].width() > 0 && areas[i].height() > 0;
        if (wanted && (shapeChanged || pane->isHidden()))
            syncSizes(pane);
        pane->setGeometry(areas[i]);
        pane->setVisible(wanted);
        if (wanted)
            pane->raise();
    }
    // Repeated after the resize, because a pane's scroll range depends on its size and may have
    // held an earlier value back.
    m_panes[Top]->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value());
    m_panes[Left]->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    // The corner overlaps both other panes and must lie above them, or their scrolled cells would
    // cover it.
    m_panes[Corner]->raise();
}

bool GridFrozenPanes::contains(const QPoint& pos) const
{
    // A strip of size 0 matches nothing, as no position is both >= 0 and < 0.
    return (pos.y() >= 0 && pos.y() < m_height) || (pos.x() >= 0 && pos.x() < m_width);
}

QModelIndex GridFrozenPanes::indexAt(const QPoint& pos) const
{
    if (!contains(pos))
        return {};
    const bool inTop = pos.y() < m_height;
    const bool inLeft = pos.x() < m_width;
    const QTableView* pane = inTop && inLeft ? m_panes[Corner] : (inTop ? m_panes[Top] : m_panes[Left]);
    // Each pane starts at the viewport's top left corner, so the position needs no translation.
    return pane->indexAt(pos);
}

void GridFrozenPanes::setSpans(const std::vector<GridSpan>& spans)
{
    for (QTableView* pane : m_panes) {
        // Cleared first, as setSpan would leave earlier blocks in place elsewhere.
        pane->clearSpans();
        for (const GridSpan& span : spans)
            pane->setSpan(span.row, span.col, span.rowSpan, span.colSpan);
    }
}

void GridFrozenPanes::forRow(int row, const std::function<void(QTableView*)>& change)
{
    for (QTableView* pane : m_panes) {
        // With two fixed rows, a change to row 1 goes to each visible pane, but one to row 5 only
        // to the left pane.
        if (!pane->isHidden() && (row < m_fixedRows || showsAllRows(pane)))
            change(pane);
    }
    // A fixed row alters the strip's height, so the strips are measured again.
    if (row < m_fixedRows)
        update(m_fixedRows, m_fixedCols);
}

void GridFrozenPanes::forCol(int col, const std::function<void(QTableView*)>& change)
{
    for (QTableView* pane : m_panes) {
        if (!pane->isHidden() && (col < m_fixedCols || showsAllCols(pane)))
            change(pane);
    }
    if (col < m_fixedCols)
        update(m_fixedRows, m_fixedCols);
}

void GridFrozenPanes::setRowHidden(int row, bool hidden)
{
    // Hide or show the row in the grid itself before this call: for a fixed row it ends in update,
    // which measures the grid and not the panes.
    forRow(row, [row, hidden](QTableView* pane) { pane->setRowHidden(row, hidden); });
}

void GridFrozenPanes::setColumnHidden(int col, bool hidden)
{
    forCol(col, [col, hidden](QTableView* pane) { pane->setColumnHidden(col, hidden); });
}

} // namespace controls
