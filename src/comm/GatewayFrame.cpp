#include "comm/GatewayFrame.h"

#include "comm/DriveMessage.h"

#include <optional>

namespace comm::gateway {

namespace {

// Positions in a response frame that begins with STX.
constexpr qsizetype kEndCodeAt = 5;
constexpr qsizetype kCommandAt = 7;
constexpr qsizetype kCodeSize = 4;
constexpr qsizetype kDataAt = 15;             // after the command and the response code
constexpr qsizetype kPassThroughReplyAt = 17; // the drive's reply from its node digit on
constexpr qsizetype kReadRegisterAt = 23;
constexpr qsizetype kReadValueAt = 31;
constexpr qsizetype kDataErrorDetailSize = 10;
constexpr int kEndCodeNormal = 0x00;
constexpr int kEndCodeDataError = 0x0F;

// The two commands whose data the drive takes as fixed-size blocks: the variables request (mode 6,
// code 62h) and the cam points (mode 2, code 7Eh).
constexpr qsizetype kFixedBodySize = 23;

const QString kPlaceholderChecksum = QStringLiteral("00\r");

std::optional<int> hexValue(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

QString frameText(QByteArrayView raw, bool remote)
{
    QString text;
    text.reserve(raw.size() + 2);
    for (char c : raw)
        text += c == '\0' ? QChar(u' ') : QChar(uchar(c));
    if (!remote)
        return text;
    // The FINS command code and end code go; the rest is the CompoWay/F answer without STX and ETX.
    constexpr qsizetype kFinsHead = 4;
    return QChar(kStx) + (text.size() > kFinsHead ? text.mid(kFinsHead) : QString()) + QChar(kEtx);
}

// The drive reply of an answer with end code 00, or nothing when the answer is not one to the command.
// A write's answer carries nothing but its command: its reply is the request.
std::optional<QString> driveReplyOf(const QString& frame, qsizetype etx, const QString& request,
                                    const QString& commandText)
{
    if (etx < kDataAt)
        return std::nullopt;
    const QString code = frame.mid(kCommandAt, kCodeSize);
    if (code != commandText.left(kCodeSize))
        return std::nullopt;
    QString reply;
    if (code == kCommandPassThrough) {
        if (etx <= kPassThroughReplyAt)
            return std::nullopt;
        reply = QStringLiteral("N") + frame.mid(kPassThroughReplyAt, etx - kPassThroughReplyAt) +
                kPlaceholderChecksum;
    } else if (code == kCommandRead) {
        if (etx < kReadValueAt + kCodeSize)
            return std::nullopt;
        reply = QStringLiteral("W00") + frame.mid(kReadRegisterAt, kCodeSize) +
                frame.mid(kReadValueAt, kCodeSize) + kPlaceholderChecksum;
    } else if (code == kCommandWrite) {
        reply = request;
    } else {
        return std::nullopt;
    }
    return reply;
}

bool carriesDriveRequest(const QString& code)
{
    return code == kCommandPassThrough || code == kCommandRead || code == kCommandWrite;
}

void takeDriveReply(const QString& reply, const QString& request, const ReplyKey& answer, GatewayReply* out)
{
    const comm::DriveReply parsed(reply);
    if (!IsReplyToRequest(parsed, request) || !answer.IsAnsweredBy(parsed, false)) {
        out->kind = GatewayReply::OtherRequestsReply;
        return;
    }
    out->kind = GatewayReply::DriveReply;
    out->driveReply = reply;
}

} // namespace

QString BuildDriveCommand(const QString& request)
{
    constexpr qsizetype kHead = 2; // letter and node digit
    constexpr qsizetype kTail = 3; // checksum and CR
    const QString body =
        request.size() > kHead + kTail ? request.mid(kHead, request.size() - kHead - kTail) : QString();
    const QChar mode = request.size() > kHead ? request[kHead] : QChar();
    if (request.startsWith(u'N')) {
        const QString code = request.mid(5, 2);
        if ((mode == u'6' && code == u"62") || (mode == u'2' && code == u"7E"))
            return QStringLiteral("3005000") + (body + QString(16, u'0')).left(kFixedBodySize);
        return QStringLiteral("3005000") + body;
    }
    const QString fields = body.mid(1); // without the mode digit
    const QString address = fields.left(4);
    if (mode == u'1')
        return QStringLiteral("340400000001") + address + QStringLiteral("0002") + fields.right(4);
    return QStringLiteral("340300000001") + address + QStringLiteral("0002");
}

QString NodeField(const QString& node)
{
    return (QStringLiteral("00") + node).right(2);
}

QByteArray DirectFrame(const QString& node, const QString& text)
{
    QByteArray frame;
    frame += kStx;
    frame += NodeField(node).toLatin1();
    frame += "00"; // sub-address
    frame += '0';  // service id
    frame += text.toLatin1();
    frame += kEtx;
    char bcc = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        bcc = char(bcc ^ frame[i]);
    frame += bcc;
    return frame;
}

QByteArray RemoteCommand(const QString& node, const QString& text)
{
    QByteArray data("\x28\x03", 2);
    data += (NodeField(node) + QStringLiteral("000") + text).toLatin1();
    return data;
}

GatewayReply DecodeReply(QByteArrayView raw, bool remote, const QString& requestInFlight,
                         const ReplyKey& answer, const QString& commandText)
{
    GatewayReply out;
    out.frame = frameText(raw, remote);
    const QString& frame = out.frame;
    const std::optional<int> endCode =
        frame.size() > kCommandAt ? hexValue(QStringView(frame).mid(kEndCodeAt, 2)) : std::nullopt;
    const qsizetype stx = frame.indexOf(QChar(kStx));
    const qsizetype etx = frame.indexOf(QChar(kEtx));
    if (stx != 0 || !endCode)
        return out;
    // An answer (or refusal) of a request of another kind, on its way when this one was sent.
    const QString code = etx >= kCommandAt + kCodeSize ? frame.mid(kCommandAt, kCodeSize) : QString();
    if ((*endCode == kEndCodeNormal || *endCode == kEndCodeDataError) && carriesDriveRequest(code) &&
        code != commandText.left(kCodeSize)) {
        out.kind = GatewayReply::OtherRequestsReply;
        return out;
    }
    if (*endCode == kEndCodeNormal) {
        if (etx > kCommandAt) {
            if (const auto reply = driveReplyOf(frame, etx, requestInFlight, commandText))
                takeDriveReply(*reply, requestInFlight, answer, &out);
        }
        return out;
    }
    if (*endCode == kEndCodeDataError) {
        out.kind = GatewayReply::DataError;
        if (frame.size() > kDataAt)
            out.detail = frame.mid(kEndCodeAt, kDataErrorDetailSize);
    }
    return out;
}

} // namespace comm::gateway
