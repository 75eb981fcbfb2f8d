#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

// drivesim started on a pseudo-terminal in a temporary folder, with its link, transcript and control
// socket there, and the test's end of the serial line opened with plain POSIX calls.
class DriveProcess
{
public:
    explicit DriveProcess(const QStringList& extraArguments = {});
    ~DriveProcess();
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;

    static QString program();
    QString startError() const { return m_startError; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString linkPath() const { return filePath(QStringLiteral("tty")); }
    QProcess& process() { return m_process; }

    bool openPort();
    void closePort();

    void write(const QByteArray& bytes);
    // Everything that arrives until the data ends in CR or the time is up.
    QByteArray readReply(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // The reads as they come, until the data read is complete or the time is up.
    QList<QByteArray> readChunks(const std::function<bool(const QByteArray&)>& complete,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    QByteArray exchange(const QByteArray& request); // request without CR, reply with it

    // The answer lines of a control command, its closing "OK" or "ERROR ..." included.
    QStringList control(const QString& command);
    // The value of one key of the drive's dump ("0304", "program.lines", "var.User1"), empty when absent.
    QString dumped(const QString& key);
    QStringList transcript() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QLocalSocket m_control;
    QString m_startError;
    int m_port = -1;
};

// A file in the temporary folder of a test.
void writeTextFile(const QString& path, const QByteArray& contents);
