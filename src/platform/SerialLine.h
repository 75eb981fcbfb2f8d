#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace platform {

// Frame and flow settings of a serial line.
struct SerialSettings
{
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };
    enum class FlowControl { None, XonXoff, RtsCts };

    qint32 baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;

    friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// A serial line as the program uses it: open a device, push settings, write bytes,
// read what arrived. Implemented over QSerialPort (SerialLineQt) and, for tests,
// by SerialLineFake.
class SerialLine : public QObject
{
    Q_OBJECT
public:
    enum class Error {
        DeviceLost, // the device went away or stopped answering reads/writes; the line is closed
    };

    using QObject::QObject;

    // Opens the device (a path such as /dev/ttyUSB0) with the given settings.
    // On failure the line stays closed and errorString() says why.
    virtual bool open(const QString& device, const SerialSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString device() const = 0;
    // Changes the settings of an open line; a closed line only keeps them for the next open.
    virtual bool applySettings(const SerialSettings& settings) = 0;

    virtual qint64 write(const QByteArray& data) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Bytes handed to write() that have not yet left for the device.
    virtual qint64 bytesToWrite() const = 0;
    // Pushes buffered output towards the device without waiting; true when something was written.
    virtual bool flush() = 0;

    virtual QString errorString() const = 0;

signals:
    void readyRead();
    void bytesWritten(qint64 count);
    void errorOccurred(platform::SerialLine::Error error, const QString& text);
};

} // namespace platform
