#pragma once

// Keys and clicks on real widgets, each one event through the application as the window system
// delivers it: the events are spontaneous, so a press moves the keyboard focus as a real click does.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace userinput {

inline void deliver(QWidget* target, QEvent& event)
{
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

inline void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    deliver(widget, press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    deliver(widget, release);
}

// Types the text, one key per character.
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        key(widget, c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode()), Qt::NoModifier, QString(c));
}

// Types the text into whatever has the keyboard focus, one key after the other ("\t" is Tab, "\r"
// Enter, "\b" Backspace, "\x1b" Escape), letting each key take effect before the next. False when no
// widget has the focus.
inline bool typeIntoFocus(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        switch (c.unicode()) {
        case '\t':
            key(focus, Qt::Key_Tab);
            break;
        case '\r':
            key(focus, Qt::Key_Return);
            break;
        case '\b':
            key(focus, Qt::Key_Backspace);
            break;
        case 0x1b:
            key(focus, Qt::Key_Escape);
            break;
        default:
            type(focus, QString(c));
            break;
        }
        QApplication::processEvents();
    }
    return true;
}

// Selects what the field holds and types the text over it.
inline void retype(QWidget* widget, const QString& text)
{
    widget->setFocus();
    key(widget, Qt::Key_A, Qt::ControlModifier);
    type(widget, text);
}

inline void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, modifiers);
    deliver(widget, event);
}

// Presses and releases the button at the point of the widget.
inline void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, at, button, modifiers);
    mouse(widget, QEvent::MouseButtonRelease, at, button, modifiers);
}

// A left double click: press and release, then the double-click press and its release.
inline void doubleClick(QWidget* widget, QPoint at)
{
    click(widget, at);
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

// Clicks the tab with the text (false when the bar has none).
inline bool clickTab(QTabBar* tabs, const QString& text)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == text) {
            click(tabs, tabs->tabRect(i).center());
            return true;
        }
    }
    return false;
}

// Presses and releases a key; text is what the key types (empty for keys that type nothing).
inline void keyClick(QWidget* widget, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    deliver(widget, press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    deliver(widget, release);
}

// Types the text one character at a time (letters, digits, blanks and signs).
inline void keyClicks(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        keyClick(widget, c.toUpper().unicode(), QString(c));
}

inline void mouseEvent(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                       Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    deliver(widget, event);
}

inline void mousePress(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mouseEvent(widget, QEvent::MouseButtonPress, at, button, button);
}

inline void mouseRelease(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mouseEvent(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Moves the mouse with the buttons held.
inline void mouseMove(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    mouseEvent(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

inline void mouseClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mousePress(widget, at, button);
    mouseRelease(widget, at, button);
}

inline void mouseDoubleClick(QWidget* widget, QPoint at)
{
    mouseClick(widget, at);
    mouseEvent(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouseRelease(widget, at);
}

// A click in the middle of a widget (a button, a list).
inline void mouseClick(QWidget* widget)
{
    mouseClick(widget, widget->rect().center());
}

} // namespace userinput
