/*
 * Moves the cursor, keeps the selected block, and turns keyboard and mouse input into the grid's
 * signals. A move has two steps: requestCursorMove() commits an open edit and asks
 * BeforeCursorMove, then applyCursor() or the base view makes the move, and currentChanged()
 * reports it with AfterCursorMove and EnterCell. The block is stored as the current cell plus an
 * opposite corner, m_selEndRow and m_selEndCol. m_programmaticSelection stops syncSelection() from
 * working out that corner while the code sets it, and m_silentCursor holds back the reports. The
 * mouse handlers give column resizing the first chance at an event.
 */
#include "controls/VSFlexGrid.h"

#include "controls/GridFrozenPanes.h"
#include "controls/GridKeys.h"
#include "controls/GridModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>

#include <algorithm>

// ---- cursor and selection

long CVSFlexGrid::GetCurrentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

long CVSFlexGrid::GetCurrentCol() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void CVSFlexGrid::SetCurrentRow(long row)
{
    if (!isDataCell(row, m_model->fixedCols())) {
        qWarning("CVSFlexGrid %d: row %ld cannot be current", m_controlId, row);
        return;
    }
    // Without a current cell the cursor goes to the first data column.
    const long col = GetCurrentCol() >= 0 ? GetCurrentCol() : m_model->fixedCols();
    // No move is needed, but the call still commits an open edit, which callers can use for just
    // that.
    if (row == GetCurrentRow()) {
        commitPendingEdit();
        return;
    }
    if (requestCursorMove(row, col))
        applyCursor(row, col);
}

void CVSFlexGrid::SetCurrentCol(long col)
{
    if (!isDataCell(m_model->fixedRows(), col)) {
        qWarning("CVSFlexGrid %d: column %ld cannot be current", m_controlId, col);
        return;
    }
    // A cursor that is missing or in a header row is replaced by the first data row.
    const long row = GetCurrentRow() >= m_model->fixedRows() ? GetCurrentRow() : m_model->fixedRows();
    if (col == GetCurrentCol()) {
        commitPendingEdit();
        return;
    }
    if (requestCursorMove(row, col))
        applyCursor(row, col);
}

void CVSFlexGrid::SetTopRow(long row)
{
    if (!validRow(row)) {
        qWarning("CVSFlexGrid %d: row %ld is outside the grid", m_controlId, row);
        return;
    }
    // The column only serves to form a cell index. It is the first data column, or the last column
    // when the grid has nothing but header columns: with 2 of 2 fixed, min(2, 1) gives 1.
    const int col = std::max(0, std::min(m_model->fixedCols(), m_model->columnCount() - 1));
    if (m_model->columnCount() == 0)
        return;
    // Rows shown or hidden just now count in the scroll range: the row can then come to the top.
    updateGeometries();
    scrollTo(cellIndex(row, col), QAbstractItemView::PositionAtTop);
}

long CVSFlexGrid::GetMouseRow() const
{
    return m_mouseRow;
}

long CVSFlexGrid::GetMouseCol() const
{
    return m_mouseCol;
}

// Asks only and moves nothing; after true the caller makes the move. A refused edit comes before
// the event, so BeforeCursorMove is not raised for a move that cannot happen.
bool CVSFlexGrid::requestCursorMove(long row, long col)
{
    if (isEditing() && !commitPendingEdit())
        return false;
    // Read after the commit, whose event handlers may have moved the cursor themselves.
    const long oldRow = GetCurrentRow();
    const long oldCol = GetCurrentCol();
    if (row == oldRow && col == oldCol)
        return true;
    bool cancel = false;
    emit BeforeCursorMove(oldRow, oldCol, row, col, &cancel);
    return !cancel;
}

// Makes the move without asking, so callers go through requestCursorMove() first unless the move
// is meant to be silent. The block shrinks to the single cell.
void CVSFlexGrid::applyCursor(long row, long col)
{
    m_programmaticSelection = true;
    selectionModel()->setCurrentIndex(cellIndex(row, col), QItemSelectionModel::ClearAndSelect);
    m_programmaticSelection = false;
    m_selEndRow = row;
    m_selEndCol = col;
}

