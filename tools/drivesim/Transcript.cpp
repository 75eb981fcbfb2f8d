/*
 * Appends time-stamped, tagged entries to a text file, one line each.
 */
#include "Transcript.h"

#include <QDateTime>

namespace drivesim {

bool Transcript::open(const QString& path, QString* error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = QStringLiteral("cannot write the transcript %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void Transcript::write(const char* tag, const QByteArray& text)
{
    // Without an open file, writing does nothing.
    if (!m_file.isOpen())
        return;
    QByteArray shown = text;
    if (shown.endsWith('\r'))
        shown.chop(1);
    // Remaining line breaks are escaped so that an entry cannot split.
    shown.replace('\r', "\\r");
    shown.replace('\n', "\\n");
    const QByteArray stamp = QDateTime::currentDateTime().toString(u"HH:mm:ss.zzz").toLatin1();
    m_file.write(stamp + ' ' + tag + ' ' + shown + '\n');
    // Flushed each time, so entries do not linger in the buffer.
    m_file.flush();
}

} // namespace drivesim
