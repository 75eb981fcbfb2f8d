/*
 * Opens a pseudo-terminal, puts a symlink to its slave side and carries bytes over its master
 * side. open() does the steps that can fail and closes what it opened when one does, so a PtyLink
 * exists only with both descriptors ready. After that the event loop drives it: the read notifier
 * empties the master into received(), and the write notifier sends what send() had to leave in
 * m_pending.
 */
#include "PtyLink.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace drivesim {

namespace {

constexpr qsizetype kMaxBacklog = 1 << 16;

// Reads errno, so it must come right after the failing call, before close() or another call can
// change it.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool makeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    // Raw mode turns off echo, line editing and the translation of line ends, which would alter
    // the bytes of the protocol.
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// Only a symlink (or nothing) may stand at the link path; a regular file there is left alone.
bool placeLink(const QString& slavePath, const QString& linkPath, QString* error)
{
    const QFileInfo existing(linkPath);
    // Asked before exists(), which follows the link: a link left over from a terminal that is gone
    // would count as nothing there, and symlink() would then fail.
    if (existing.isSymLink()) {
        if (!QFile::remove(linkPath)) {
            *error = QStringLiteral("cannot replace the link %1").arg(linkPath);
            return false;
        }
    } else if (existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a symlink; not replacing it").arg(linkPath);
        return false;
    }
    if (::symlink(QFile::encodeName(slavePath).constData(), QFile::encodeName(linkPath).constData()) != 0) {
        *error = systemError("symlink");
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<PtyLink> PtyLink::open(const QString& linkPath, QString* error)
{
    // Non-blocking, because readMaster() reads until nothing is left and would otherwise hang the
    // event loop.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0) {
        *error = systemError("posix_openpt");
        return nullptr;
    }
    char name[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        *error = systemError("pseudo-terminal set-up");
        ::close(master);
        return nullptr;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0 || !makeRaw(slave) || !makeRaw(master)) {
        *error = systemError("pseudo-terminal slave");
        // The slave is negative when its own open failed; then only the master is closed.
        if (slave >= 0)
            ::close(slave);
        ::close(master);
        return nullptr;
    }
    const QString slavePath = QString::fromLocal8Bit(name);
    if (!linkPath.isEmpty() && !placeLink(slavePath, linkPath, error)) {
        ::close(slave);
        ::close(master);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<PtyLink>(new PtyLink(master, slave, slavePath, linkPath));
}

PtyLink::PtyLink(int master, int slave, QString slavePath, QString linkPath)
    : m_master(master)
    , m_slave(slave)
    , m_slavePath(std::move(slavePath))
    , m_linkPath(std::move(linkPath))
    , m_readNotifier(new QSocketNotifier(master, QSocketNotifier::Read, this))
    , m_writeNotifier(new QSocketNotifier(master, QSocketNotifier::Write, this))
{
    // A terminal is ready for writing most of the time, so the notifier would fire without pause
    // if it were on with nothing to send.
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyLink::readMaster);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyLink::flushPending);
}

PtyLink::~PtyLink()
{
    // The link may have been replaced meanwhile to point to another terminal; only one that still
    // leads to our slave is removed.
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).symLinkTarget() == m_slavePath)
        QFile::remove(m_linkPath);
    ::close(m_slave);
    ::close(m_master);
}

void PtyLink::readMaster()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            // The pieces follow the reads, not the messages: a request may arrive split or joined
            // with another.
            emit received(QByteArray(buffer, static_cast<qsizetype>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read; the slave stays open here, so no hang-up
    }
}

qsizetype PtyLink::send(const QByteArray& bytes)
{
    m_pending += bytes;
    qsizetype lost = 0;
    // The limit applies before writing: 60000 bytes waiting plus 10000 new ones lose the oldest
    // 4464.
    if (m_pending.size() > kMaxBacklog) {
        lost = m_pending.size() - kMaxBacklog;
        m_pending.remove(0, lost);
    }
    flushPending();
    return lost;
}

void PtyLink::flushPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_master, m_pending.constData(), static_cast<size_t>(m_pending.size()));
        if (n > 0) {
            // The terminal may take only part of the bytes; the rest stays first in line.
            m_pending.remove(0, static_cast<qsizetype>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // On only while bytes wait; a full terminal then calls back here once the program has read.
    m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

} // namespace drivesim
