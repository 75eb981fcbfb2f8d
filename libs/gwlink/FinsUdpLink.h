#pragma once

#include "gwlink/FinsFrame.h"
#include "gwlink/Link.h"
#include "gwlink/LinkSettings.h"

#include <QUdpSocket>

namespace gwlink {

// FINS over UDP: the command is a FINS command code and its data; the link puts the FINS header in
// front (unit address from the command's information text, a new SID for every attempt) and takes
// the response with the same SID from the same peer. Datagrams from elsewhere and responses with
// another SID (late answers to earlier attempts) are ignored.
class FinsUdpLink : public Link
{
    Q_OBJECT
public:
    explicit FinsUdpLink(QObject* parent = nullptr);

    GwlResult open(const LinkSettings::Udp& settings);

    GwlResult accepts(const QByteArray& commandName, const QByteArray& data) const override;

protected:
    GwlResult transmit(const Exchange& exchange) override;

private:
    void onReadyRead();
    void takeDatagram(const QByteArray& datagram);

    QUdpSocket m_socket;
    LinkSettings::Udp m_peer;
    fins::Header m_sent;
    quint8 m_nextSid = 0;
};

} // namespace gwlink
