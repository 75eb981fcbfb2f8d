#pragma once

#include <QObject>

class QSocketNotifier;

namespace drivesim {

// A single-shot timer with the resolution of the system clock rather than whole milliseconds, so that
// the wire time of a few characters at a high baud rate is kept as it is and not rounded up.
class NanosecondTimer : public QObject
{
    Q_OBJECT

public:
    explicit NanosecondTimer(QObject* parent = nullptr);
    ~NanosecondTimer() override;

    // (Re)starts the timer; 0 or less fires as soon as the event loop runs again.
    void start(qint64 nanoseconds);
    void stop();
    bool isActive() const { return m_active; }

signals:
    void timeout();

private:
    void onExpired();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};

} // namespace drivesim
