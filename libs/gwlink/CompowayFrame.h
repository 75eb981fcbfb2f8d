#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QByteArrayView>

namespace gwlink::compowayf {

inline constexpr char Stx = 0x02;
inline constexpr char Etx = 0x03;
// Longest frame the links accept (STX to BCC).
inline constexpr qsizetype MaxFrameSize = 2048;

// XOR of the bytes (for a frame: every byte after STX up to and including ETX).
char blockCheck(QByteArrayView bytes);

// STX, node (2 characters), sub-address (2), SID (1), text, ETX, BCC.
QByteArray encodeCommand(QByteArrayView node, QByteArrayView subAddress, char sid, QByteArrayView text);
// Node 0 to 99 as two decimal digits, sub-address "00", SID '0'.
QByteArray encodeCommand(int node, QByteArrayView text);

// A frame in a byte stream that begins at its first byte: complete once ETX and the BCC after it
// have arrived.
struct Scan
{
    enum Status { Incomplete, Complete, TooLong } status = Incomplete;
    qsizetype length = 0; // of the complete frame
};
Scan scanFrame(QByteArrayView buffer);

struct CommandFrame
{
    QByteArray node;       // 2 characters
    QByteArray subAddress; // 2 characters
    char sid = '0';
    QByteArray text; // MRC, SRC and the command's data
};

struct ResponseFrame
{
    QByteArray node;
    QByteArray subAddress;
    int endCode = -1;
    QByteArray commandCode;  // MRC and SRC (4 characters) when the frame has them
    QByteArray responseCode; // 4 characters when the frame has them
    QByteArray data;         // the rest of the text
};

// GWL_OK or a GWL_CLASS_LINK error: GWL_LINK_SHORT_FRAME, GWL_LINK_UNKNOWN_FRAME (layout or
// characters), GWL_LINK_BAD_CHECKSUM.
GwlResult decodeCommand(QByteArrayView frame, CommandFrame* command);
// A response with end code 00 carries at least the command and response codes.
GwlResult decodeResponse(QByteArrayView frame, ResponseFrame* response);

} // namespace gwlink::compowayf
