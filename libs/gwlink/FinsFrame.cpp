/*
 * Builds FINS frames from a header and raw command bytes, and takes received ones apart, checking
 * the length before the fields are read. Decoding a response starts with the header, then tests
 * the response flag, and only then reads the command code and end code behind it.
 */
#include "gwlink/FinsFrame.h"

namespace gwlink::fins {

namespace {

constexpr quint8 RelayErrorFlag = 0x80; // in the main code
constexpr quint8 PlcErrorFlags = 0xC0;  // in the sub code: fatal and non-fatal CPU errors

// Without the cast, a byte from 0x80 up could be negative where char is signed and would spoil the
// shifts and comparisons.
quint8 byteAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint8>(bytes[index]);
}

} // namespace

QByteArray encode(const Header& header, QByteArrayView commandAndData)
{
    QByteArray frame;
    frame.reserve(HeaderSize + commandAndData.size());
    // The list order is the byte order on the wire and must match the indexes in decodeHeader().
    for (quint8 byte : {header.icf, header.rsv, header.gct, header.dna, header.da1, header.da2, header.sna,
                        header.sa1, header.sa2, header.sid})
        frame += char(byte);
    frame += commandAndData;
    return frame;
}

GwlResult decodeHeader(QByteArrayView datagram, Header* header)
{
    if (datagram.size() < HeaderSize)
        return gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME);
    header->icf = byteAt(datagram, 0);
    header->rsv = byteAt(datagram, 1);
    header->gct = byteAt(datagram, 2);
    header->dna = byteAt(datagram, 3);
    header->da1 = byteAt(datagram, 4);
    header->da2 = byteAt(datagram, 5);
    header->sna = byteAt(datagram, 6);
    header->sa1 = byteAt(datagram, 7);
    header->sa2 = byteAt(datagram, 8);
    header->sid = byteAt(datagram, 9);
    return GWL_OK;
}

GwlResult decodeResponse(QByteArrayView datagram, Response* response)
{
    if (const GwlResult result = decodeHeader(datagram, &response->header); gwlFailed(result))
        return result;
    if ((response->header.icf & ResponseFlag) == 0)
        return gwlError(GWL_CLASS_LINK, GWL_LINK_UNKNOWN_FRAME);
    // A response needs at least 10 + 2 + 2 = 14 bytes; with exactly 14, data is empty.
    if (datagram.size() < HeaderSize + CommandCodeSize + EndCodeSize)
        return gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME);
    response->commandCode = quint16(byteAt(datagram, HeaderSize) << 8 | byteAt(datagram, HeaderSize + 1));
    response->mainCode = byteAt(datagram, HeaderSize + 2);
    response->subCode = byteAt(datagram, HeaderSize + 3);
    response->afterHeader = datagram.sliced(HeaderSize).toByteArray();
    response->data = datagram.sliced(HeaderSize + CommandCodeSize + EndCodeSize).toByteArray();
    return GWL_OK;
}

GwlResult endCodeResult(quint8 mainCode, quint8 subCode)
{
    // Main 0x00 with sub 0x40 becomes 0 and 0, a normal completion; main 0x81 becomes an error
    // with code 1.
    const quint8 main = mainCode & quint8(~RelayErrorFlag);
    const quint8 sub = subCode & quint8(~PlcErrorFlags);
    return (main == 0 && sub == 0) ? GWL_OK : gwlError(GWL_CLASS_FINS, main);
}

QByteArray compowayPassThrough(int node, QByteArrayView text)
{
    QByteArray data("\x28\x03", 2);
    // Node 5 becomes "05"; right(2) keeps the field at two characters even for a larger number.
    data += QByteArray::number(node).rightJustified(2, '0').right(2);
    data += "000";
    data += text;
    return data;
}

} // namespace gwlink::fins
