#pragma once

// A key as the window system delivers it to a window of the program: the shortcuts of its menus and
// tool bars see it first.
#include "support/UserInput.h"

#include <QApplication>
#include <QWidget>

// Qt's own entry for its test library: offers a key press to the shortcut map.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* target, ulong timestamp, int key,
                                               Qt::KeyboardModifiers modifiers, const QString& text,
                                               bool autoRepeat, ushort count);

namespace userinput {

// Presses and releases the key on the widget's window, which becomes the active one; the widget
// gets the key only when no shortcut takes it.
inline void shortcutKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    widget->window()->activateWindow();
    QApplication::processEvents();
    if (!qt_sendShortcutOverrideEvent(widget, 0, key, modifiers, QString(), false, 1))
        userinput::key(widget, key, modifiers);
}

} // namespace userinput
