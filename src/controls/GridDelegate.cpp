/*
 * Makes the editor for a grid cell, passes text and keys to it, and paints cells with their check
 * boxes and buttons. createEditor reads the pending choice list, so setPendingList has to run
 * before an edit opens; setEditorData then fills the widget, and the static functions read or
 * replace its contents. A key press goes through eventFilter to the grid's key events, where a
 * handler can cancel it, and after that to the item search or the base class. The search text is
 * kept as a dynamic property on the combo box itself, so static functions can reach it without a
 * delegate.
 */
#include "controls/GridDelegate.h"

#include "controls/GridChoiceList.h"
#include "controls/GridKeys.h"
#include "controls/GridModel.h"
#include "controls/VSFlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

namespace {

// The keys typed into a drop-down list since its item was last chosen otherwise.
constexpr const char* kTypedText = "qvTypedText";

// Null for a line edit or an editable combo box, so the result answers both what the editor is and
// whether typed keys search it.
QComboBox* dropDownList(QWidget* editor)
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    return combo && !combo->isEditable() ? combo : nullptr;
}

// A property that was never set reads as an empty string, so "no search yet" and "nothing typed"
// are the same state.
QString typedText(const QWidget* editor)
{
    return editor->property(kTypedText).toString();
}

// Setting an invalid QVariant removes a dynamic property.
void forgetTyped(QWidget* editor)
{
    editor->setProperty(kTypedText, QVariant());
}

// The item of a drop-down list that the typed keys choose, as a list box searches: the first item
// that begins with them, or, for one key typed again and again, the next item beginning with it.
int searchedItem(const QComboBox& list, const QString& typed)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    // Only one character repeated may cycle through items; any other text without a match names
    // none. front() needs a text that is not empty, which both callers check first.
    if (typed.count(typed.front()) != typed.size())
        return -1;
    QList<int> beginning;
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i).startsWith(typed.front(), Qt::CaseInsensitive))
            beginning << i;
    }
    // With the items Bar, Box and Cat, "b" is already matched by the first loop. "bb" gives (2 -
    // 1) % 2 = 1, which is Box, and "bbb" gives 2 % 2 = 0, which is Bar again.
    return beginning.isEmpty() ? -1 : beginning[(typed.size() - 1) % beginning.size()];
}

bool choosesItem(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

// Typed keys search the items of a drop-down list; arrows choose an item and end the search.
// True when the key was taken.
bool searchByKey(QComboBox* list, const QKeyEvent& key)
{
    QString typed = typedText(list);
    // With no search under way, Backspace carries no printable text and so ends in the last
    // branch, untaken.
    if (key.key() == Qt::Key_Backspace && !typed.isEmpty()) {
        typed.chop(1);
    } else if (!key.text().isEmpty() && key.text().at(0).isPrint() &&
               !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typed += key.text();
    } else {
        // A key that neither types nor chooses, such as Shift alone, leaves the search as it is,
        // so a capital can follow in the same search.
        if (choosesItem(key))
            forgetTyped(list);
        return false;
    }
    // Stored before the index changes, because that change signals emitChangeEdit and whatever
    // runs from there must see the current search text. When Backspace empties the text, the list
    // keeps the item it has.
    list->setProperty(kTypedText, typed);
    if (!typed.isEmpty())
        list->setCurrentIndex(searchedItem(*list, typed)); // no item for a text that names none
    return true;
}

} // namespace

