/*
 * Runs the life of a cell edit, from the events that may refuse it to the text stored in the
 * model. edit() asks opensEditor() and beginEdit(), then has the base view open the editor and
 * keeps it in m_editor. The edit ends through commitData() and closeEditor(), or through
 * commitPendingEdit() when the grid needs it out of the way; both routes check the text in
 * validateAndStore() and close in finishEdit(), while discardEdit() drops it. The edited cell and
 * the refused and committed flags carry the state between these calls. Check boxes raise the same
 * events without an editor.
 */
#include "controls/VSFlexGrid.h"

#include "controls/GridChoiceList.h"
#include "controls/GridDelegate.h"
#include "controls/GridModel.h"
#include "fw/Interaction.h"

#include <QKeyEvent>

#include <utility>

using controls::GridChoiceList;
using controls::GridDelegate;

// ---- editing

void CVSFlexGrid::SetEditMode(long mode)
{
    m_editMode = mode;
}

void CVSFlexGrid::SetTabKeyMode(long mode)
{
    // Kept as well as passed to the view: finishEdit() reads it for a Tab pressed inside an
    // editor.
    m_tabKeyMode = mode;
    setTabKeyNavigation(mode != 0);
}

void CVSFlexGrid::SetEditComboList(const QString& list)
{
    m_editComboList = list;
}

void CVSFlexGrid::SetColComboList(long col, const QString& list)
{
    if (!validCol(col)) {
        qWarning("CVSFlexGrid %d: column %ld is outside the grid", m_controlId, col);
        return;
    }
    m_model->column(int(col)).comboList = list;
    // Without rows the last row would be -1, so no change is announced.
    if (m_model->rowCount() > 0)
        m_model->cellsChanged(0, int(col), m_model->rowCount() - 1, int(col));
}

// The grid-wide list wins over the column's. beginEdit() asks after BeforeEdit and StartEdit, so
// their handlers can still set the list for the cell.
QString CVSFlexGrid::effectiveComboList(long col) const
{
    if (!m_editComboList.isEmpty())
        return m_editComboList;
    return m_model->column(int(col)).comboList;
}

long CVSFlexGrid::GetEditComboIndex() const
{
    return m_editComboIndex;
}

void CVSFlexGrid::SetEditComboIndex(long index)
{
    m_editComboIndex = index;
}

QString CVSFlexGrid::GetEditComboItem(long index) const
{
    return GridChoiceList(m_lastComboList).valueAt(int(index));
}

QString CVSFlexGrid::GetEditText() const
{
    // During ValidateEdit the answer is m_editText, the text about to be stored, which the handler
    // may already have replaced through SetEditText().
    if (isEditing() && !m_validating)
        return GridDelegate::editorText(m_editor);
    return m_editText;
}

void CVSFlexGrid::SetEditText(const QString& text)
{
    m_editText = text;
    if (isEditing())
        GridDelegate::setEditorText(m_editor, text);
}

void CVSFlexGrid::CancelEdit()
{
    // The request counts only if the handler also sets its cancel argument; validateAndStore()
    // still works with the editor, so it cannot be closed here.
    if (m_validating)
        m_cancelAsked = true; // the edit ends once the handler has refused it
    else if (isEditing())
        discardEdit(m_editor);
}

bool CVSFlexGrid::opensEditor(EditTrigger trigger) const
{
    switch (trigger) {
    case QAbstractItemView::AllEditTriggers: // asked for by the program
        return m_editMode != 0;
    case QAbstractItemView::EditKeyPressed:
    case QAbstractItemView::AnyKeyPressed:
    case QAbstractItemView::DoubleClicked:
        return m_editMode >= 2;
    default:
        return false;
    }
}