// Puts the cursor on the first data cell when there is none or it sits in a header row. Nothing
// happens in a grid without data cells.
void CVSFlexGrid::ensureCursor()
{
    const int fixedRows = m_model->fixedRows();
    const int fixedCols = m_model->fixedCols();
    const bool hasData = m_model->rowCount() > fixedRows && m_model->columnCount() > fixedCols;
    const QModelIndex current = currentIndex();
    if ((current.isValid() && current.row() >= fixedRows) || !hasData)
        return; // a header column may hold the cursor after SelectRange, a header row may not
    // The placement is the grid's own, so handlers are not told: the blocker holds back this
    // widget's signals, and m_silentCursor makes currentChanged() return early.
    const QSignalBlocker blocker(this);
    m_silentCursor = true;
    applyCursor(fixedRows, fixedCols);
    m_silentCursor = false;
}

// The first cell becomes the cursor and the end cell the opposite corner, in any direction.
// SelectRange(5, 3, 2, 1) leaves the cursor at 5, 3 and selects rows 2 to 5 and columns 1 to 3.
// Cells outside the grid make the call do nothing; header cells are accepted.
void CVSFlexGrid::SelectRange(long row, long col, std::optional<long> rowEnd, std::optional<long> colEnd)
{
    const long endRow = rowEnd.value_or(row);
    const long endCol = colEnd.value_or(col);
    if (!validCell(row, col) || !validCell(endRow, endCol))
        return;
    if (row != GetCurrentRow() || col != GetCurrentCol()) {
        if (!requestCursorMove(row, col))
            return;
    } else if (!commitPendingEdit()) {
        return;
    }
    m_programmaticSelection = true;
    // NoUpdate moves the current cell without touching the selection, which the next call replaces
    // as a whole.
    selectionModel()->setCurrentIndex(cellIndex(row, col), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(cellIndex(std::min(row, endRow), std::min(col, endCol)),
                                            cellIndex(std::max(row, endRow), std::max(col, endCol))),
                             QItemSelectionModel::ClearAndSelect);
    m_programmaticSelection = false;
    m_selEndRow = endRow;
    m_selEndCol = endCol;
}

// Works out the opposite corner from the view's selection. Callers that set
// m_programmaticSelection store the corner themselves.
void CVSFlexGrid::syncSelection()
{
    if (m_programmaticSelection)
        return;
    const QItemSelection selection = selectionModel()->selection();
    const long row = GetCurrentRow();
    const long col = GetCurrentCol();
    if (selection.isEmpty()) {
        m_selEndRow = row;
        m_selEndCol = col;
        return;
    }
    // Several ranges are treated as the one rectangle that encloses them.
    int top = selection.first().top();
    int bottom = selection.first().bottom();
    int left = selection.first().left();
    int right = selection.first().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    // The corner is the edge the cursor is not on: for rows 2 to 5, a cursor in row 2 gives 5 and
    // a cursor in row 5 gives 2.
    m_selEndRow = row == top ? bottom : top;
    m_selEndCol = col == left ? right : left;
}

void CVSFlexGrid::GetSelection(long* row1, long* col1, long* row2, long* col2) const
{
    const long row = GetCurrentRow();
    const long col = GetCurrentCol();
    // A negative corner means the cursor's own cell. The upper limit covers rows removed since the
    // selection was made: a stored 9 in a grid of 8 rows becomes 7.
    const long endRow = m_selEndRow < 0 ? row : std::min(m_selEndRow, GetRows() - 1);
    const long endCol = m_selEndCol < 0 ? col : std::min(m_selEndCol, GetCols() - 1);
    if (row1)
        *row1 = std::min(row, endRow);
    if (row2)
        *row2 = std::max(row, endRow);
    if (col1)
        *col1 = std::min(col, endCol);
    if (col2)
        *col2 = std::max(col, endCol);
}

