#pragma once

#include <QByteArray>
#include <QObject>
#include <QUdpSocket>

#include <functional>
#include <vector>

// A gateway PLC on the loopback: every datagram that arrives is recorded and answered with the
// datagrams the script gives for it (none beyond the script).
class UdpPeer : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<std::vector<QByteArray>(const QByteArray& request)>;

    UdpPeer();

    quint16 port() const { return m_socket.localPort(); }
    void setScript(std::vector<Answer> answers) { m_script = std::move(answers); }
    const std::vector<QByteArray>& received() const { return m_received; }

private:
    void onReadyRead();

    QUdpSocket m_socket;
    std::vector<Answer> m_script;
    std::vector<QByteArray> m_received;
};

// The PLC's response to a FINS request: addresses swapped, same SID (shifted by sidOffset), the
// request's command code, the end code and the data.
QByteArray finsResponse(const QByteArray& request, quint16 endCode, const QByteArray& data,
                        int sidOffset = 0);
