/*
 * Delivers numbered messages to objects that are both a QObject and a MessageTarget. SendMessage
 * calls OnMessage directly, while PostMessage goes through the Qt event queue and drops the
 * result.
 */
#include "fw/Messages.h"

#include <QObject>
#include <QPointer>

namespace fw {

void MessageTarget::RegisterMessage(unsigned message, Handler handler)
{
    // A second registration for the same number replaces the first.
    m_handlers[message] = std::move(handler);
}

bool MessageTarget::HasMessageHandler(unsigned message) const
{
    return m_handlers.count(message) != 0;
}

LRESULT MessageTarget::OnMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto it = m_handlers.find(message);
    if (it == m_handlers.end())
        return 0;
    // Runs a copy, so that a handler may replace its own registration without destroying the
    // callable that is running.
    const Handler handler = it->second;
    return handler(wParam, lParam);
}

LRESULT SendMessage(QObject* target, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* receiver = dynamic_cast<MessageTarget*>(target);
    return receiver ? receiver->OnMessage(message, wParam, lParam) : 0;
}

bool PostMessage(QObject* target, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (!dynamic_cast<MessageTarget*>(target))
        return false;
    // The call is an event posted to the target itself: Qt drops it when the target dies first.
    QMetaObject::invokeMethod(
        target,
        [target, message, wParam, lParam] {
            // OnMessage is looked up at delivery, so handlers registered after posting still
            // count.
            if (auto* receiver = dynamic_cast<MessageTarget*>(target))
                receiver->OnMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace fw
