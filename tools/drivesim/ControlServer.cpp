/*
 * Runs each line received on a local socket through the shared ControlCommands and writes the
 * answer back to the socket that sent it. After listen succeeds, signals drive the work:
 * onConnection hooks up each new client, and onReadable handles its lines.
 */
#include "ControlServer.h"

#include <QLocalSocket>

namespace drivesim {

namespace {

constexpr qsizetype kMaxCommandLength = 4096;

} // namespace

ControlServer::ControlServer(ControlCommands& commands, Transcript& transcript, QObject* parent)
    : QObject(parent)
    , m_commands(commands)
    , m_transcript(transcript)
{
    connect(&m_server, &QLocalServer::newConnection, this, &ControlServer::onConnection);
}

bool ControlServer::listen(const QString& path, QString* error)
{
    QLocalServer::removeServer(path); // a socket left behind by an earlier run
    if (!m_server.listen(path)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, m_server.errorString());
        return false;
    }
    return true;
}

void ControlServer::onConnection()
{
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ControlServer::onReadable(QLocalSocket* socket)
{
    // An incomplete line stays in the socket's buffer until its newline arrives.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        m_transcript.note("control: " + line);
        QByteArray answer;
        for (const std::string& text : m_commands.execute(line.toStdString()))
            answer += QByteArray::fromStdString(text) + '\n';
        socket->write(answer);
        socket->flush();
        if (m_commands.quitRequested()) {
            emit quitRequested();
            // Lines still buffered after a quit are not run.
            return;
        }
    }
    // After the loop only an unfinished line is left; 4096 bytes are still allowed, 4097 end the
    // connection.
    if (socket->bytesAvailable() > kMaxCommandLength) {
        socket->write("ERROR command too long\n");
        socket->disconnectFromServer();
    }
}

} // namespace drivesim
