#pragma once

#include "platform/SerialLine.h"

#include <QSerialPort>

namespace platform {

// SerialLine over QSerialPort. A pseudo-terminal accepts no frame settings (parity,
// data and stop bits); on such a device they are kept but not pushed.
class SerialLineQt : public SerialLine
{
    Q_OBJECT
public:
    explicit SerialLineQt(QObject* parent = nullptr);

    bool open(const QString& device, const SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override;
    QString device() const override;
    bool applySettings(const SerialSettings& settings) override;

    qint64 write(const QByteArray& data) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    qint64 bytesToWrite() const override;
    bool flush() override;

    QString errorString() const override;

private:
    void onPortError(QSerialPort::SerialPortError error);
    void closeLostLine(quint64 session);
    bool pushSettings(const SerialSettings& settings);
    bool isPseudoTerminal() const;

    QSerialPort m_port;
    SerialSettings m_settings;
    QString m_device;
    QString m_error;
    quint64 m_session = 0; // counts opens, so that a late loss report cannot close a newer session
    bool m_lossPending = false;
};

} // namespace platform
