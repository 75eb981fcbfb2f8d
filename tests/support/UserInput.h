#pragma once

// Keys and clicks on real widgets, each one event through the application as the window system
// delivers it.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

namespace userinput {

inline void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types the text, one key per character.
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        key(widget, c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode()), Qt::NoModifier, QString(c));
}

// Selects what the field holds and types the text over it.
inline void retype(QWidget* widget, const QString& text)
{
    widget->setFocus();
    key(widget, Qt::Key_A, Qt::ControlModifier);
    type(widget, text);
}

inline void click(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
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

} // namespace userinput
