#pragma once

#include "platform/SerialLine.h"

#include <QStringList>

namespace platform {

// A serial line in memory for tests. It records what was written and opened, delivers
// given bytes as received, and can be told to fail to open, never to drain its output,
// or to lose its device.
class SerialLineFake : public SerialLine
{
    Q_OBJECT
public:
    explicit SerialLineFake(QObject* parent = nullptr);

    bool open(const QString& device, const SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString device() const override { return m_device; }
    bool applySettings(const SerialSettings& settings) override;

    qint64 write(const QByteArray& data) override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray readAll() override;
    qint64 bytesToWrite() const override { return m_pending.size(); }
    bool flush() override;

    QString errorString() const override { return m_error; }

    // Test controls.
    void setFailOpen(const QString& reason) { m_failOpenReason = reason; }             // empty: opens again
    void setRefuseSettings(const QString& reason) { m_refuseSettingsReason = reason; } // on an open line
    void setNeverDrain(bool neverDrain) { m_neverDrain = neverDrain; }
    void deliver(const QByteArray& bytes); // as if received; emits readyRead when open
    void drain();                          // sends everything pending
    void loseDevice(const QString& reason);

    // What happened.
    QByteArray sent() const { return m_sent; } // bytes that left the line
    QStringList openedDevices() const { return m_openedDevices; }
    SerialSettings settings() const { return m_settings; }
    int closeCount() const { return m_closeCount; }

private:
    bool m_open = false;
    bool m_neverDrain = false;
    QString m_failOpenReason;
    QString m_refuseSettingsReason;
    QString m_device;
    QString m_error;
    SerialSettings m_settings;
    QByteArray m_input;
    QByteArray m_pending;
    QByteArray m_sent;
    QStringList m_openedDevices;
    int m_closeCount = 0;
};

} // namespace platform
