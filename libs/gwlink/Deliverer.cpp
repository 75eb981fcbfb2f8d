#include "gwlink/Deliverer.h"

namespace gwlink {

void Deliverer::post(std::function<void()> call)
{
    ++m_pending;
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)] {
            call();
            if (--m_pending == 0 && m_retired)
                deleteLater();
        },
        Qt::QueuedConnection);
}

void Deliverer::retire(std::unique_ptr<Deliverer> deliverer)
{
    if (!deliverer || deliverer->m_pending == 0)
        return; // deleted here
    deliverer->m_retired = true;
    deliverer.release(); // the last pending call schedules its deletion
}

} // namespace gwlink
