#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

namespace comm {

// The external network configuration tool, started as a separate process with the network project file.
// One at a time: it is known while it runs, and closed (asked to end, then ended) when the program closes.
class NetworkTool : public QObject
{
    Q_OBJECT
public:
    // The INI key of the tool's command: the program and any arguments of its own, as a command line
    // (quotes group, no shell). The project file is appended as the last argument.
    static inline const QString kIniSection = QStringLiteral("NETWORK");
    static inline const QString kIniKey = QStringLiteral("NETTOOL");
    static constexpr int kCloseWaitMs = 3000;

    explicit NetworkTool(QObject* parent = nullptr);
    ~NetworkTool() override;

    // Starts the program in the folder; the process id, 0 when it could not be started.
    qint64 LaunchNetworkTool(const QString& program, const QStringList& arguments, const QString& folder);
    // Starts the command line of the INI file with the project file; the process id, 0 when it could not
    // be started (or the command is empty).
    qint64 LaunchCommand(const QString& commandLine, const QString& projectFile, const QString& folder);
    bool IsNetworkToolRunning() const;
    qint64 ProcessId() const;
    // Asks the tool to end and waits a little; a tool that stays is ended.
    void CloseNetworkTool();

private:
    QPointer<QProcess> m_process;
};

} // namespace comm
