/*
 * Builds a table from port numbers to device paths in two passes: configured entries claim their
 * numbers, then the remaining system devices fill the gaps. Devices are compared by resolved path,
 * so a link and its target count as one. The load functions gather the INI lines and the device
 * list and hand both to build(), which does no such reading itself.
 */
#include "platform/PortTable.h"

#include "platform/AppFolder.h"
#include "platform/PrivateProfile.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>

#include <algorithm>

namespace platform {

namespace {

// The same device reached through a link counts once.
QString identity(const QString& device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    // A path that does not exist resolves to an empty string; using the path itself keeps absent
    // devices distinct.
    return canonical.isEmpty() ? device : canonical;
}

// Orders /dev/ttyS2 before /dev/ttyS10.
bool naturalLess(const QString& a, const QString& b)
{
    // The short first group leaves all trailing digits to the second: "/dev/ttyS10" splits into
    // "/dev/ttyS" and "10".
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)(\\d+)$"));
    const auto ma = trailingNumber.match(a);
    const auto mb = trailingNumber.match(b);
    if (ma.hasMatch() && mb.hasMatch() && ma.captured(1) == mb.captured(1)) {
        const qulonglong na = ma.captured(2).toULongLong();
        const qulonglong nb = mb.captured(2).toULongLong();
        if (na != nb)
            return na < nb;
    }
    return a < b;
}

} // namespace

PortTable PortTable::build(const QStringList& portMapLines, const QStringList& systemDevices)
{
    static const QRegularExpression entry(QStringLiteral("^\\s*COM(\\d{1,3})\\s*=\\s*(.*?)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    PortTable table;
    QSet<QString> mapped;
    for (const QString& line : portMapLines) {
        const auto match = entry.match(line);
        const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
        const QString device = match.captured(2);
        // A line that does not match leaves number at 0 and is refused here, as are COM0, COM256
        // and "COM7=" without a path.
        if (number < 1 || number > MaxPortNumber || device.isEmpty()) {
            qWarning().noquote() << "PortMap: ignored entry" << line;
            continue;
        }
        // The first entry for a number wins. The device of a refused repeat is not marked as
        // mapped, so it can still get a free number below.
        if (table.m_devices.emplace(number, device).second)
            mapped.insert(identity(device));
    }

    QStringList devices = systemDevices;
    std::sort(devices.begin(), devices.end(), naturalLess);
    int next = 1;
    for (const QString& device : devices) {
        if (mapped.contains(identity(device)))
            continue;
        // With COM2=/dev/ttyUSB0 configured and ttyS0, ttyS1 and ttyUSB0 present, ttyS0 gets COM1,
        // ttyS1 gets COM3 and ttyUSB0 is skipped.
        while (table.m_devices.count(next) != 0)
            ++next;
        if (next > MaxPortNumber)
            break;
        table.m_devices.emplace(next, device);
        mapped.insert(identity(device));
    }
    return table;
}

PortTable PortTable::load(const QString& iniPath)
{
    return build(GetPrivateProfileSection(QStringLiteral("PortMap"), iniPath), systemDevices());
}

PortTable PortTable::load()
{
    return load(IniFilePath());
}

PortTable PortTable::loadFor(int portNumber, const QString& iniPath)
{
    const QStringList portMap = GetPrivateProfileSection(QStringLiteral("PortMap"), iniPath);
    // Built without system devices, so the ports are not enumerated when the configuration settles
    // the number. The table returned then lacks the other system ports.
    PortTable mapped = build(portMap, {});
    if (!mapped.deviceFor(portNumber).isEmpty())
        return mapped;
    return build(portMap, systemDevices());
}

PortTable PortTable::loadFor(int portNumber)
{
    return loadFor(portNumber, IniFilePath());
}

QStringList PortTable::systemDevices()
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return devices;
}

QString PortTable::deviceFor(int portNumber) const
{
    const auto it = m_devices.find(portNumber);
    return it == m_devices.end() ? QString() : it->second;
}

QStringList PortTable::portNames() const
{
    QStringList names;
    // The map is ordered by number, so COM2 comes before COM10.
    for (const auto& [number, device] : m_devices)
        names << QStringLiteral("COM%1").arg(number);
    return names;
}

} // namespace platform