QString CVSFlexGrid::selectedText() const
{
    long row1 = 0, col1 = 0, row2 = -1, col2 = -1;
    GetSelection(&row1, &col1, &row2, &col2);
    QStringList lines;
    // With neither cursor nor corner the last row is -1, so the loop does not run and the text is
    // empty.
    for (long row = std::max(row1, 0L); row <= row2; ++row) {
        if (isRowHidden(int(row)))
            continue;
        QStringList cells;
        for (long col = std::max(col1, 0L); col <= col2; ++col) {
            if (!isColumnHidden(int(col)))
                cells << GetCellText(row, col);
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

long CVSFlexGrid::GetSelectionEndRow() const
{
    return m_selEndRow < 0 ? GetCurrentRow() : std::min(m_selEndRow, GetRows() - 1);
}

void CVSFlexGrid::SortSelectedRows(long order)
{
    if (order != 1 && order != 2)
        return;
    long row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    GetSelection(&row1, &col1, &row2, &col2);
    // The edit is committed before the rows move; stored afterwards, its text would land in
    // whichever row had taken that place.
    if (row1 < 0 || col1 < 0 || !commitPendingEdit())
        return;
    // Header rows in the block keep their place; sorting starts at the first data row.
    row1 = std::max(row1, long(m_model->fixedRows()));
    // Taken before the sort and put back by position afterwards, whatever the sort does to the
    // view's selection.
    const long row = GetCurrentRow();
    const long col = GetCurrentCol();
    const long endRow = m_selEndRow;
    const long endCol = m_selEndCol;
    m_model->sortRows(int(row1), int(row2), int(col1), int(col2), order == 2);
    syncHiddenRows();
    // The cursor and the block stay where they were; the rows moved under them.
    m_silentCursor = true;
    m_programmaticSelection = true;
    selectionModel()->setCurrentIndex(cellIndex(row, col), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(cellIndex(std::min(row, endRow), std::min(col, endCol)),
                                            cellIndex(std::max(row, endRow), std::max(col, endCol))),
                             QItemSelectionModel::ClearAndSelect);
    m_programmaticSelection = false;
    m_silentCursor = false;
    m_selEndRow = endRow;
    m_selEndCol = endCol;
    // Other cells are neighbours now, so the merged blocks have to be worked out again.
    scheduleMerge();
}

// ---- events

void CVSFlexGrid::emitCellButtonClick(long row, long col)
{
    emit CellButtonClick(row, col);
}

void CVSFlexGrid::emitEditKeyPress(short* key)
{
    emit EditKeyPress(m_editRow, m_editCol, key);
}

void CVSFlexGrid::emitEditKeyDown(short* key, short shift)
{
    emit EditKeyDown(m_editRow, m_editCol, key, shift);
}

void CVSFlexGrid::emitChangeEdit()
{
    m_refusedByFocusLoss = false; // a new text gets its own check
    emit ChangeEdit();
}

// Returns true when a handler has drawn the cell completely. Without a connected handler it
// answers false at once, sparing the signal for each painted cell.
bool CVSFlexGrid::emitDrawCell(QPainter* painter, long row, long col, const QRect& rect)
{
    const QMetaMethod drawCell = QMetaMethod::fromSignal(&CVSFlexGrid::DrawCell);
    if (!isSignalConnected(drawCell))
        return false;
    bool done = false;
    // QRect's right and bottom are the last pixels inside: a cell at left 0 with width 100 passes
    // 99 as right.
    emit DrawCell(painter, row, col, rect.left(), rect.top(), rect.right(), rect.bottom(), &done);
    return done;
}

// Returning the current cell means staying put. With one header row, Up from row 1 leads to row 0
// and is turned down. BeforeCursorMove is asked here, so the caller must not ask it again.
QModelIndex CVSFlexGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || m_model->isHeaderCell(next.row(), next.column()))
        return current;
    if (next != current && !requestCursorMove(next.row(), next.column()))
        return current;
    return next;
}

void CVSFlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base view is told even of silent moves, so that it can keep its display up to date.
    QTableView::currentChanged(current, previous);
    if (m_silentCursor || current == previous)
        return;
    emit AfterCursorMove(previous.isValid() ? previous.row() : -1,
                         previous.isValid() ? previous.column() : -1, current.isValid() ? current.row() : -1,
                         current.isValid() ? current.column() : -1);
    emit EnterCell();
}

void CVSFlexGrid::keyPressEvent(QKeyEvent* event)
{
    if (isEditing()) {
        // The key went to the cell editor, which passed it on: it is the editor's key, not the
        // grid's, so it raises no KeyDown (the Enter that ends an edit must not start another).
        QTableView::keyPressEvent(event);
        return;
    }
    // The handler decides through the code: unchanged, the original event goes on with its text; 0
    // swallows the key; another value is sent on as a different key.
    short code = controls::keyCodeOf(*event);
    const short original = code;
    if (code != 0)
        emit KeyDown(&code, controls::shiftStateOf(event->modifiers()));
    if (code == original && event->matches(QKeySequence::Copy)) {
        // The whole selection, not only the cell at the cursor.
        QGuiApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    if (code == original) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    const int replacement = controls::qtKeyOf(code);
    if (replacement == 0)
        return; // the handler took the key
    // The substitute event carries no text, so it can act as a navigation key but types no
    // character into a cell.
    QKeyEvent changed(QEvent::KeyPress, replacement, event->modifiers());
    QTableView::keyPressEvent(&changed);
}

void CVSFlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    short code = controls::keyCodeOf(*event);
    // The handler's changes to the code are not read back; the base view gets the original
    // release.
    if (code != 0 && !isEditing())
        emit KeyUp(&code, controls::shiftStateOf(event->modifiers()));
    QTableView::keyReleaseEvent(event);
}

