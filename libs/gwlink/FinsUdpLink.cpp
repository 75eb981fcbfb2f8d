/*
 * Carries one FINS command at a time over a UDP socket. The base class calls transmit() for each
 * attempt, which stores the header it sends in m_sent; arriving datagrams are filtered by sender,
 * matched against that header and the current request, and then end the exchange or fail the
 * attempt. open() has to come first, as it binds the socket and sets the peer that both directions
 * use.
 */
#include "gwlink/FinsUdpLink.h"

#include "gwlink/Logging.h"

#include <QNetworkDatagram>

namespace gwlink {

namespace {

// Room for the largest FINS frame and then some.
constexpr qsizetype MaxCommandData = 4096;

// Needs at least two bytes, the minimum that accepts() demands.
quint16 commandCodeOf(const QByteArray& data)
{
    return quint16(quint8(data[0]) << 8 | quint8(data[1]));
}

} // namespace

FinsUdpLink::FinsUdpLink(QObject* parent)
    : Link(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &FinsUdpLink::onReadyRead);
}

GwlResult FinsUdpLink::open(const LinkSettings::Udp& settings)
{
    m_peer = settings;
    // The socket is bound in the address family of the peer; port 0 lets the system choose a free
    // local port.
    const QHostAddress any = settings.address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QHostAddress(QHostAddress::AnyIPv6)
                                 : QHostAddress(QHostAddress::AnyIPv4);
    if (!m_socket.bind(any, 0)) {
        qCWarning(lcGwlink).noquote() << "FINS socket:" << m_socket.errorString();
        return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_SOCKET_FAILED);
    }
    return GWL_OK;
}

GwlResult FinsUdpLink::accepts(const QByteArray& commandName, const QByteArray& data) const
{
    if (commandName != GWL_RAW_FINS_COMMAND)
        return gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_UNKNOWN_COMMAND);
    if (data.size() < fins::CommandCodeSize || data.size() > MaxCommandData)
        return gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_BAD_FRAME);
    return GWL_OK;
}

GwlResult FinsUdpLink::transmit(const Exchange& exchange)
{
    m_sent = {};
    m_sent.dna = m_peer.dna;
    m_sent.da1 = m_peer.da1;
    m_sent.da2 = exchange.unitAddress;
    m_sent.sna = m_peer.sna;
    m_sent.sa1 = m_peer.sa1;
    m_sent.sa2 = m_peer.sa2;
    // The counter wraps from 255 to 0, and retries use up numbers too, so an answer to an earlier
    // attempt can be told apart.
    m_sent.sid = m_nextSid++;
    const QByteArray frame = fins::encode(m_sent, exchange.request);
    if (m_socket.writeDatagram(frame, m_peer.address, m_peer.port) != frame.size())
        return gwlError(GWL_CLASS_LINK, GWL_LINK_WRITE_FAILED);
    return GWL_OK;
}

void FinsUdpLink::onReadyRead()
{
    // Datagrams are read even while no exchange is waiting, because QUdpSocket does not signal
    // readyRead again until the pending one is read. isWaiting() is asked anew each time, since
    // takeDatagram() may end the exchange or start the next.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!isWaiting() || !datagram.isValid())
            continue;
        if (datagram.senderAddress().isEqual(m_peer.address, QHostAddress::TolerantConversion) &&
            datagram.senderPort() == m_peer.port)
            takeDatagram(datagram.data());
    }
}

void FinsUdpLink::takeDatagram(const QByteArray& datagram)
{
    fins::Header header;
    if (const GwlResult result = fins::decodeHeader(datagram, &header); gwlFailed(result)) {
        failAttempt(result);
        return;
    }
    // Only responses are dropped for a foreign SID; a frame without the response flag goes on to
    // decodeResponse(), which refuses it and so fails the attempt.
    if ((header.icf & fins::ResponseFlag) != 0 && header.sid != m_sent.sid)
        return;
    fins::Response response;
    if (const GwlResult result = fins::decodeResponse(datagram, &response); gwlFailed(result)) {
        failAttempt(result);
        return;
    }
    if (response.commandCode != commandCodeOf(current().request)) {
        failAttempt(gwlError(GWL_CLASS_LINK, GWL_LINK_UNKNOWN_FRAME));
        return;
    }
    const GwlResult endCode = fins::endCodeResult(response.mainCode, response.subCode);
    // The response goes with its error: the end code's sub code says more than the main code.
    if (gwlFailed(endCode))
        finishWithError(endCode, response.afterHeader);
    else
        finishWithReply(response.afterHeader);
}

} // namespace gwlink
