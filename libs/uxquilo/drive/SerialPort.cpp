/*
 * Carries request and reply lines over a POSIX terminal device opened in non-blocking mode, with
 * all waiting done in poll. Opening sets raw mode, frame and speed, and the descriptor is stored
 * only when every step has succeeded. Sending first discards old input, so that the next line read
 * belongs to the new request. Reading collects bytes in m_pending until a CR completes a line and
 * keeps what follows it for the next call.
 */
#include "drive/SerialPort.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace uxquilo::drive {

namespace {

// Bounds m_pending when bytes keep coming without a CR.
constexpr size_t kMaxLineLength = 1 << 16;

// termios takes its own speed constants, not numbers, so a rate outside this list is refused
// before the device is opened.
std::optional<speed_t> speedFor(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return std::nullopt;
    }
}

tcflag_t characterSize(int dataBits)
{
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// A pseudo-terminal has no wire: it refuses data bits, parity and stop bits other than its own.
bool isPseudoTerminal(const std::string& device)
{
    // When the path cannot be resolved the answer is false and the full frame settings are
    // applied.
    char resolved[PATH_MAX];
    return ::realpath(device.c_str(), resolved) && std::string_view(resolved).starts_with("/dev/pts/");
}

// Starts from the settings the device already has: raw mode first, as it resets several of the
// flags that are set afterwards.
void applyFrame(termios& t, const LineSettings& s, bool pseudoTerminal)
{
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem control lines, so a cable without carrier detect works; CREAD
    // switches the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read returns at once with what is there; readLine does the waiting with
    // poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (pseudoTerminal)
        return;
    // Cleared first because the flags below are only ever added; parity or stop bits left by an
    // earlier user of the device would otherwise remain.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= characterSize(s.dataBits);
    if (s.parity != LineSettings::Parity::None)
        t.c_cflag |= PARENB | (s.parity == LineSettings::Parity::Odd ? PARODD : 0);
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    if (s.flow == LineSettings::Flow::RtsCts)
        t.c_cflag |= CRTSCTS;
    if (s.flow == LineSettings::Flow::XonXoff)
        t.c_iflag |= IXON | IXOFF;
}

} // namespace

SerialPort::~SerialPort()
{
    close();
}

// The old port is closed first, so a failed open leaves the object closed and not on its former
// device. The error pointer is written without a test and must not be null.
bool SerialPort::open(const std::string& device, const LineSettings& settings, std::string* error)
{
    close();
    const auto speed = speedFor(settings.baud);
    if (!speed) {
        *error = "baud rate " + std::to_string(settings.baud) + " is not supported";
        return false;
    }
    // O_NOCTTY keeps the device from becoming the controlling terminal, O_NONBLOCK keeps open from
    // waiting for a carrier and reads and writes from blocking, and O_CLOEXEC keeps child programs
    // from inheriting the descriptor.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = device + ": " + std::strerror(errno);
        return false;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        *error = device + " is not a serial device: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    applyFrame(t, settings, isPseudoTerminal(device));
    ::cfsetispeed(&t, *speed);
    ::cfsetospeed(&t, *speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        *error = device + " does not take the line settings: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_settings = settings;
    m_pending.clear();
    return true;
}

void SerialPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // The -1 makes a second close harmless; open and the destructor both call it without asking
    // whether the port is open.
    m_fd = -1;
    m_pending.clear();
}

bool SerialPort::sendLine(const std::string& text)
{
    if (m_fd < 0)
        return false;
    ::tcflush(m_fd, TCIFLUSH);
    // Old input can sit in two places, the kernel's queue flushed above and this buffer. If either
    // were kept, a late reply could be taken for the answer to this request.
    m_pending.clear();
    const std::string line = text + '\r';
    size_t done = 0;
    // A non-blocking write may take only part of the line, so the loop goes on from the first
    // unsent byte.
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.data() + done, line.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // A full output queue (EAGAIN) or a signal is no failure; the code waits below until the
        // device takes more.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        // The limit of 1000 ms holds for each wait, not for the whole line.
        if (::poll(&p, 1, 1000) <= 0)
            return false;
    }
    return true;
}

// 13 characters at 9600 baud with 10 bits each are 130 bits, or 13541 microseconds, rounded down.
// The divisor is not 0, as open stores only settings whose rate speedFor knows.
std::chrono::microseconds SerialPort::wireTime(size_t characters) const
{
    const long long bits = static_cast<long long>(characters) * m_settings.bitsPerCharacter();
    return std::chrono::microseconds(bits * 1000000 / m_settings.baud);
}

// The deadline is fixed once at the start, so bytes that trickle in do not prolong the wait.
std::optional<std::string> SerialPort::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer is searched before any waiting, so a line that has already arrived is
        // returned even with a time-out of 0.
        const size_t end = m_pending.find('\r');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            // A line feed some drives add after the CR belongs to no line.
            if (!line.empty() && line.front() == '\n')
                line.erase(0, 1);
            return line;
        }
        if (m_fd < 0 || m_pending.size() > kMaxLineLength)
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond counts as time up. It also keeps a negative time from
        // poll, which would wait without limit.
        if (left.count() <= 0)
            return std::nullopt;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A hang-up or error without readable data ends the wait too. Bytes of an unfinished line
        // stay in m_pending until the next sendLine, open or close.
        if (ready <= 0 || !(p.revents & POLLIN))
            return std::nullopt;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return std::nullopt;
        m_pending.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace uxquilo::drive