bool CVSFlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid())
        return false;
    if (isEditing() || !opensEditor(trigger)) {
        if (trigger == QAbstractItemView::AllEditTriggers)
            return false;                               // the base view would force an editor open
        return QTableView::edit(index, trigger, event); // cell buttons, check boxes, open editors
    }
    // A check box cell gets no editor: the space bar toggles it, and a call from the program,
    // which brings no key event, returns false.
    if (m_model->isCheckBoxCell(index.row(), index.column())) {
        const auto* key =
            event && event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (key && key->key() == Qt::Key_Space) {
            toggleCheckCell(index.row(), index.column());
            return true;
        }
        return false;
    }
    if (!beginEdit(index.row(), index.column()))
        return false;
    // AllEditTriggers opens the editor whatever triggers the view has set. If none opens, the cell
    // noted by beginEdit() is forgotten and no AfterEdit follows.
    if (!QTableView::edit(index, QAbstractItemView::AllEditTriggers, nullptr)) {
        m_editRow = m_editCol = -1;
        return false;
    }
    m_editor = indexWidget(index);
    if (m_editor && trigger == QAbstractItemView::AnyKeyPressed && event &&
        event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            GridDelegate::typeIntoEditor(m_editor, key); // typing replaces the cell's text
    }
    return true;
}

// Raises BeforeEdit, then StartEdit, and prepares the edit only when neither is cancelled. The
// mode is tested again after each, because a handler may have made the grid read-only.
bool CVSFlexGrid::beginEdit(long row, long col)
{
    if (m_editMode == 0 || !isDataCell(row, col) || m_model->row(int(row)).hidden)
        return false;
    bool cancel = false;
    // Cleared before the event, so an item named for an earlier cell does not carry over.
    m_editStartItem = -1;
    emit BeforeEdit(row, col, &cancel);
    if (cancel || m_editMode == 0)
        return false;
    emit StartEdit(row, col, &cancel);
    if (cancel || m_editMode == 0)
        return false;
    m_lastComboList = effectiveComboList(col);
    const GridChoiceList choices(m_lastComboList);
    m_delegate->setPendingList(choices.isCellButton() ? QString() : m_lastComboList);
    m_editRow = row;
    m_editCol = col;
    m_editText = m_model->text(int(row), int(col));
    // Settles which of several equal items is meant. With the list "A|B|A" and the cell text "A",
    // a named item 2 is kept; a named item 1 reads "B", does not match, and the search gives 0.
    const bool startItemNamed = m_editStartItem >= 0 && m_editStartItem < choices.size() &&
                                choices.at(int(m_editStartItem)).text == m_editText;
    m_editComboIndex = startItemNamed ? m_editStartItem : choices.indexOfText(m_editText);
    m_commitRefused = m_refusedByFocusLoss = m_committed = false;
    return true;
}

// Returns true once the text is stored, leaving the editor for the caller to close. After false
// the editor may be open or discarded, so callers ask isEditing().
bool CVSFlexGrid::validateAndStore(QWidget* editor)
{
    if (GridDelegate::typedTextNamesNoItem(editor)) {
        // A drop-down list takes only its items: the typed value is refused, the old one shown again.
        fw::MessageBeep();
        GridDelegate::setEditorText(editor, m_model->text(int(m_editRow), int(m_editCol)));
        return false;
    }
    m_editText = GridDelegate::editorText(editor);
    // Read before the event, since the handler can change the editor's text and with it the
    // choice.
    const int chosen = GridDelegate::editorChoiceIndex(editor);
    bool cancel = false;
    m_cancelAsked = false;
    m_validating = true;
    emit ValidateEdit(m_editRow, m_editCol, &cancel);
    m_validating = false;
    const bool cancelAsked = std::exchange(m_cancelAsked, false);
    if (cancel) {
        // The editor stays open with the user's text, unless the handler ended the edit.
        if (cancelAsked)
            discardEdit(editor);
        return false;
    }
    const GridChoiceList choices(m_lastComboList);
    if (!choices.isEmpty()) {
        // If the text still reads as the chosen item, its index stays: picking the last "A" of
        // "A|B|A" gives 2, where a search would give 0. If the handler changed the text to "B",
        // the search gives 1.
        const bool unchanged =
            chosen >= 0 && chosen < choices.size() && choices.at(chosen).text == m_editText;
        m_editComboIndex = unchanged ? chosen : choices.indexOfText(m_editText);
    }
    setCellTextChecked(m_editRow, m_editCol, m_editText);
    return true;
}

