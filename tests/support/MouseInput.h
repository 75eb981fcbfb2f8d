#pragma once

// Mouse input on a real widget, as the window system delivers it: press, moves with the buttons held,
// release, each one event through the application to the widget under the pointer.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mouseinput {

inline void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    send(widget, QEvent::MouseButtonPress, at, button, button);
}

inline void move(QWidget* widget, QPoint to, Qt::MouseButtons held = Qt::LeftButton)
{
    send(widget, QEvent::MouseMove, to, Qt::NoButton, held);
}

inline void release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    send(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void click(QWidget* widget, QPoint at)
{
    press(widget, at);
    release(widget, at);
}

inline void doubleClick(QWidget* widget, QPoint at)
{
    click(widget, at);
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    release(widget, at);
}

} // namespace mouseinput
