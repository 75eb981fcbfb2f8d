#include "NanosecondTimer.h"

#include <QSocketNotifier>

#include <cstdint>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace drivesim {

namespace {

constexpr qint64 kNsPerSecond = 1000000000;

// The scheduling attributes of sched_setattr(2), which the C library does not declare.
struct SchedulingAttributes
{
    std::uint32_t size = sizeof(SchedulingAttributes);
    std::uint32_t policy = 0; // SCHED_OTHER
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0; // for SCHED_OTHER: the slice the thread asks for
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};

// A drive answers beside the computer, not after it. On a processor shared with the program, a short
// slice lets the thread run as soon as its timer or the line wakes it instead of when the program's
// slice is over. Kernels that do not know the request keep the default.
void askForShortSlice()
{
    constexpr std::uint64_t kSliceNs = 100000; // the shortest the kernel grants
    SchedulingAttributes attributes;
    attributes.nice = ::getpriority(PRIO_PROCESS, 0);
    attributes.runtime = kSliceNs;
    ::syscall(SYS_sched_setattr, 0, &attributes, 0);
}

void arm(int fd, qint64 nanoseconds)
{
    itimerspec expiry{};
    // An all-zero value would disarm the timer: one nanosecond is the soonest.
    const qint64 ns = qMax<qint64>(1, nanoseconds);
    expiry.it_value.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
    expiry.it_value.tv_nsec = static_cast<long>(ns % kNsPerSecond);
    ::timerfd_settime(fd, 0, &expiry, nullptr);
}

} // namespace

NanosecondTimer::NanosecondTimer(QObject* parent)
    : QObject(parent)
    , m_fd(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        qFatal("drivesim: timerfd_create failed");
    // The kernel lets the timers of this thread fire up to their slack (50 us by default) late: none.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    askForShortSlice();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &NanosecondTimer::onExpired);
}

NanosecondTimer::~NanosecondTimer()
{
    delete m_notifier;
    ::close(m_fd);
}

void NanosecondTimer::start(qint64 nanoseconds)
{
    m_active = true;
    arm(m_fd, nanoseconds);
}

void NanosecondTimer::stop()
{
    m_active = false;
    const itimerspec disarmed{};
    ::timerfd_settime(m_fd, 0, &disarmed, nullptr);
}

void NanosecondTimer::onExpired()
{
    std::uint64_t expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations || !m_active)
        return;
    m_active = false;
    emit timeout();
}

} // namespace drivesim
