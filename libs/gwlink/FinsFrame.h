#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QByteArrayView>

namespace gwlink::fins {

inline constexpr qsizetype HeaderSize = 10;
inline constexpr qsizetype CommandCodeSize = 2;
inline constexpr qsizetype EndCodeSize = 2;
inline constexpr quint8 CommandIcf = 0x80;   // gateway in use, command, response wanted
inline constexpr quint8 ResponseFlag = 0x40; // in the ICF
inline constexpr quint8 GatewayCount = 0x02;

struct Header
{
    quint8 icf = CommandIcf;
    quint8 rsv = 0;
    quint8 gct = GatewayCount;
    quint8 dna = 0; // destination network, node, unit
    quint8 da1 = 0;
    quint8 da2 = 0;
    quint8 sna = 0; // source network, node, unit
    quint8 sa1 = 0;
    quint8 sa2 = 0;
    quint8 sid = 0;

    friend bool operator==(const Header&, const Header&) = default;
};

// Header followed by the command code and its parameters.
QByteArray encode(const Header& header, QByteArrayView commandAndData);

struct Response
{
    Header header;
    quint16 commandCode = 0;
    quint8 mainCode = 0;    // end code: main response code, with the relay-error flag
    quint8 subCode = 0;     // end code: sub response code, with the PLC error flags
    QByteArray afterHeader; // command code, end code and data
    QByteArray data;
};

// Reads the header of any FINS frame; GWL_LINK_SHORT_FRAME when it is too short for one.
GwlResult decodeHeader(QByteArrayView datagram, Header* header);
// GWL_LINK_SHORT_FRAME, or GWL_LINK_UNKNOWN_FRAME for a frame that is no response.
GwlResult decodeResponse(QByteArrayView datagram, Response* response);

// GWL_OK for a normal completion (the relay-error and PLC error flags aside), otherwise a
// GWL_CLASS_FINS error whose code is the main response code (0 for a cancelled service).
GwlResult endCodeResult(quint8 mainCode, quint8 subCode);

// Data of the CompoWay/F pass-through command 28 03: node (0 to 99, two decimal digits),
// sub-address "00", SID '0' and the CompoWay/F command text.
QByteArray compowayPassThrough(int node, QByteArrayView text);

} // namespace gwlink::fins