void CVSFlexGrid::finishEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const long row = m_editRow;
    const long col = m_editCol;
    // The state is cleared before the editor closes: a commit or close set off by the lost focus
    // then finds another m_editor and is ignored, and an AfterEdit handler sees no edit in
    // progress.
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    // NoHint keeps the base view from moving on and opening the next editor itself; the move is
    // made below.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit AfterEdit(row, col);
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        const bool forward = hint == QAbstractItemDelegate::EditNextItem;
        if (m_tabKeyMode == 0) {
            focusNextPrevChild(forward);
            return;
        }
        // moveCursor() has already asked BeforeCursorMove and returns the current cell on refusal,
        // so applyCursor() may follow directly.
        const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid() && next != currentIndex())
            applyCursor(next.row(), next.column());
    }
}

void CVSFlexGrid::discardEdit(QWidget* editor)
{
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    m_commitRefused = m_refusedByFocusLoss = m_committed = false;
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// True means that no edit stands in the way: none was open, it was stored, or it was given up. On
// false the caller must leave the cursor where it is.
bool CVSFlexGrid::commitPendingEdit()
{
    if (!isEditing())
        return true;
    if (m_validating)
        return false;
    QWidget* editor = m_editor;
    // The flag spares one repeated check only; the next attempt validates again.
    if (std::exchange(m_refusedByFocusLoss, false)) {
        editor->setFocus(); // refused just now as the focus left it: the check is not shown again
        return false;
    }
    if (!validateAndStore(editor)) {
        if (!isEditing())
            return true; // refused and given up: the cell keeps its text
        editor->setFocus();
        return false;
    }
    finishEdit(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void CVSFlexGrid::commitData(QWidget* editor)
{
    // Stale editors were committed already; a message box shown while validating takes the focus
    // and makes the editor commit again, which is ignored.
    if (editor != m_editor || m_validating)
        return;
    const bool stored = validateAndStore(editor);
    if (!isEditing())
        return; // refused and given up
    // These flags tell the closeEditor() that follows whether to keep the editor open or to close
    // it without a second check.
    m_commitRefused = !stored;
    m_refusedByFocusLoss = m_commitRefused && !editor->hasFocus();
    m_committed = stored;
}

void CVSFlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor != m_editor || m_validating)
        return; // already closed, or focus taken by a message box while validating
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        discardEdit(editor);
        return;
    }
    if (m_commitRefused) {
        // Used up here, so the next attempt to close checks the text afresh.
        m_commitRefused = false;
        editor->setFocus();
        return;
    }
    if (!m_committed && !validateAndStore(editor)) {
        if (isEditing())
            editor->setFocus();
        return;
    }
    m_committed = false;
    finishEdit(editor, hint);
}

void CVSFlexGrid::toggleCheckCell(long row, long col)
{
    if (m_editMode == 0 || isEditing() || !isDataCell(row, col) ||
        !m_model->isCheckBoxCell(int(row), int(col)))
        return;
    bool cancel = false;
    emit BeforeEdit(row, col, &cancel);
    if (cancel || m_editMode == 0)
        return;
    emit StartEdit(row, col, &cancel);
    if (cancel || m_editMode == 0)
        return;
    const bool checked = GetCellValue(row, col) != 0.0;
    // Emptied so that GetEditComboItem() does not answer from the list of an earlier edit.
    m_lastComboList.clear();
    m_editRow = row;
    m_editCol = col;
    // "TRUE" has the value -1 and turns into "FALSE"; an empty cell has the value 0 and turns into
    // "TRUE". A ValidateEdit handler can read and replace this text.
    m_editText = checked ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    m_validating = true;
    emit ValidateEdit(row, col, &cancel);
    m_validating = false;
    m_cancelAsked = false; // a box has no editor to end
    m_editRow = m_editCol = -1;
    if (cancel)
        return;
    setCellTextChecked(row, col, m_editText);
    emit AfterEdit(row, col);
}
