#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <type_traits>

namespace comm {

// How a request ended. Every request ends exactly once, at its owner.
struct RequestOutcome
{
    enum Kind {
        Reply,      // the drive answered
        ErrorReply, // the drive refused the request (its error is reported), or the reply's checksum failed
        TimedOut,   // no answer after the retries; the session goes off-line as well
        DataError,  // the communication library reported a data error: the request is over, the session goes
                    // on
        Dropped,    // taken out unanswered (its owner cancelled), or it could not be queued
        OffLine,    // the session went off-line; reason says why
    };

    Kind kind = Reply;
    int tag = 0;
    // The completion the dispatcher's branch chose for this reply (fw::WM_APP + n), 0 for none.
    unsigned completion = 0;
    QString request; // the request line
    QString reply;   // Reply and ErrorReply: the reply line
    int errorCode = 0;
    QString reason; // OffLine: why, as the user is told

    bool Failed() const { return kind != Reply; }
};

// An object that queues requests and hears how each one ended.
class RequestOwner
{
public:
    virtual ~RequestOwner() = default;

    virtual void OnRequestOutcome(const RequestOutcome& outcome) = 0;
};

// A request's owner and the QObject whose life it shares: once that object is destroyed the reference
// gives nullptr and the owner's outcomes are dropped. An owner given without a lifetime lives as long as
// the engine (a sequence the session owns).
class OwnerRef
{
public:
    OwnerRef() = default;
    OwnerRef(RequestOwner* owner, QObject* lifetime)
        : m_owner(owner)
        , m_lifetime(lifetime)
        , m_guarded(lifetime != nullptr)
    {}
    // An object that is both a QObject and a RequestOwner guards itself.
    template <class T,
              std::enable_if_t<std::is_base_of_v<QObject, T> && std::is_base_of_v<RequestOwner, T>, int> = 0>
    explicit OwnerRef(T* owner)
        : OwnerRef(static_cast<RequestOwner*>(owner), static_cast<QObject*>(owner))
    {}

    RequestOwner* Get() const
    {
        if (m_guarded && m_lifetime.isNull())
            return nullptr;
        return m_owner;
    }
    // The owner it names, alive or not (for comparisons).
    const RequestOwner* Key() const { return m_owner; }
    bool IsEmpty() const { return m_owner == nullptr; }
    bool Is(const RequestOwner* owner) const { return owner && m_owner == owner; }

private:
    RequestOwner* m_owner = nullptr;
    QPointer<QObject> m_lifetime;
    bool m_guarded = false;
};

} // namespace comm
