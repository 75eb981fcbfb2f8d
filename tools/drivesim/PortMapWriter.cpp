#include "PortMapWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace drivesim {

namespace {

bool isSectionHeader(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.contains(u']');
}

QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    return t.mid(1, t.indexOf(u']') - 1).trimmed();
}

QString keyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

void setEntry(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + u'=' + value;
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSectionHeader(lines[i]) && sectionName(lines[i]).compare(section, Qt::CaseInsensitive) == 0) {
            header = i;
            break;
        }
    }
    if (header < 0) {
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        lines << u'[' + section + u']' << entry;
        return;
    }
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < lines.size() && !isSectionHeader(lines[i]); ++i) {
        if (keyOf(lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            return;
        }
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines.insert(insertAt, entry);
}

} // namespace

bool writePortMap(const QString& iniPath, int port, const QString& devicePath, QString* error)
{
    if (port < 1 || port > 255) {
        *error = QStringLiteral("port %1 is not a COM port number (1-255)").arg(port);
        return false;
    }
    if (QString::fromLatin1(devicePath.toLatin1()) != devicePath) {
        *error = QStringLiteral("the device path %1 cannot be written to an INI file").arg(devicePath);
        return false;
    }
    QByteArray contents;
    QFile existing(iniPath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(iniPath, existing.errorString());
            return false;
        }
        contents = existing.readAll();
        existing.close();
    }
    const bool crlf = contents.contains("\r\n");
    QString text = QString::fromLatin1(contents);
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    setEntry(lines, QStringLiteral("PortMap"), QStringLiteral("COM%1").arg(port), devicePath);

    const QString newline = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QSaveFile out(iniPath);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(iniPath, out.errorString());
        return false;
    }
    out.write((lines.join(newline) + newline).toLatin1());
    if (!out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(iniPath, out.errorString());
        return false;
    }
    return true;
}

} // namespace drivesim
