/*
 * Plays the far end of a serial line on the master of a pseudo-terminal: a notifier on the event
 * loop calls the reader, which gathers bytes, cuts complete frames out of them and writes the
 * scripted answer to each.
 */
#include "PtyPeer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return;
    termios mode{};
    ::tcgetattr(m_master, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(m_master, TCSANOW, &mode);
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PtyPeer::onReadable);
}

PtyPeer::~PtyPeer()
{
    hangUp();
}

void PtyPeer::hangUp()
{
    // The notifier goes before the descriptor it watches is closed. Setting -1 afterwards lets the
    // destructor call this again after an explicit hang-up.
    m_notifier.reset();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtyPeer::onReadable()
{
    char chunk[512];
    ssize_t n = 0;
    while ((n = ::read(m_master, chunk, sizeof chunk)) > 0)
        m_buffer.append(chunk, n);
    // ETX alone does not complete a frame, because the check byte behind it may still be on its
    // way. Until it comes the bytes stay in the buffer for the next activation.
    for (qsizetype etx = m_buffer.indexOf('\x03'); etx >= 0 && etx + 1 < m_buffer.size();
         etx = m_buffer.indexOf('\x03')) {
        const QByteArray frame = m_buffer.first(etx + 2);
        m_buffer.remove(0, etx + 2);
        const std::size_t index = m_received.size();
        m_received.push_back(frame);
        const QByteArray answer = index < m_script.size() ? m_script[index](frame) : QByteArray();
        if (!answer.isEmpty())
            (void)::write(m_master, answer.constData(), std::size_t(answer.size()));
    }
}

QByteArray driveFrame(const QByteArray& inner)
{
    // Starting at the value of ETX takes ETX into the check without appending it first; STX stays
    // out. Inner text "0" gives 0x03 ^ 0x30 = 0x33.
    char bcc = 0x03;
    for (char c : inner)
        bcc = char(bcc ^ c);
    return '\x02' + inner + '\x03' + bcc;
}
