/*
 * Builds the request texts sent to a drive and takes its replies apart by fixed character
 * positions. Both begin with a letter, W for registers or N for commands, then a node digit and a
 * mode digit; address and data, or ID and command, follow. Requests end in a two-digit checksum
 * and a carriage return. DriveReply drops the carriage return on construction, so that positions
 * counted from the end find the checksum. ClassifyReply reads the fields only after the
 * well-formed test, and ReplyKey keeps the parts of a request by which its answer is recognised.
 */
#include "comm/DriveMessage.h"

#include "comm/TerminalRequest.h"

#include <algorithm>

namespace comm {

namespace {

// Value of a hexadecimal digit, -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString hexByte(int value)
{
    // The mask keeps the result at two digits, on which the fixed positions of the fields depend:
    // 5 gives "05", 256 gives "00".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Low byte of the leading run of binary digits, as a base-2 conversion reads it.
int binaryTextLowByte(const QString& text)
{
    const QString trimmed = text.trimmed();
    // "101" gives 5, "10x1" stops at the x and gives 2, and a text without leading binary digits
    // gives 0. Of a run longer than eight digits the last eight count.
    unsigned value = 0;
    for (QChar c : trimmed) {
        if (c != u'0' && c != u'1')
            break;
        value = (value << 1) | (c == u'1' ? 1u : 0u);
    }
    return static_cast<int>(value & 0xFF);
}

QString withChecksumAndCr(const QString& text)
{
    // The checksum may be taken before the change to upper case because hexDigit gives both cases
    // the same value.
    return (text + ChecksumText(ComputeChecksum(text))).toUpper() + kCarriageReturn;
}

} // namespace

int ComputeChecksum(QStringView text)
{
    int sum = 0;
    // Starts at 1 because the letter is not summed. "W1002C60000" is read as 10, 02, C6, 00, 00,
    // which add up to 216, so the checksum is 40, or "28". A last digit without a partner counts
    // as its own value, and a character that is not hexadecimal counts as 0.
    for (qsizetype i = 1; i < text.size(); i += 2) {
        int group = qMax(0, hexDigit(text[i]));
        if (i + 1 < text.size())
            group = group * 16 + qMax(0, hexDigit(text[i + 1]));
        sum += group;
    }
    // The outer mask turns 256 into 0 when the low byte of the sum is already zero.
    return (256 - (sum & 0xFF)) & 0xFF;
}

QString ChecksumText(int checksum)
{
    return hexByte(checksum);
}

QChar NodeDigit(quint16 axisAddress)
{
    // Only the first hexadecimal digit is used, so an address has to be below 16 to be told apart:
    // 10 gives "A".
    return QString::number(axisAddress, 16).toUpper().at(0);
}

std::optional<QString> BuildDriveRequest(quint16 axisAddress, const QString& address, const QString& data,
                                         int mode)
{
    QString text = QStringLiteral("W") + NodeDigit(axisAddress);
    switch (mode) {
    case DRIVE_READ:
        text += QStringLiteral("0") + address + QStringLiteral("0000");
        break;
    case DRIVE_WRITE:
    case DRIVE_BLOCK_READ:
        text += QString::number(mode) + address + data;
        break;
    default:
        break;
    }
    // Letter, node, mode, four address and four data characters make 11. This one test catches a
    // wrong address or data length as well as an unknown mode, which leaves just the first two
    // characters.
    if (text.size() != 11)
        return std::nullopt;
    return withChecksumAndCr(text);
}

CommandRequest CommandRequest::Of(int workMode, int command, const QString& tail)
{
    CommandRequest request;
    request.workMode = workMode;
    request.command = command;
    request.tail = tail;
    return request;
}

QString BuildCommandRequest(quint16 axisAddress, const CommandRequest& request)
{
    QString modeText = QString::number(request.workMode);
    // The idle poll and work mode 6 send "00" whatever ID the request holds. For node 1 the poll
    // is "N1100" before its checksum.
    const bool noId =
        (request.command == 0 && modeText == QLatin1String("1")) || modeText == QLatin1String("6");
    const QString id = noId ? QStringLiteral("00") : hexByte(request.id);
    // The data flag is the 8 bit of the mode digit: work mode 2 becomes "a", put into upper case
    // at the end. This must follow the noId test, which compares the plain mode.
    if (request.dataFlag)
        modeText = QString::number(request.workMode + 8, 16);

    QString text = QStringLiteral("N") + NodeDigit(axisAddress) + modeText + id;
    // Command 0 is left out altogether, and its data byte with it, so the tail then follows the ID
    // directly.
    if (request.command != 0) {
        text += hexByte(request.command);
        if (request.dataFlag)
            text += hexByte(binaryTextLowByte(request.data));
    }
    text += request.tail;
    return withChecksumAndCr(text);
}

DriveReply::DriveReply(QString text)
    : m_body(std::move(text))
{
    if (m_body.endsWith(kCarriageReturn))
        m_body.chop(1);
}

bool DriveReply::isRegisterReply() const
{
    return m_body.startsWith(u'W');
}

bool DriveReply::isCommandReply() const
{
    return m_body.startsWith(u'N');
}

QChar DriveReply::mode() const
{
    return m_body.size() > 2 ? m_body.at(2) : QChar();
}

QString DriveReply::field(int position, int length) const
{
    // A field that would run past the end comes back empty rather than cut short, so callers do
    // not take part of a number for the whole.
    if (position < 0 || length < 0 || position + length > m_body.size())
        return {};
    return m_body.mid(position, length);
}

std::optional<unsigned> DriveReply::hexField(int position, int length) const
{
    const QString text = field(position, length);
    // Eight digits are the most that fit the 32-bit value. An empty field gives nullopt, not 0.
    if (text.isEmpty() || length > 8)
        return std::nullopt;
    unsigned value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

bool DriveReply::carriesStatusWord() const
{
    const QChar m = mode();
    return isCommandReply() && (m == u'0' || m == u'1' || m == u'3');
}

std::optional<quint16> DriveReply::statusWord() const
{
    if (!carriesStatusWord())
        return std::nullopt;
    const auto value = hexField(7, 4);
    if (!value)
        return std::nullopt;
    return static_cast<quint16>(*value);
}

QString DriveReply::payloadFrom(int position) const
{
    // Negative for a body shorter than two characters; the comparison below then returns an empty
    // text.
    const qsizetype end = m_body.size() - 2; // the checksum
    if (position >= end)
        return {};
    return m_body.mid(position, end - position);
}

QString DriveReply::commandData() const
{
    return payloadFrom(7);
}

QString DriveReply::variableValue() const
{
    return payloadFrom(11);
}

std::optional<ChecksumSpan> ReplyChecksumSpan(QStringView body)
{
    // A block-read reply carries the checksum of its first 11 characters at 11-12.
    if (body.startsWith(u'W') && body.size() > 2 && body.at(2) == u'2') {
        if (body.size() < 13)
            return std::nullopt;
        // The checksum stands at 11 and covers the 11 characters before it; what follows in a
        // block reply is outside this sum.
        return ChecksumSpan{11, 11};
    }
    if (body.size() < 3)
        return std::nullopt;
    return ChecksumSpan{body.size() - 2, body.size() - 2};
}

QString DriveReply::checksumField() const
{
    const std::optional<ChecksumSpan> span = ReplyChecksumSpan(m_body);
    return span ? m_body.mid(span->at, 2) : QString();
}

bool DriveReply::hasValidChecksum() const
{
    const std::optional<ChecksumSpan> span = ReplyChecksumSpan(m_body);
    if (!span)
        return false;
    // Compared as text against upper-case digits, so the case of the reply's checksum matters.
    return ChecksumText(ComputeChecksum(QStringView(m_body).left(span->covered))) == m_body.mid(span->at, 2);
}

namespace {

bool AllHex(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return hexDigit(c) >= 0; });
}

// length characters from position, all hexadecimal.
bool HexAt(QStringView body, qsizetype position, qsizetype length)
{
    return position + length <= body.size() && AllHex(body.mid(position, length));
}

} // namespace

bool IsWellFormedReply(QStringView body)
{
    // 13 is letter, node, mode, four address, four data and two checksum characters. The checksum
    // is counted but not tested here.
    if (body.startsWith(u'W'))
        return body.size() >= 13 && HexAt(body, 3, 4) && HexAt(body, 7, 4);
    if (body.startsWith(u'N')) {
        const QChar mode = body.size() > 2 ? body.at(2) : QChar();
        const bool statusWord = mode == u'0' || mode == u'1' || mode == u'3';
        // Letter, node, mode, ID, code and checksum take 9 characters; the four digits of a status
        // word bring that to 13.
        if (body.size() < (statusWord ? 13 : 9) || !HexAt(body, 3, 2) || !HexAt(body, 5, 2))
            return false;
        return !statusWord || HexAt(body, 7, 4);
    }
    return false;
}

bool DriveReply::isWellFormed() const
{
    return IsWellFormedReply(m_body);
}

bool IsStoreStateCode(int code)
{
    return code >= STORE_FIRST && code <= STORE_LAST;
}

bool IsReplyToRequest(const DriveReply& reply, QStringView request)
{
    // Command replies are matched by letter alone, without looking at ID or command; ReplyKey
    // makes the closer comparison.
    if (reply.isCommandReply())
        return request.startsWith(u'N');
    if (!reply.isRegisterReply() || !request.startsWith(u'W') || request.size() < 7)
        return false;
    const QString address = reply.registerAddress();
    return !address.isEmpty() && request.mid(3, 4).compare(address, Qt::CaseInsensitive) == 0;
}

ReplyClass ClassifyReply(const DriveReply& reply, QStringView request)
{
    if (!reply.isRegisterReply() && !reply.isCommandReply())
        return {ReplyOutcome::NotAReply, 0, 0};
    if (!reply.isWellFormed())
        return {ReplyOutcome::Malformed, 0, 0};

    const QChar mode = reply.mode();
    if (reply.isRegisterReply()) {
        // A register reply reports an error through its mode digit, 3 to 9; other modes give the
        // default result.
        if (mode < u'3' || mode > u'9')
            return {};
        const QChar access = request.size() > 2 ? request[2] : QChar(u'0');
        const int accessDigit = qMax(0, hexDigit(access));
        // Request and reply digits are joined above 0x100, which keeps register errors apart from
        // the two-digit codes of command replies. A write (mode 1) answered with mode 3 gives
        // 0x100 + 0x10 + 3 = 0x113.
        const int code = 0x100 + accessDigit * 16 + hexDigit(mode);
        return {ReplyOutcome::DriveError, code, 0};
    }
    if (mode != u'1')
        return {};
    // Dereferencing relies on the well-formed test above, which has found hexadecimal digits at
    // characters 3 to 6.
    const int code = static_cast<int>(*reply.code());
    const int id = static_cast<int>(*reply.id());
    if (IsStoreStateCode(code))
        return {ReplyOutcome::StoreState, code, id};
    return {ReplyOutcome::DriveError, code, id};
}

bool IsWriteEcho(const QString& request, const QString& reply)
{
    // The address decides; the data echoed is not compared with the data written. Eleven
    // characters are enough, as the checksum is not needed.
    return request.startsWith(u'W') && request.mid(2, 1) == u"1" && reply.startsWith(u'W') &&
           reply.size() >= 11 && reply.mid(3, 4).compare(request.mid(3, 4), Qt::CaseInsensitive) == 0;
}

} // namespace comm

