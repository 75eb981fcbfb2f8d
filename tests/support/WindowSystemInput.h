#pragma once

// Clicks and keys handed to the window system's input queue for a widget's window, as a real click
// or key arrives: a window blocked by a modal dialog does not get them.
#include <QApplication>
#include <QDateTime>
#include <QWidget>
#include <QWindow>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace windowinput {

inline int timestamp()
{
    return int(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff);
}

// A left click in the middle of the widget.
inline void click(QWidget* widget)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPointF local = widget->mapTo(window, QPointF(widget->rect().center()));
    const QPointF global = window->mapToGlobal(local);
    qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp());
    qt_handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp());
    QApplication::processEvents();
}

// A key pressed and released on the widget's window.
inline void key(QWidget* widget, int key, const QString& text = {})
{
    QWindow* handle = widget->window()->windowHandle();
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
    QApplication::processEvents();
}

// One key event on the widget's window, unmarked as a repeat.
inline void keyEvent(QWidget* widget, QEvent::Type type, int key, const QString& text = {})
{
    qt_handleKeyEvent(widget->window()->windowHandle(), type, key, Qt::NoModifier, text, false, 1);
    QApplication::processEvents();
}

} // namespace windowinput
