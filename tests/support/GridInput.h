#pragma once

// A user's input into a grid cell: a click on the cell, the keys typed (the first opens the cell's
// editor with that character), and Return to commit. Events go to the real widgets.
#include "controls/VSFlexGrid.h"
#include "support/MouseInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace gridinput {

inline void clickCell(CVSFlexGrid& grid, long row, long col)
{
    const QRect cell = grid.visualRect(grid.model()->index(int(row), int(col)));
    mouseinput::click(grid.viewport(), cell.center());
}

inline void key(QWidget* target, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The cell's open editor, or the grid itself while none is open.
inline QWidget* keyTarget(CVSFlexGrid& grid)
{
    QWidget* editor = grid.isEditing() ? grid.indexWidget(grid.currentIndex()) : nullptr;
    return editor ? editor : static_cast<QWidget*>(&grid);
}

// Clicks the cell, types the text and presses Return; the editor stays open when the grid refuses.
inline void typeIntoCell(CVSFlexGrid& grid, long row, long col, const QString& text)
{
    clickCell(grid, row, col);
    for (const QChar c : text)
        key(keyTarget(grid), c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode()),
            QString(c));
    key(keyTarget(grid), Qt::Key_Return);
    QApplication::processEvents();
}

// Double-clicks the cell, opens its drop-down list with F4, steps to the item and takes it with Return.
inline void chooseInCell(CVSFlexGrid& grid, long row, long col, int item)
{
    const QRect cell = grid.visualRect(grid.model()->index(int(row), int(col)));
    mouseinput::doubleClick(grid.viewport(), cell.center());
    auto* editor = qobject_cast<QComboBox*>(keyTarget(grid));
    if (!editor)
        return;
    key(editor, Qt::Key_F4);
    QApplication::processEvents();
    QAbstractItemView* list = editor->view();
    key(list, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        key(list, Qt::Key_Down);
    key(list, Qt::Key_Return);
    QApplication::processEvents();
}

inline void pressEscape(CVSFlexGrid& grid)
{
    key(keyTarget(grid), Qt::Key_Escape);
    QApplication::processEvents();
}

} // namespace gridinput