ReplyKey ReplyKey::Of(const QString& request, const QString& echo)
{
    ReplyKey key;
    if (!request.isEmpty())
        key.letter = request.at(0);
    if (request.size() > 1)
        key.node = request.at(1).toUpper();
    // A register request is recognised by its address and leaves the echo empty; any other request
    // keeps the echo and no address.
    if (key.letter == u'W')
        key.address = request.mid(3, 4).toUpper();
    else
        key.echo = echo.toUpper();
    return key;
}

bool ReplyKey::IsAnsweredBy(const comm::DriveReply& reply, bool node) const
{
    const QString& body = reply.body();
    if (body.isEmpty() || body.at(0) != letter)
        return false;
    // The node is compared only when the caller asks for it; a body of one character then fails.
    if (node && (body.size() < 2 || body.at(1).toUpper() != this->node))
        return false;
    if (letter == u'W') {
        const QString registerAddress = reply.registerAddress();
        // A reply too short to hold an address gives an empty one, which must not match a key
        // whose own address is empty.
        return !registerAddress.isEmpty() && registerAddress.compare(address, Qt::CaseInsensitive) == 0;
    }
    // An error reply carries its error code where the echo stands.
    if (echo.isEmpty() || reply.mode() == u'1')
        return true;
    // With an echo of "3F", a mode 2 reply has to carry "3F" at characters 5-6; a key without an
    // echo has already accepted the reply on its letter and, if asked, its node.
    return reply.field(5, 2).compare(echo, Qt::CaseInsensitive) == 0;
}