void CVSFlexGrid::keyboardSearch(const QString&) {}

QModelIndex CVSFlexGrid::cellAt(const QPoint& viewportPos) const
{
    // The frozen panes lie over the scrolling cells, so a position inside them belongs to the
    // pane's cell and not to the one scrolled beneath it.
    if (m_frozen->contains(viewportPos))
        return m_frozen->indexAt(viewportPos);
    return indexAt(viewportPos);
}

// Runs before the mouse signals are raised, so that handlers calling GetMouseRow() and
// GetMouseCol() get the cell of this event, or -1 outside the cells.
void CVSFlexGrid::trackMouse(const QPoint& pos)
{
    const QModelIndex cell = cellAt(pos);
    m_mouseRow = cell.isValid() ? cell.row() : -1;
    m_mouseCol = cell.isValid() ? cell.column() : -1;
}

void CVSFlexGrid::mousePressEvent(QMouseEvent* event)
{
    if (beginColumnResize(*event))
        return;
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    const short button = controls::buttonCodeOf(event->button());
    const short shift = controls::shiftStateOf(event->modifiers());
    m_pressedOnCells = false;
    bool cancel = false;
    emit BeforeMouseDown(button, shift, twipsX(pos.x()), twipsY(pos.y()), &cancel);
    if (cancel)
        return;
    emit MouseDown(button, shift, twipsX(pos.x()), twipsY(pos.y()));
    // Marks the press for Click on release. It is set for header cells too, but not for a press
    // cancelled in BeforeMouseDown.
    m_pressedInGrid = true;
    if (isEditing() && m_refusedByFocusLoss) {
        m_refusedByFocusLoss = false; // the press that took the focus from a refused edit goes no further
        return;
    }
    // Looked up again, because the handlers just run may have scrolled the grid or changed its
    // rows.
    const QModelIndex index = cellAt(pos);
    if (!index.isValid() || m_model->isHeaderCell(index.row(), index.column())) {
        // A header press takes the focus but moves no cursor, and the base view never sees it.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    // The move is settled before the base view gets the press, because that view would change the
    // current cell without asking.
    if (index != currentIndex() && !(event->modifiers() & Qt::ShiftModifier) &&
        !requestCursorMove(index.row(), index.column()))
        return;
    m_pressedOnCells = true;
    QTableView::mousePressEvent(event);
}

void CVSFlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (followColumnResize(*event))
        return;
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    // A move event names no single button, so the buttons held down are reported.
    emit MouseMove(controls::buttonCodeOf(event->buttons()), controls::shiftStateOf(event->modifiers()),
                   twipsX(pos.x()), twipsY(pos.y()));
    if (event->buttons() != Qt::NoButton) {
        const QModelIndex index = cellAt(pos);
        if (index.isValid() && m_model->isHeaderCell(index.row(), index.column()))
            return; // a drag does not select header cells
    }
    QTableView::mouseMoveEvent(event);
}

void CVSFlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (endColumnResize())
        return;
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    if (m_pressedOnCells) {
        m_pressedOnCells = false;
        QTableView::mouseReleaseEvent(event);
    }
    emit MouseUp(controls::buttonCodeOf(event->button()), controls::shiftStateOf(event->modifiers()),
                 twipsX(pos.x()), twipsY(pos.y()));
    // Click comes after MouseUp, and only when the press was accepted by this grid.
    if (m_pressedInGrid) {
        m_pressedInGrid = false;
        emit Click();
    }
}

void CVSFlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event, so resizing has to be tried
    // here as well.
    if (beginColumnResize(*event))
        return; // a second press on a column's edge drags it again
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    const QModelIndex index = cellAt(pos);
    // Only data cells reach the base view, which may open the editor; DblClick follows for header
    // cells and empty space too.
    if (index.isValid() && !m_model->isHeaderCell(index.row(), index.column()))
        QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}
