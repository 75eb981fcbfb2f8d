/*
 * Runs the drive program as a child process and talks to it over its pseudo-terminal and its
 * control socket. The constructor starts it, waits for its READY line, connects the control socket
 * and then opens the port; the first step that fails leaves its reason in m_startError and ends
 * the sequence, so callers check startError() first. Reading from the line rests on readChunks(),
 * and looking up a value rests on control(). The transcript is read from the file that the drive
 * writes.
 */
#include "DriveProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int kStartTimeoutMs = 10000;

// False on a timeout, on an error and on a hang-up without data, so a caller can treat them alike.
bool waitReadable(int fd, std::chrono::milliseconds timeout)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(timeout.count())) > 0 && (p.revents & POLLIN);
}

} // namespace

void writeTextFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

QString DriveProcess::program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/drivesim");
}

DriveProcess::DriveProcess(const QStringList& extraArguments)
{
    QStringList arguments{QStringLiteral("--link"),       linkPath(),
                          QStringLiteral("--transcript"), filePath(QStringLiteral("transcript.log")),
                          QStringLiteral("--control"),    filePath(QStringLiteral("control.sock"))};
    arguments += extraArguments;
    // A test killed on its timeout leaves no drive behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The modifier runs in the child before the program is loaded, so it has to be set before this
    // call.
    m_process.start(program(), arguments);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_startError = m_process.errorString();
        return;
    }
    // A read may bring part of a line, so this waits on until the line is whole, the process ends
    // or nothing comes in time.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(kStartTimeoutMs)) {
    }
    const QByteArray line = m_process.readLine();
    if (!line.startsWith("READY")) {
        // Waiting for the exit first lets the error output arrive in full before it becomes part
        // of the message.
        m_process.waitForFinished(kStartTimeoutMs);
        m_startError = QString::fromLocal8Bit(line + m_process.readAllStandardError());
        return;
    }
    m_control.connectToServer(filePath(QStringLiteral("control.sock")));
    if (!m_control.waitForConnected(kStartTimeoutMs))
        m_startError = m_control.errorString();
    else if (!openPort())
        m_startError = QStringLiteral("cannot open ") + linkPath();
}

DriveProcess::~DriveProcess()
{
    closePort();
    if (m_process.state() != QProcess::NotRunning) {
        // The drive is asked to end and gets ten seconds for it before it is killed.
        m_process.terminate();
        if (!m_process.waitForFinished(kStartTimeoutMs))
            m_process.kill();
    }
}

bool DriveProcess::openPort()
{
    closePort();
    // O_NOCTTY keeps the line from becoming the test's controlling terminal, and O_CLOEXEC keeps
    // it out of programs started later.
    m_port = ::open(QFile::encodeName(linkPath()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_port < 0)
        return false;
    // Raw mode turns off echo, line buffering and the translation of CR, so replies and frames
    // pass through byte for byte.
    termios settings{};
    ::tcgetattr(m_port, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_port, TCSANOW, &settings);
    return true;
}

void DriveProcess::closePort()
{
    if (m_port >= 0)
        ::close(m_port);
    // -1 marks the port as closed, so closing twice does no harm and write() sends nothing.
    m_port = -1;
}

void DriveProcess::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    // A write may take just part of the bytes, so the rest is offered again until all are out or
    // an error stops it.
    while (m_port >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_port, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

QByteArray DriveProcess::readReply(std::chrono::milliseconds timeout)
{
    return readChunks([](const QByteArray& data) { return data.endsWith('\r'); }, timeout).join();
}

QList<QByteArray> DriveProcess::readChunks(const std::function<bool(const QByteArray&)>& complete,
                                           std::chrono::milliseconds timeout)
{
    QList<QByteArray> chunks;
    QByteArray data;
    // One deadline covers all the reads: if a first piece comes after 1500 of 2000 ms, 500 remain
    // for the rest.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!complete(data)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || !waitReadable(m_port, left))
            break;
        char buffer[8192];
        const ssize_t n = ::read(m_port, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // Each read stays a piece of its own, so a test can see where a reply was split, while the
        // joined data decides when it is complete. When the time is up, the pieces so far are
        // returned.
        chunks.append(QByteArray(buffer, n));
        data.append(buffer, n);
    }
    return chunks;
}

QByteArray DriveProcess::exchange(const QByteArray& request)
{
    write(request + '\r');
    return readReply();
}

QStringList DriveProcess::control(const QString& command)
{
    m_control.write(command.toUtf8() + '\n');
    m_control.flush();
    QStringList lines;
    // Lines already received are still handed out after the drive has closed the socket. If the
    // closing line does not come, the result ends without "OK" or "ERROR".
    while (m_control.state() == QLocalSocket::ConnectedState || m_control.canReadLine()) {
        if (!m_control.canReadLine() && !m_control.waitForReadyRead(kStartTimeoutMs))
            break;
        while (m_control.canReadLine()) {
            lines << QString::fromUtf8(m_control.readLine()).trimmed();
            if (lines.last() == QLatin1String("OK") || lines.last().startsWith(QLatin1String("ERROR")))
                return lines;
        }
    }
    return lines;
}

QString DriveProcess::dumped(const QString& key)
{
    // With the "=" in the prefix, a key cannot match a longer one that begins the same way.
    const QString prefix = key + u'=';
    for (const QString& line : control(QStringLiteral("dump"))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QStringList DriveProcess::transcript() const
{
    QFile file(filePath(QStringLiteral("transcript.log")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromLatin1(file.readAll());
    // The drive may be writing its last line as it is read: only whole lines count.
    text.truncate(text.lastIndexOf(u'\n') + 1);
    // If no line is complete yet, lastIndexOf() gives -1, the text is cut to nothing and the list
    // is empty.
    return text.split(u'\n', Qt::SkipEmptyParts);
}
