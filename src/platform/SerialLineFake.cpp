/*
 * Simulates a serial line with three buffers: write() fills m_pending, drain() moves it to m_sent,
 * and deliver() fills m_input for readAll(). Signals are emitted synchronously, after the buffers
 * have changed.
 */
#include "platform/SerialLineFake.h"

#include <utility>

namespace platform {

SerialLineFake::SerialLineFake(QObject* parent)
    : SerialLine(parent)
{}

bool SerialLineFake::open(const QString& device, const SerialSettings& settings)
{
    // Closes an open line first, which drops its buffers and counts as a close. A refused open
    // still replaces device and settings, but is not added to m_openedDevices.
    close();
    m_device = device;
    m_settings = settings;
    if (!m_failOpenReason.isEmpty()) {
        m_error = QStringLiteral("%1: %2").arg(device, m_failOpenReason);
        return false;
    }
    m_error.clear();
    m_open = true;
    m_openedDevices << device;
    return true;
}

void SerialLineFake::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_input.clear();
    m_pending.clear();
    ++m_closeCount;
}

bool SerialLineFake::applySettings(const SerialSettings& settings)
{
    // Settings equal to the current ones are accepted even while refusal is on.
    if (m_open && !m_refuseSettingsReason.isEmpty() && !(settings == m_settings)) {
        m_error = QStringLiteral("%1: %2").arg(m_device, m_refuseSettingsReason);
        return false;
    }
    m_settings = settings;
    return true;
}

qint64 SerialLineFake::write(const QByteArray& data)
{
    if (!m_open)
        return -1;
    m_pending += data;
    if (!m_neverDrain)
        drain();
    return data.size();
}

QByteArray SerialLineFake::readAll()
{
    return std::exchange(m_input, QByteArray());
}

bool SerialLineFake::flush()
{
    if (m_neverDrain || m_pending.isEmpty())
        return false;
    drain();
    return true;
}

void SerialLineFake::deliver(const QByteArray& bytes)
{
    if (!m_open)
        return;
    m_input += bytes;
    emit readyRead();
}

void SerialLineFake::drain()
{
    if (m_pending.isEmpty())
        return;
    const qint64 count = m_pending.size();
    // The buffer is emptied before the signal, so a slot may call write() again.
    m_sent += std::exchange(m_pending, QByteArray());
    emit bytesWritten(count);
}

void SerialLineFake::loseDevice(const QString& reason)
{
    if (!m_open)
        return;
    m_error = QStringLiteral("%1: %2").arg(m_device, reason);
    // Closed before the signal, so a handler can reopen the line at once.
    close();
    emit errorOccurred(Error::DeviceLost, m_error);
}

} // namespace platform
