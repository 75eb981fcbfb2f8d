#pragma once

#include "ControlCommands.h"
#include "Transcript.h"

#include <QLocalServer>
#include <QObject>

namespace drivesim {

// The control channel: a Unix socket taking one command per line (ControlCommands).
class ControlServer : public QObject
{
    Q_OBJECT

public:
    ControlServer(ControlCommands& commands, Transcript& transcript, QObject* parent = nullptr);
    bool listen(const QString& path, QString* error);

signals:
    void quitRequested();

private:
    void onConnection();
    void onReadable(QLocalSocket* socket);

    ControlCommands& m_commands;
    Transcript& m_transcript;
    QLocalServer m_server;
};

} // namespace drivesim
