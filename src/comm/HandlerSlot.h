#pragma once

#include <QObject>
#include <QPointer>

namespace comm {

// A handler that may go away: the object that implements an interface, and the QObject whose life it
// shares. The slot gives nullptr once that object is destroyed.
template <class Interface>
class HandlerSlot
{
public:
    void Set(Interface* handler, QObject* lifetime = nullptr)
    {
        m_handler = handler;
        m_lifetime = lifetime;
        m_guarded = lifetime != nullptr;
    }
    void Clear() { Set(nullptr); }

    Interface* Get() const
    {
        if (m_guarded && m_lifetime.isNull())
            return nullptr;
        return m_handler;
    }
    Interface* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Interface* m_handler = nullptr;
    QPointer<QObject> m_lifetime;
    bool m_guarded = false;
};

} // namespace comm
