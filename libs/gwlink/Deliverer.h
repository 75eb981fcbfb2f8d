#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace gwlink {

// Hands calls to the session's thread through its event loop, in the order they were posted, never
// from inside the call that posts them.
class Deliverer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void post(std::function<void()> call);

    // Ends the owner's use: deleted now when nothing is pending, otherwise after the last pending
    // call has run, so that every posted call still runs.
    static void retire(std::unique_ptr<Deliverer> deliverer);

private:
    int m_pending = 0;
    bool m_retired = false;
};

} // namespace gwlink
