#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs the event loop until the condition holds or the time is up; false when it never held. The loop
// sleeps until an event comes, and a timer wakes it every few milliseconds for conditions that change
// without an event of this thread (a file another process writes).
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop until what was posted to it so far has been handled: a call posted now comes
// after it.
inline bool postedEventsHandled(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
{
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitFor([&reached] { return reached; }, timeout);
}

// Runs the event loop for the given time.
inline void waitQuietly(std::chrono::milliseconds time)
{
    waitFor([] { return false; }, time);
}
