/*
 * Runs exchanges one at a time: submit() queues them, startNext() moves the front one into
 * m_current, and sendAttempt() passes it to transmit() and starts the timer. Replies, errors and
 * exhausted retries meet in finish(), which calls the completion and goes on with the queue.
 */
#include "gwlink/Link.h"

#include <utility>

namespace gwlink {

Link::Link(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { failAttempt(timeoutResult()); });
}

Link::~Link()
{
    cancelAll(gwlError(GWL_CLASS_LINK, GWL_LINK_CANCELLED));
}

void Link::submit(Exchange exchange)
{
    m_waiting.push_back(std::move(exchange));
    if (!m_current)
        startNext();
}

void Link::cancelAll(GwlResult reason)
{
    m_timer.stop();
    // Both members are emptied before a completion runs, so an exchange submitted from inside one
    // is not cancelled along with the old ones.
    std::deque<Exchange> ended = std::exchange(m_waiting, {});
    if (m_current)
        ended.push_front(*std::exchange(m_current, std::nullopt));
    for (const Exchange& exchange : ended)
        exchange.done(reason, {});
}

GwlResult Link::timeoutResult() const
{
    return gwlError(GWL_CLASS_LINK, GWL_LINK_TIMEOUT);
}

void Link::finishWithReply(const QByteArray& raw)
{
    finish(GWL_OK, raw);
}

void Link::finishWithError(GwlResult result, const QByteArray& raw)
{
    finish(result, raw);
}

void Link::failAttempt(GwlResult result)
{
    if (!m_current)
        return;
    m_timer.stop();
    // With retries at 2, m_attempt goes 0, 1, 2: up to three sends.
    if (m_attempt < m_current->retries) {
        ++m_attempt;
        sendAttempt();
        return;
    }
    finish(result, {});
}

void Link::startNext()
{
    // An exchange that ends while it is being sent comes back here; the loop below goes on with
    // the next one instead of nesting.
    if (m_starting)
        return;
    m_starting = true;
    while (!m_current && !m_waiting.empty()) {
        m_current = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_attempt = 0;
        sendAttempt();
    }
    m_starting = false;
}

void Link::sendAttempt()
{
    const GwlResult result = transmit(*m_current);
    if (gwlFailed(result)) {
        finish(result, {});
        return;
    }
    m_timer.start(m_current->timeoutMs);
}

void Link::finish(GwlResult result, const QByteArray& raw)
{
    m_timer.stop();
    if (!m_current)
        return;
    // The completion is moved out and m_current cleared before the call, so it can submit() again.
    const Completion done = std::move(m_current->done);
    m_current.reset();
    done(result, raw);
    startNext();
}

} // namespace gwlink
