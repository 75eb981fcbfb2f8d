#pragma once

#include "CompowayFaults.h"
#include "Transcript.h"
#include "WireTiming.h"

#include <QByteArray>
#include <QObject>
#include <QUdpSocket>

#include <optional>
#include <set>

namespace drivesim {

class CompowayResponder;

// A gateway PLC on 127.0.0.1 that passes CompoWay/F commands on to the drive: FINS command 28 03 over
// UDP, addressed to one of its unit addresses (DA2), carries node, sub-address, SID and the command
// text; the response carries node, sub-address, end code and the answer's text. FINS end codes:
// 0201 for another unit address, 0401 for another command, 1002 for data too short for the head,
// 0205 when the drive does not answer (another node, or a drive that stays silent). Responses go to
// the sender with the addresses swapped and the command's SID, after the wire time of the serial line
// behind the gateway.
class FinsGateway : public QObject
{
    Q_OBJECT

public:
    FinsGateway(CompowayResponder& responder, CompowayFaults& faults, WireTiming timing,
                Transcript& transcript, QObject* parent = nullptr);

    // Listens on 127.0.0.1 (port 0: a free one) for the unit addresses.
    bool listen(quint16 port, const std::set<int>& units, QString* error);
    quint16 port() const { return m_socket.localPort(); }

    // The response datagram to a command datagram, or nothing for silence.
    std::optional<QByteArray> respond(const QByteArray& command);
    void setUnits(const std::set<int>& units) { m_units = units; }

private:
    void onReadyRead();

    CompowayResponder& m_responder;
    CompowayFaults& m_faults;
    WireTiming m_timing;
    Transcript& m_transcript;
    QUdpSocket m_socket;
    std::set<int> m_units;
};

} // namespace drivesim
