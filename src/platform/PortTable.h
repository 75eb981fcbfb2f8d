#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace platform {

// Maps the program's port numbers ("COMn") to serial devices.
// Entries of the [PortMap] section of VUZ.INI ("COM3=/dev/ttyUSB0", or a pseudo-terminal
// path) come first; the system's serial devices, in natural order of their paths, then
// take the free numbers from COM1 up. A device already mapped gets no second number.
class PortTable
{
public:
    PortTable() = default;

    // portMapLines: "key=value" lines of the [PortMap] section; lines that do not read
    // "COMn=path" with n from 1 to 255 are skipped with a warning.
    static PortTable build(const QStringList& portMapLines, const QStringList& systemDevices);
    // [PortMap] of the given INI file and the serial devices present now.
    static PortTable load(const QString& iniPath);
    // The same with the program's INI file (VUZ.INI in the application folder).
    static PortTable load();
    // Enough of the program's table to open COMn: the [PortMap] alone when it names COMn (the
    // system's devices only take the numbers it leaves free), else the whole table.
    static PortTable loadFor(int portNumber, const QString& iniPath);
    static PortTable loadFor(int portNumber);

    static QStringList systemDevices();

    // The device of COMn; empty when the number is not in the table.
    QString deviceFor(int portNumber) const;
    // "COM1", "COM3", ...: the port names shown to the user, in number order.
    QStringList portNames() const;
    bool isEmpty() const { return m_devices.empty(); }

    static constexpr int MaxPortNumber = 255;

private:
    std::map<int, QString> m_devices;
};

} // namespace platform
