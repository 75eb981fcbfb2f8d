/*
 * Stores the grid's cells by row and serves them to Qt views. Each row must hold one cell per
 * column, which resizeCells restores when rows or columns are added or removed, because data and
 * the accessors index without checks. Changes of shape run between Qt's begin and end calls.
 * Writes through cell(), row() or column() signal nothing, so cellsChanged has to follow for views
 * to repaint. Sorting moves whole rows and remaps persistent indexes so that they stay with their
 * rows.
 */
#include "controls/GridModel.h"

#include "controls/GridColors.h"

#include <algorithm>

namespace controls {

namespace {

// Held in 64 bits so that it stays positive and cannot be mistaken for kNoColor, which is -1.
constexpr qint64 kButtonFace = 0x8000000F;

bool isTrueText(const QString& text)
{
    // Only this word, in either case, counts as checked; "1" or an empty text reads as unchecked.
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// Numbers compare as numbers, anything else as text without regard to case; numbers come first.
int compareTexts(const QString& a, const QString& b)
{
    // "9" comes before "10", "10" before "abc", and "abc" equals "ABC". An empty text is not a
    // number, so it sorts after the numbers.
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y ? -1 : (x > y ? 1 : 0);
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool GridModel::isCheckBoxCell(int row, int col) const
{
    // A group row shows its text even in a check box column.
    return !isHeaderCell(row, col) && !m_rows[row].group && m_columns[col].dataType == kCheckBoxType;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    const GridCell& cell = m_rows[r].cells[c];
    switch (role) {
    case Qt::DisplayRole:
        // The text of a check box cell is held back from display only; EditRole still returns it.
        return isCheckBoxCell(r, c) ? QVariant() : QVariant(cell.text);
    case Qt::EditRole:
        return cell.text;
    case Qt::CheckStateRole:
        if (!isCheckBoxCell(r, c))
            return {};
        return isTrueText(cell.text) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // A colour set on the cell wins over the header colour and the grid's background.
        if (cell.backColor != GridCell::kNoColor)
            return colorOf(cell.backColor);
        return colorOf(isHeaderCell(r, c) ? kButtonFace : m_backColor);
    case Qt::ForegroundRole:
        if (cell.foreColor != GridCell::kNoColor)
            return colorOf(cell.foreColor);
        // No value leaves the text colour to the view's palette.
        return {};
    case Qt::FontRole:
        return (cell.bold || m_rows[r].group) ? m_boldFont : m_font;
    case Qt::TextAlignmentRole:
        if (cell.centred || isCheckBoxCell(r, c))
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isHeaderCell(index.row(), index.column()))
        return Qt::ItemIsEnabled;
    // Without ItemIsUserCheckable the base delegate does not toggle check boxes, so a click is
    // left to the grid's own delegate.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void GridModel::resizeCells(GridRow& row) const
{
    // Added cells start empty with no colours set; surplus ones are dropped from the end.
    row.cells.resize(m_columns.size());
}

void GridModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int current = int(m_rows.size());
    if (rows > current) {
        // Qt takes the last row inclusively: growing from 3 to 5 rows announces 3 to 4. The new
        // rows get their cells before endInsertRows, when views may start reading them.
        beginInsertRows({}, current, rows - 1);
        m_rows.resize(rows);
        for (int r = current; r < rows; ++r)
            resizeCells(m_rows[r]);
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_rows.resize(rows);
        endRemoveRows();
    }
}

void GridModel::setColumnCount(int cols)
{
    cols = std::max(cols, 0);
    const int current = int(m_columns.size());
    if (cols > current) {
        beginInsertColumns({}, current, cols - 1);
        // The columns change first, because resizeCells takes its size from them.
        m_columns.resize(cols);
        for (GridRow& row : m_rows)
            resizeCells(row);
        endInsertColumns();
    } else if (cols < current) {
        beginRemoveColumns({}, cols, current - 1);
        m_columns.resize(cols);
        for (GridRow& row : m_rows)
            resizeCells(row);
        endRemoveColumns();
    }
}

void GridModel::setFixedRows(int rows)
{
    m_fixedRows = std::max(rows, 0);
    // The count decides colours and flags across the table, so the whole of it is reported. An
    // empty table has no valid corner index to report.
    if (!m_rows.empty() && !m_columns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::setFixedCols(int cols)
{
    m_fixedCols = std::max(cols, 0);
    if (!m_rows.empty() && !m_columns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool GridModel::setText(int row, int col, const QString& text)
{
    GridCell& cell = m_rows[row].cells[col];
    // An equal text sends no signal, so views do not repaint for nothing.
    if (cell.text == text)
        return false;
    cell.text = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
    return true;
}

void GridModel::cellsChanged(int row1, int col1, int row2, int col2)
{
    emit dataChanged(index(row1, col1), index(row2, col2));
}

void GridModel::insertRowAt(int row, const QStringList& texts)
{
    // The row may equal the row count, which appends.
    beginInsertRows({}, row, row);
    GridRow newRow;
    resizeCells(newRow);
    // Surplus texts are ignored, and cells without a text stay empty.
    for (int c = 0; c < int(newRow.cells.size()) && c < texts.size(); ++c)
        newRow.cells[c].text = texts[c];
    m_rows.insert(m_rows.begin() + row, std::move(newRow));
    endInsertRows();
}

void GridModel::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void GridModel::sortRows(int first, int last, int col1, int col2, bool descending)
{
    if (first >= last)
        return;
    emit layoutAboutToBeChanged();
    // Taken before any row moves, while the indexes still name the old positions.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order(last - first + 1);
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = first + i;
    // Sorts row numbers rather than rows, so the old positions remain known for the index remap.
    // Descending order flips the comparison instead of reversing the result, so equal rows keep
    // their order either way.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int c = col1; c <= col2; ++c) {
            const int cmp = compareTexts(m_rows[a].cells[c].text, m_rows[b].cells[c].text);
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    std::vector<GridRow> sorted;
    sorted.reserve(order.size());
    // Starts with each row at its own place, which stays true for rows outside the sorted range.
    std::vector<int> newPosition(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        newPosition[i] = i;
    // With first = 2 and order 4, 2, 3, old row 4 moves to 2, row 2 to 3 and row 3 to 4. The rows
    // left empty by the moves are refilled after the loop.
    for (int i = 0; i < int(order.size()); ++i) {
        sorted.push_back(std::move(m_rows[order[i]]));
        newPosition[order[i]] = first + i;
    }
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + first);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newPosition[old.row()], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void GridModel::setBackColor(qint64 color)
{
    // Like the font and palette setters, this sends no signal; views show the change when they
    // next ask for data.
    m_backColor = color;
}

void GridModel::setFont(const QFont& font)
{
    m_font = font;
    // The bold variant is kept ready because data() returns it for bold cells and group rows on
    // each request.
    m_boldFont = font;
    m_boldFont.setBold(true);
}

void GridModel::setPalette(const QPalette& palette)
{
    m_palette = palette;
}

QColor GridModel::colorOf(qint64 colorRef) const
{
    return colorFromColorRef(colorRef, m_palette);
}

} // namespace controls
