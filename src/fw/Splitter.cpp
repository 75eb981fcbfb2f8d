/*
 * Arranges rows x columns of panes with QSplitter. A single row or column uses the splitter
 * itself, while a grid puts one horizontal splitter per row into the vertical outer one;
 * rowSplitter and paneIndex hide the difference from the other methods. Each pane starts as a
 * placeholder, so every position exists before SetPane fills it. Wanted sizes are stored, with 0
 * for a pane that shares the rest, and applied again as a whole when one is set.
 */
#include "fw/Splitter.h"

#include <algorithm>

namespace fw {

namespace {
// Marks a placeholder, which GetPane reports as an empty pane; a real pane must not carry this
// object name.
constexpr const char* kEmptyPaneName = "fwEmptyPane";

QWidget* makeEmptyPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(kEmptyPaneName);
    return pane;
}

// Fixed panes keep their preferred size; the others share what is left.
void applySizes(QSplitter& splitter, const std::vector<int>& preferred)
{
    const int total = splitter.orientation() == Qt::Horizontal ? splitter.width() : splitter.height();
    int fixed = 0;
    int flexible = 0;
    for (int size : preferred) {
        fixed += std::max(size, 0);
        flexible += size > 0 ? 0 : 1;
    }
    // Sizes {200, 0, 0} in a width of 1200 give the two open panes (1200 - 200) / 2 = 500 each.
    // The floor of 1000 gives a usable share while the splitter has no real size yet, and without
    // open panes the division is skipped.
    const int share = flexible ? std::max((std::max(total, 1000) - fixed) / flexible, 1) : 0;
    QList<int> sizes;
    for (std::size_t i = 0; i < preferred.size(); ++i) {
        sizes << (preferred[i] > 0 ? preferred[i] : share);
        // Factor 0 lets a fixed pane keep its size when the splitter grows; the others take the
        // new space.
        splitter.setStretchFactor(int(i), preferred[i] > 0 ? 0 : 1);
    }
    splitter.setSizes(sizes);
}
} // namespace

// Counts below 1 become 1. The vectors take their length from m_nRows and m_nColumns, which must
// therefore stay declared before them.
Splitter::Splitter(int rows, int columns, QWidget* parent)
    : QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal, parent)
    , m_nRows(std::max(rows, 1))
    , m_nColumns(std::max(columns, 1))
    , m_rowHeights(std::size_t(m_nRows), 0)
    , m_columnWidths(std::size_t(m_nColumns), 0)
{
    setChildrenCollapsible(false);
    const bool grid = m_nRows > 1 && m_nColumns > 1;
    if (grid) {
        for (int row = 0; row < m_nRows; ++row) {
            auto* rowSplitter = new QSplitter(Qt::Horizontal);
            rowSplitter->setChildrenCollapsible(false);
            for (int column = 0; column < m_nColumns; ++column)
                rowSplitter->addWidget(makeEmptyPane());
            addWidget(rowSplitter);
        }
    } else {
        for (int pane = 0; pane < std::max(m_nRows, m_nColumns); ++pane)
            addWidget(makeEmptyPane());
    }
}

bool Splitter::SetPane(int row, int column, QWidget* widget)
{
    if (!widget || !inside(row, column))
        return false;
    QSplitter* splitter = rowSplitter(row);
    // replaceWidget hands the old pane back without a parent, so it has to be deleted here;
    // pointers to it are invalid afterwards.
    QWidget* previous = splitter->replaceWidget(paneIndex(row, column), widget);
    if (previous && previous != widget)
        delete previous;
    return true;
}

QWidget* Splitter::GetPane(int row, int column) const
{
    if (!inside(row, column))
        return nullptr;
    QWidget* pane = rowSplitter(row)->widget(paneIndex(row, column));
    return pane && pane->objectName() == QLatin1String(kEmptyPaneName) ? nullptr : pane;
}

void Splitter::SetRowHeight(int row, int height)
{
    // A single row fills the whole height, so a height for it is ignored.
    if (row < 0 || row >= m_nRows || m_nRows < 2)
        return;
    m_rowHeights[std::size_t(row)] = height;
    applySizes(*this, m_rowHeights);
}

void Splitter::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_nColumns || m_nColumns < 2)
        return;
    m_columnWidths[std::size_t(column)] = width;
    if (m_nRows > 1) {
        // Every row has its own splitter, and all get the same widths so that the columns line up.
        for (int row = 0; row < m_nRows; ++row)
            applySizes(*rowSplitter(row), m_columnWidths);
    } else {
        applySizes(*this, m_columnWidths);
    }
}

QSplitter* Splitter::rowSplitter(int row) const
{
    if (m_nRows > 1 && m_nColumns > 1)
        return qobject_cast<QSplitter*>(widget(row));
    return const_cast<Splitter*>(this);
}

// Pane (2, 0) of a 3 x 1 splitter and pane (0, 2) of a 1 x 3 one both have index 2; in a grid the
// index counts within the row.
int Splitter::paneIndex(int row, int column) const
{
    if (m_nRows > 1 && m_nColumns > 1)
        return column;
    return m_nRows > 1 ? row : column;
}

bool Splitter::inside(int row, int column) const
{
    return row >= 0 && row < m_nRows && column >= 0 && column < m_nColumns;
}

} // namespace fw
