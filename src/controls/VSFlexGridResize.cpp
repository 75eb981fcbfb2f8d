#include "controls/VSFlexGrid.h"

#include "controls/GridModel.h"

#include <QMouseEvent>

#include <algorithm>

// ---- column widths changed by the user: a drag on the right edge of a column in the header rows

namespace {

constexpr int kEdgeGrip = 3;        // pixels on either side of a column's edge that catch the mouse
constexpr int kNarrowestColumn = 4; // pixels a dragged column keeps

} // namespace

void CVSFlexGrid::SetAllowUserResizing(long mode)
{
    m_allowUserResizing = mode;
    if (mode == 0)
        viewport()->unsetCursor();
}

int CVSFlexGrid::resizeEdgeAt(const QPoint& pos) const
{
    if (m_allowUserResizing == 0)
        return -1;
    const QModelIndex cell = cellAt(pos);
    if (!cell.isValid() || cell.row() >= m_model->fixedRows())
        return -1;
    const QModelIndex left = cellAt(pos - QPoint(kEdgeGrip, 0));
    const QModelIndex right = cellAt(pos + QPoint(kEdgeGrip, 0));
    if (!left.isValid() || (right.isValid() && right.column() == left.column()))
        return -1;
    return left.column();
}

bool CVSFlexGrid::beginColumnResize(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return false;
    const int col = resizeEdgeAt(event.position().toPoint());
    if (col < 0)
        return false;
    m_resizeCol = col;
    m_resizeStartX = event.position().toPoint().x();
    m_resizeStartWidth = columnWidth(col);
    return true;
}

bool CVSFlexGrid::followColumnResize(const QMouseEvent& event)
{
    const QPoint pos = event.position().toPoint();
    if (m_resizeCol < 0) {
        if (m_allowUserResizing != 0 && event.buttons() == Qt::NoButton) {
            if (resizeEdgeAt(pos) >= 0)
                viewport()->setCursor(Qt::SplitHCursor);
            else
                viewport()->unsetCursor();
        }
        return false;
    }
    setColumnWidth(m_resizeCol, std::max(kNarrowestColumn, m_resizeStartWidth + pos.x() - m_resizeStartX));
    return true;
}

bool CVSFlexGrid::endColumnResize()
{
    if (m_resizeCol < 0)
        return false;
    m_resizeCol = -1;
    return true;
}
