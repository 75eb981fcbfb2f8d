/*
 * Builds command frames and takes received frames apart, keeping no state between calls. A reader
 * of a byte stream first asks scanFrame where the frame ends, which looks only for ETX and the
 * byte after it, then passes exactly that many bytes to a decode function. Both decoders go
 * through unwrap before they cut the text at fixed offsets. They write to the caller's structure
 * only after every check has passed, so a failed decode leaves it as it was.
 */
#include "gwlink/CompowayFrame.h"

namespace gwlink::compowayf {

namespace {

// STX, ETX and BCC around the text.
constexpr qsizetype FrameOverhead = 3;
constexpr qsizetype CommandHeadSize = 5;  // node, sub-address, SID
constexpr qsizetype ResponseHeadSize = 6; // node, sub-address, end code
constexpr qsizetype CommandCodeSize = 4;  // MRC, SRC
constexpr qsizetype ResponseCodeSize = 4;

GwlResult linkError(unsigned code)
{
    return gwlError(GWL_CLASS_LINK, code);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Bytes from 0x80 up are refused whether char is signed (they are negative, below 0x20) or
// unsigned (above 0x7E).
bool isPrintable(QByteArrayView text)
{
    for (char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Checks the envelope (STX, ETX, BCC, characters) and gives the text between STX and ETX.
GwlResult unwrap(QByteArrayView frame, qsizetype minimumText, QByteArrayView* text)
{
    // Must come first: it guarantees that the positions read below exist. A command needs 9
    // characters of text, so 12 bytes in all.
    if (frame.size() < FrameOverhead + minimumText)
        return linkError(GWL_LINK_SHORT_FRAME);
    if (frame.front() != Stx || frame[frame.size() - 2] != Etx)
        return linkError(GWL_LINK_UNKNOWN_FRAME);
    const QByteArrayView inner = frame.sliced(1, frame.size() - FrameOverhead);
    if (!isPrintable(inner))
        return linkError(GWL_LINK_UNKNOWN_FRAME);
    // Covers everything after STX up to and including ETX. In a 12-byte frame that is bytes 1 to
    // 10, compared with byte 11.
    if (blockCheck(frame.sliced(1, frame.size() - 2)) != frame.back())
        return linkError(GWL_LINK_BAD_CHECKSUM);
    *text = inner;
    return GWL_OK;
}

} // namespace

char blockCheck(QByteArrayView bytes)
{
    char check = 0;
    for (char c : bytes)
        check = char(check ^ c);
    return check;
}

// The part lengths are not checked here; the caller must keep to 2, 2 and 1, because decodeCommand
// splits by position.
QByteArray encodeCommand(QByteArrayView node, QByteArrayView subAddress, char sid, QByteArrayView text)
{
    QByteArray frame;
    frame.reserve(FrameOverhead + CommandHeadSize + text.size());
    frame += Stx;
    frame += node;
    frame += subAddress;
    frame += sid;
    frame += text;
    frame += Etx;
    frame += blockCheck(QByteArrayView(frame).sliced(1));
    return frame;
}

QByteArray encodeCommand(int node, QByteArrayView text)
{
    // Pads 7 to "07".
    return encodeCommand(QByteArray::number(node).rightJustified(2, '0').right(2), "00", '0', text);
}

Scan scanFrame(QByteArrayView buffer)
{
    const qsizetype etx = buffer.indexOf(Etx);
    // ETX as the last byte is not enough, since the check byte follows it: with ETX at index 10
    // the frame is complete at 12 bytes.
    if (etx >= 0 && etx + 1 < buffer.size())
        return {Scan::Complete, etx + 2};
    if (buffer.size() > MaxFrameSize)
        return {Scan::TooLong, 0};
    return {Scan::Incomplete, 0};
}

GwlResult decodeCommand(QByteArrayView frame, CommandFrame* command)
{
    QByteArrayView text;
    if (const GwlResult result = unwrap(frame, CommandHeadSize + CommandCodeSize, &text); gwlFailed(result))
        return result;
    command->node = text.first(2).toByteArray();
    command->subAddress = text.sliced(2, 2).toByteArray();
    command->sid = text[4];
    command->text = text.sliced(CommandHeadSize).toByteArray();
    return GWL_OK;
}

GwlResult decodeResponse(QByteArrayView frame, ResponseFrame* response)
{
    QByteArrayView text;
    if (const GwlResult result = unwrap(frame, ResponseHeadSize, &text); gwlFailed(result))
        return result;
    const int high = hexDigit(text[4]);
    const int low = hexDigit(text[5]);
    if (high < 0 || low < 0)
        return linkError(GWL_LINK_UNKNOWN_FRAME);
    const int endCode = high * 16 + low;
    const QByteArrayView rest = text.sliced(ResponseHeadSize);
    // Only a normal end needs both codes; a refusal may stop right after its end code.
    if (endCode == 0 && rest.size() < CommandCodeSize + ResponseCodeSize)
        return linkError(GWL_LINK_SHORT_FRAME);
    response->node = text.first(2).toByteArray();
    response->subAddress = text.sliced(2, 2).toByteArray();
    response->endCode = endCode;
    response->commandCode.clear();
    response->responseCode.clear();
    // Whatever the codes do not take becomes data: a refusal with 6 characters left gives a
    // command code and 2 characters of data.
    qsizetype consumed = 0;
    if (rest.size() >= CommandCodeSize) {
        response->commandCode = rest.first(CommandCodeSize).toByteArray();
        consumed = CommandCodeSize;
        if (rest.size() >= CommandCodeSize + ResponseCodeSize) {
            response->responseCode = rest.sliced(CommandCodeSize, ResponseCodeSize).toByteArray();
            consumed += ResponseCodeSize;
        }
    }
    response->data = rest.sliced(consumed).toByteArray();
    return GWL_OK;
}

} // namespace gwlink::compowayf
