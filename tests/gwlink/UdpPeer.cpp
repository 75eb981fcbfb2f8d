/*
 * Answers datagrams on a loopback socket from a script, and builds the FINS responses such a
 * script can return.
 */
#include "UdpPeer.h"

#include <QNetworkDatagram>

UdpPeer::UdpPeer()
{
    // Port 0 lets the system choose a free port, which port() then reports.
    m_socket.bind(QHostAddress::LocalHost, 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpPeer::onReadyRead);
}

void UdpPeer::onReadyRead()
{
    // Qt may signal once for several datagrams, so the queue is emptied each time.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const std::size_t index = m_received.size();
        m_received.push_back(datagram.data());
        // Datagrams beyond the script are still recorded; only the answer is left out.
        if (index >= m_script.size())
            continue;
        for (const QByteArray& answer : m_script[index](datagram.data()))
            m_socket.writeDatagram(answer, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

// The request must hold at least its ten header bytes, as request[9] is read unchecked.
QByteArray finsResponse(const QByteArray& request, quint16 endCode, const QByteArray& data, int sidOffset)
{
    QByteArray response;
    response += char(0xC0); // response
    response += char(0x00);
    response += char(0x02);
    response += request.mid(6, 3); // back to the sender's network, node and unit
    response += request.mid(3, 3);
    // An offset of 1 turns SID 0x05 into 0x06, a response that matches no request with SID 0x05.
    response += char(request[9] + sidOffset);
    response += request.mid(10, 2);
    response += char(endCode >> 8);
    response += char(endCode & 0xFF);
    response += data;
    return response;
}
