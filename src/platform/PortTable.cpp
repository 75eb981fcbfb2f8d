#include "platform/PortTable.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>

#include <algorithm>

namespace platform {

namespace {

// The [PortMap] section of an INI file as "key=value" lines.
QStringList readPortMapSection(const QString& iniPath)
{
    QFile file(iniPath);
    if (iniPath.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            if (inSection)
                break;
            inSection = line.compare(QLatin1String("[PortMap]"), Qt::CaseInsensitive) == 0;
        } else if (inSection && !line.isEmpty() && !line.startsWith(u';')) {
            lines << line;
        }
    }
    return lines;
}

// The same device reached through a link counts once.
QString identity(const QString& device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

// Orders /dev/ttyS2 before /dev/ttyS10.
bool naturalLess(const QString& a, const QString& b)
{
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
        if (number < 1 || number > MaxPortNumber || device.isEmpty()) {
            qWarning().noquote() << "PortMap: ignored entry" << line;
            continue;
        }
        if (table.m_devices.emplace(number, device).second)
            mapped.insert(identity(device));
    }

    QStringList devices = systemDevices;
    std::sort(devices.begin(), devices.end(), naturalLess);
    int next = 1;
    for (const QString& device : devices) {
        if (mapped.contains(identity(device)))
            continue;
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
    return build(readPortMapSection(iniPath), systemDevices());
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
    for (const auto& [number, device] : m_devices)
        names << QStringLiteral("COM%1").arg(number);
    return names;
}

} // namespace platform