GridDelegate::GridDelegate(CVSFlexGrid* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{}

QRect GridDelegate::cellButtonRect(const QRect& cell)
{
    // As wide as the cell is high, but at least 16 pixels and no wider than the cell.
    // QRect::right() is left + width - 1, hence the + 1 below: a cell at x = 100, 80 wide and 20
    // high, has right() = 179 and a button starting at 160.
    const int width = std::min(cell.width(), std::max(cell.height(), 16));
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

bool GridDelegate::hasCellButton(const QModelIndex& index) const
{
    // Header cells and group rows get no button, even where their column's list asks for one.
    const GridModel& model = m_grid->gridModel();
    return !model.isHeaderCell(index.row(), index.column()) && !model.row(index.row()).group &&
           GridChoiceList(model.column(index.column()).comboList).isCellButton();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const GridChoiceList choices(m_pendingList);
    QWidget* editor = nullptr;
    if (!choices.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(choices.isEditable());
        combo->setInsertPolicy(QComboBox::NoInsert); // a typed value is the cell's text, not a new item
        for (int i = 0; i < choices.size(); ++i)
            combo->addItem(choices.at(i).text);
        // Picking an item ends the edit, as a drop-down list does.
        auto* self = const_cast<GridDelegate*>(this);
        // activated is sent for a user's choice only, so an index set in code, as searchByKey
        // does, leaves the edit open. The commit comes before the close because closing gives the
        // editor up, and its text must be read first.
        connect(combo, &QComboBox::activated, self, [self, combo] {
            forgetTyped(combo); // chosen by arrow or mouse
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        // An editable box can change its text without changing its index, so it reports by text; a
        // drop-down list changes only by index.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, m_grid, &CVSFlexGrid::emitChangeEdit);
        else
            connect(combo, &QComboBox::currentIndexChanged, m_grid, &CVSFlexGrid::emitChangeEdit);
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // textEdited is not sent for setText, so loading the starting text raises no change event.
        // The combo box gets the same effect from the signal blockers in setEditorData and
        // setEditorText.
        connect(line, &QLineEdit::textEdited, m_grid, &CVSFlexGrid::emitChangeEdit);
        editor = line;
    }
    editor->setFont(index.data(Qt::FontRole).value<QFont>());
    Q_UNUSED(option);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    setEditorText(editor, text);
    // Of several items that read as the cell's text, the one the edit starts on.
    const int start = int(m_grid->GetEditComboIndex());
    auto* combo = qobject_cast<QComboBox*>(editor);
    // The index counts only if its item still reads as the cell's text; otherwise the first match
    // from setEditorText stays. With the items A, A, B and a start of 1, the search by text picks
    // 0 and this moves it to 1.
    if (combo && start >= 0 && start < combo->count() && combo->itemText(start) == text) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(start);
    }
}

void GridDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The grid stores the text itself once the edit is validated.
}

QString GridDelegate::editorText(const QWidget* editor)
{
    // A null editor or another kind of widget falls through both casts and gives an empty string.
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    return {};
}

void GridDelegate::setEditorText(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Text set from outside ends the search; otherwise typedTextNamesNoItem would still judge
        // the old keys.
        forgetTyped(combo);
        const QSignalBlocker blocker(combo);
        const int at = combo->findText(text, Qt::MatchExactly);
        if (at >= 0 || !combo->isEditable())
            combo->setCurrentIndex(at); // a drop-down list shows no item for a text that is none
        // Set last, because choosing an index also replaces the edit text with that item's text.
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

void GridDelegate::typeIntoEditor(QWidget* editor, QKeyEvent* key)
{
    // sendEvent delivers at once and passes the editor's event filters, so the key meets the same
    // handling as later ones before this returns.
    if (dropDownList(editor))
        QApplication::sendEvent(editor, key); // searched for as any later key
    else
        setEditorText(editor, key->text());
}

bool GridDelegate::typedTextNamesNoItem(const QWidget* editor)
{
    const auto* list = qobject_cast<const QComboBox*>(editor);
    if (!list || list->isEditable())
        return false;
    const QString typed = typedText(list);
    return !typed.isEmpty() && searchedItem(*list, typed) < 0;
}

int GridDelegate::editorChoiceIndex(const QWidget* editor)
{
    const auto* combo = qobject_cast<const QComboBox*>(editor);
    if (!combo)
        return -1;
    // The index is tried first because it alone tells items with equal text apart: with Red twice
    // and index 1, findText would answer 0. The texts are compared since an editable box can keep
    // an old index after other text is typed.
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText())
        return combo->currentIndex();
    return combo->findText(combo->currentText(), Qt::MatchExactly);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QBrush cellBrush = opt.backgroundBrush;
    painter->save();
    // The painter's background brush carries the cell colour to the draw handler and back. It is
    // read again before restore(), which would discard the handler's change.
    painter->setBackground(cellBrush);
    const bool done = m_grid->emitDrawCell(painter, index.row(), index.column(), opt.rect);
    const QBrush drawnBrush = painter->background();
    painter->restore();
    // True means the handler has drawn the cell itself, so neither text nor button is painted.
    if (done)
        return;
    if (drawnBrush != cellBrush)
        opt.backgroundBrush = drawnBrush;

    const bool button = hasCellButton(index);
    // Narrows the item so that its text stops short of the button. The button is measured from
    // option.rect both times, since opt.rect no longer covers the whole cell.
    if (button)
        opt.rect.setRight(cellButtonRect(option.rect).left() - 1);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (button) {
        QStyleOptionButton buttonOption;
        buttonOption.rect = cellButtonRect(option.rect);
        buttonOption.text = QString::fromLatin1(GridChoiceList::kCellButton);
        buttonOption.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &buttonOption, painter, widget);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The button is tested before the check box, and a handled release returns true so that
        // the base class does not see it.
        if (mouse->button() == Qt::LeftButton) {
            if (hasCellButton(index) && cellButtonRect(option.rect).contains(mouse->position().toPoint())) {
                m_grid->emitCellButtonClick(index.row(), index.column());
                return true;
            }
            if (m_grid->gridModel().isCheckBoxCell(index.row(), index.column())) {
                m_grid->toggleCheckCell(index.row(), index.column());
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::filterEditorKey(QWidget* editor, QKeyEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        short code = keyCodeOf(*event);
        m_grid->emitEditKeyDown(&code, shiftStateOf(event->modifiers()));
        // A key without a code starts at zero, so zero means "cancelled" only if the key had a
        // code to begin with.
        if (code == 0 && keyCodeOf(*event) != 0)
            return true; // the handler took the key
        // The limit keeps the character within a positive short.
        if (!event->text().isEmpty() && event->text().at(0).unicode() < 0x8000) {
            short ascii = short(event->text().at(0).unicode());
            m_grid->emitEditKeyPress(&ascii);
            if (ascii == 0)
                return true;
        }
        // The search comes after both events, so a key cancelled by a handler does not alter the
        // search text.
        if (QComboBox* list = dropDownList(editor))
            return searchByKey(list, *event);
    }
    return false;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress &&
        filterEditorKey(editor, static_cast<QKeyEvent*>(event)))
        return true;
    // Keys not taken above still reach the base class, which ends the edit on Tab, Enter or
    // Escape.
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace controls
