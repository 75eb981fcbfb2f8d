#pragma once

#include <QtGlobal>

#include <functional>
#include <map>

class QObject;

namespace fw {

// Application messages keep their numbers: completion messages are WM_APP + 1, WM_APP + 2, ...
constexpr unsigned WM_APP = 0x8000;

using WPARAM = quintptr;
using LPARAM = qintptr;
using LRESULT = qintptr;

// A receiver of application messages. Mix it into a QObject (a window, a dialog, an engine)
// and either register handlers per message number or override OnMessage.
class MessageTarget
{
public:
    using Handler = std::function<LRESULT(WPARAM, LPARAM)>;

    MessageTarget() = default;
    virtual ~MessageTarget() = default;
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    void RegisterMessage(unsigned message, Handler handler);
    bool HasMessageHandler(unsigned message) const;

    // Runs the registered handler; 0 when there is none.
    virtual LRESULT OnMessage(unsigned message, WPARAM wParam, LPARAM lParam);

private:
    std::map<unsigned, Handler> m_handlers;
};

// Calls the target's handler at once and returns its result; 0 when target is null or not a
// MessageTarget.
LRESULT SendMessage(QObject* target, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

// Queues the message for the target: it runs after the current handler returns, in the order
// posted. A message to a target destroyed before delivery is dropped. Returns false when target
// is null or not a MessageTarget.
bool PostMessage(QObject* target, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

} // namespace fw
