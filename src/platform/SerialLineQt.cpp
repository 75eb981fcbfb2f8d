/*
 * Drives a QSerialPort behind the SerialLine interface. open() checks the settings, opens the port
 * and then pushes the settings, closing it again if one is refused. Data signals of the port are
 * passed straight on, while its errors go through onPortError(), which queues closeLostLine() to
 * close the port and announce the loss later. m_session and m_lossPending tie such a queued call
 * to the opening it belongs to.
 */
#include "platform/SerialLineQt.h"

#include <QDebug>
#include <QFileInfo>

#include <sys/ioctl.h>

namespace platform {

namespace {

QSerialPort::Parity toQt(SerialSettings::Parity parity)
{
    switch (parity) {
    case SerialSettings::Parity::None:
        return QSerialPort::NoParity;
    case SerialSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case SerialSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case SerialSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case SerialSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(SerialSettings::StopBits stopBits)
{
    switch (stopBits) {
    case SerialSettings::StopBits::One:
        return QSerialPort::OneStop;
    case SerialSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case SerialSettings::StopBits::Two:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl toQt(SerialSettings::FlowControl flow)
{
    switch (flow) {
    case SerialSettings::FlowControl::None:
        return QSerialPort::NoFlowControl;
    case SerialSettings::FlowControl::XonXoff:
        return QSerialPort::SoftwareControl;
    case SerialSettings::FlowControl::RtsCts:
        return QSerialPort::HardwareControl;
    }
    return QSerialPort::NoFlowControl;
}

// Guards the later cast of dataBits to QSerialPort::DataBits, whose usable values are 5 to 8.
bool isSupported(const SerialSettings& settings)
{
    return settings.dataBits >= 5 && settings.dataBits <= 8 && settings.baudRate > 0;
}

// Only these errors mean that the line is gone. Others, such as a timeout or a refused setting, do
// not close it.
bool isLineFailure(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
           error == QSerialPort::WriteError;
}

} // namespace

SerialLineQt::SerialLineQt(QObject* parent)
    : SerialLine(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_port, &QSerialPort::bytesWritten, this, &SerialLine::bytesWritten);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLineQt::onPortError);
}

bool SerialLineQt::open(const QString& device, const SerialSettings& settings)
{
    close();
    // A new number makes a loss report still queued from the previous opening stale, and clearing
    // the flag lets this opening report its own loss.
    ++m_session;
    m_lossPending = false;
    m_device = device;
    m_settings = settings;
    m_error.clear();
    if (!isSupported(settings)) {
        m_error = QStringLiteral("%1: unsupported line settings").arg(device);
        return false;
    }
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = QStringLiteral("%1: %2").arg(device, m_port.errorString());
        return false;
    }
    if (!pushSettings(settings)) {
        // The reason is saved so that nothing reported while the port closes can replace it.
        const QString reason = m_error;
        close();
        m_error = reason;
        return false;
    }
    return true;
}

void SerialLineQt::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool SerialLineQt::isOpen() const
{
    return m_port.isOpen();
}

QString SerialLineQt::device() const
{
    return m_device;
}

bool SerialLineQt::applySettings(const SerialSettings& settings)
{
    if (!isSupported(settings)) {
        m_error = QStringLiteral("%1: unsupported line settings").arg(m_device);
        return false;
    }
    m_settings = settings;
    // A closed line succeeds here without touching the port.
    return !m_port.isOpen() || pushSettings(settings);
}

// Sets one parameter after another and stops at the first refusal, leaving the earlier ones in
// force. On a pseudo-terminal the frame settings are still tried, but their failure is ignored;
// baud rate and flow control must succeed on any device.
bool SerialLineQt::pushSettings(const SerialSettings& settings)
{
    const bool pty = isPseudoTerminal();
    auto check = [&](bool ok, const char* what, bool frameSetting) {
        if (ok || (pty && frameSetting))
            return true;
        m_error =
            QStringLiteral("%1: cannot set %2 (%3)").arg(m_device, QLatin1String(what), m_port.errorString());
        return false;
    };
    return check(m_port.setBaudRate(settings.baudRate), "baud rate", false) &&
           check(m_port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)), "data bits",
                 true) &&
           check(m_port.setParity(toQt(settings.parity)), "parity", true) &&
           check(m_port.setStopBits(toQt(settings.stopBits)), "stop bits", true) &&
           check(m_port.setFlowControl(toQt(settings.flowControl)), "flow control", false);
}

bool SerialLineQt::isPseudoTerminal() const
{
    // Resolving links lets a symbolic link that points to /dev/pts/3 count as a pseudo-terminal. A
    // path that does not exist resolves to an empty string and does not.
    const QString target = QFileInfo(m_device).canonicalFilePath();
    return target.startsWith(QLatin1String("/dev/pts/"));
}

qint64 SerialLineQt::write(const QByteArray& data)
{
    return m_port.isOpen() ? m_port.write(data) : -1;
}

qint64 SerialLineQt::bytesAvailable() const
{
    return m_port.bytesAvailable();
}

QByteArray SerialLineQt::readAll()
{
    return m_port.readAll();
}

// Adds what the kernel still holds to what QSerialPort has buffered: 10 bytes in the port and 20
// in the driver give 30. If the driver cannot be asked, only the port's own count is used.
qint64 SerialLineQt::bytesToWrite() const
{
    if (!m_port.isOpen())
        return 0;
    int inDriver = 0;
    if (::ioctl(m_port.handle(), TIOCOUTQ, &inDriver) != 0 || inDriver < 0)
        inDriver = 0;
    return m_port.bytesToWrite() + inDriver;
}

bool SerialLineQt::flush()
{
    return m_port.isOpen() && m_port.flush();
}

QString SerialLineQt::errorString() const
{
    return m_error;
}

// The port reports from inside its own notifiers: it is closed once control is back in
// the event loop.
void SerialLineQt::onPortError(QSerialPort::SerialPortError error)
{
    // One lost device can raise several errors; the flag keeps the first message and queues a
    // single call.
    if (!isLineFailure(error) || !m_port.isOpen() || m_lossPending)
        return;
    m_lossPending = true;
    m_error = QStringLiteral("%1: %2").arg(m_device, m_port.errorString());
    QMetaObject::invokeMethod(
        this, [this, session = m_session] { closeLostLine(session); }, Qt::QueuedConnection);
}

void SerialLineQt::closeLostLine(quint64 session)
{
    // Skips the report when open() has run since. An ordinary close() leaves the flag set, so the
    // check for an open port below keeps that case silent.
    if (session != m_session || !m_lossPending)
        return;
    m_lossPending = false;
    if (!m_port.isOpen())
        return;
    qWarning().noquote() << "serial line lost:" << m_error;
    // The port is closed before the signal, so a handler sees a closed line and may open it again.
    m_port.close();
    emit errorOccurred(Error::DeviceLost, m_error);
}

} // namespace platform
