/*
 * Runs one external program at a time as a child QProcess and ends it together with this object.
 * LaunchCommand splits a command line and passes it to LaunchNetworkTool, which returns the
 * running process's id instead of starting a second one. m_process is set only after a successful
 * start.
 */
#include "comm/NetworkTool.h"

#include <QProcess>

namespace comm {

NetworkTool::NetworkTool(QObject* parent)
    : QObject(parent)
{}

NetworkTool::~NetworkTool()
{
    CloseNetworkTool();
}

qint64 NetworkTool::LaunchNetworkTool(const QString& program, const QStringList& arguments,
                                      const QString& folder)
{
    if (IsNetworkToolRunning())
        return ProcessId();
    // A tool that has ended by itself leaves its QProcess behind; it is freed here. Deleting null
    // is harmless on the first launch.
    delete m_process.data();
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(folder);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return 0;
    }
    m_process = process;
    return process->processId();
}

qint64 NetworkTool::LaunchCommand(const QString& commandLine, const QString& projectFile,
                                  const QString& folder)
{
    // For example, "my tool" -x with the quotes gives the program my tool and the argument -x,
    // with the project file added after it.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return 0;
    const QString program = words.takeFirst();
    if (!projectFile.isEmpty())
        words << projectFile;
    return LaunchNetworkTool(program, words, folder);
}

bool NetworkTool::IsNetworkToolRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 NetworkTool::ProcessId() const
{
    return IsNetworkToolRunning() ? m_process->processId() : 0;
}

void NetworkTool::CloseNetworkTool()
{
    if (!m_process)
        return;
    if (IsNetworkToolRunning()) {
        m_process->terminate();
        // A tool that has not ended after 3000 ms is killed; the second wait lets it finish before
        // its QProcess is deleted.
        if (!m_process->waitForFinished(kCloseWaitMs)) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }
    delete m_process.data();
}

} // namespace comm
