#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace gwlink {

// One connection's exchanges with a PLC or drive: commands wait in order and go one at a time; an
// attempt that is not answered within its time-out, or is answered with a frame that is no valid
// answer, is sent again while retries are left. Every exchange ends exactly once: with a reply, an
// error, or GWL_LINK_CANCELLED.
class Link : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(GwlResult result, const QByteArray& raw)>;

    struct Exchange
    {
        QByteArray commandName;
        QByteArray request;
        int timeoutMs = 2000;
        int retries = 0;
        quint8 unitAddress = 0;
        Completion done;
    };

    explicit Link(QObject* parent = nullptr);
    ~Link() override;

    // GWL_OK when this link can carry the command (its name and data).
    virtual GwlResult accepts(const QByteArray& commandName, const QByteArray& data) const = 0;

    void submit(Exchange exchange);
    // Ends the exchange in flight and every waiting one with the given result.
    void cancelAll(GwlResult reason);

protected:
    // Sends one attempt of the exchange in flight; an error ends the exchange at once.
    virtual GwlResult transmit(const Exchange& exchange) = 0;

    bool isWaiting() const { return m_current.has_value(); }
    const Exchange& current() const { return *m_current; }

    void finishWithReply(const QByteArray& raw);
    // A definite answer: no retry. raw: what the peer answered with it, if anything.
    void finishWithError(GwlResult result, const QByteArray& raw = {});
    // Tries again while retries are left; then ends with this result.
    void failAttempt(GwlResult result);
    // The result an attempt that timed out ends with (a link may know better than a plain time-out).
    virtual GwlResult timeoutResult() const;

private:
    void startNext();
    void sendAttempt();
    void finish(GwlResult result, const QByteArray& raw);

    std::deque<Exchange> m_waiting;
    std::optional<Exchange> m_current;
    int m_attempt = 0;
    bool m_starting = false;
    QTimer m_timer;
};

} // namespace gwlink
