/*
 * Answers each FINS command datagram with at most one response and holds it back for as long as
 * the serial line behind the gateway would take. onReadyRead drains the socket, respond builds the
 * answer from the header, the unit list and the drive's responder, and a single-shot timer sends
 * it. The fault settings are shared with the caller: respond counts commands there and uses up the
 * one-shot faults as it applies them. listen must succeed before datagrams arrive, since it binds
 * the socket and sets the units.
 */
#include "FinsGateway.h"

#include "CompowayFrames.h"
#include "CompowayResponder.h"

#include <QNetworkDatagram>
#include <QTimer>

namespace drivesim {

namespace {

constexpr qsizetype kHeaderSize = 10;
constexpr qsizetype kCommandSize = 2;
constexpr quint8 kResponseFlag = 0x40;
constexpr quint8 kResponseIcf = 0xC0;
constexpr quint8 kGatewayCount = 0x02;
constexpr uint16_t kUnknownUnit = 0x0201;
constexpr uint16_t kNoAnswer = 0x0205;
constexpr uint16_t kUnsupportedCommand = 0x0401;
constexpr uint16_t kTooShort = 0x1002;
constexpr qsizetype kFrameOverhead = 3; // STX, ETX, BCC on the serial line behind the gateway
constexpr qint64 kNanosecondsPerMs = 1000000;

quint8 byteAt(const QByteArray& bytes, qsizetype index)
{
    return static_cast<quint8>(bytes[index]);
}

QByteArray hexText(const QByteArray& bytes)
{
    return "FINS " + bytes.toHex(' ').toUpper();
}

} // namespace

FinsGateway::FinsGateway(CompowayResponder& responder, CompowayFaults& faults, WireTiming timing,
                         Transcript& transcript, QObject* parent)
    : QObject(parent)
    , m_responder(responder)
    , m_faults(faults)
    , m_timing(timing)
    , m_transcript(transcript)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &FinsGateway::onReadyRead);
}

bool FinsGateway::listen(quint16 port, const std::set<int>& units, QString* error)
{
    m_units = units;
    if (!m_socket.bind(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("cannot listen on UDP port %1: %2").arg(port).arg(m_socket.errorString());
        return false;
    }
    // Port 0 lets the system choose, so the port really bound is published here.
    m_faults.gatewayPort = m_socket.localPort();
    return true;
}

std::optional<QByteArray> FinsGateway::respond(const QByteArray& command)
{
    // Counted before the checks, so malformed and dropped datagrams count too.
    ++m_faults.finsCommands;
    // At least 12 bytes are needed: the fixed indexes below rely on this check. A datagram with
    // the response bit set gets no answer. Neither case uses up a drop.
    if (command.size() < kHeaderSize + kCommandSize || (byteAt(command, 0) & kResponseFlag) != 0)
        return std::nullopt;
    if (m_faults.finsDrops > 0) {
        --m_faults.finsDrops;
        return std::nullopt;
    }
    const quint8 unit = byteAt(command, 5);
    const quint8 mrc = byteAt(command, kHeaderSize);
    const quint8 src = byteAt(command, kHeaderSize + 1);
    uint16_t endCode = 0;
    QByteArray data;
    if (m_units.count(unit) == 0) {
        endCode = kUnknownUnit;
    } else if (mrc != 0x28 || src != 0x03) {
        endCode = kUnsupportedCommand;
    } else {
        const QByteArray passed = command.mid(kHeaderSize + kCommandSize);
        const auto frame = compoway::decodePassThrough(passed.toStdString());
        if (!frame) {
            endCode = kTooShort;
        } else if (!m_responder.isForThisDrive(*frame)) {
            endCode = kNoAnswer;
        } else if (const auto answer = m_responder.respondToPassThrough(*frame)) {
            data = QByteArray::fromStdString(*answer);
        } else {
            endCode = kNoAnswer;
        }
    }
    // Applied after the drive has handled the command, so a forced end code replaces the answer
    // but does not undo what the command did.
    if (m_faults.finsEndCode) {
        endCode = *m_faults.finsEndCode;
        m_faults.finsEndCode.reset();
        data.clear();
    }
    // The changed SID wraps from 255 to 0, as it is a single byte.
    quint8 sid = byteAt(command, 9);
    if (m_faults.wrongSid) {
        m_faults.wrongSid = false;
        ++sid;
    }
    QByteArray response;
    // Bytes 3 to 5 of the response take the command's source (6 to 8), and bytes 6 to 8 its
    // destination (3 to 5). The end code goes high byte first: 0205h becomes 02 05.
    for (quint8 byte : {kResponseIcf, quint8(0), kGatewayCount, byteAt(command, 6), byteAt(command, 7),
                        byteAt(command, 8), byteAt(command, 3), byteAt(command, 4), unit, sid, mrc, src,
                        quint8(endCode >> 8), quint8(endCode & 0xFF)})
        response += char(byte);
    return response + data;
}

void FinsGateway::onReadyRead()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            continue;
        m_transcript.received(hexText(datagram.data()));
        const auto response = respond(datagram.data());
        if (!response) {
            m_transcript.note("no reply");
            continue;
        }
        // The command and the answer cross the serial line behind the gateway.
        const qsizetype characters = datagram.data().size() - kHeaderSize - kCommandSize + response->size() -
                                     kHeaderSize - kCommandSize - 2 + 2 * kFrameOverhead;
        // The extra 2 taken off is the response's end code, which does not cross the serial line.
        // A 20-byte command and a 30-byte response give 8 + 16 + 6 = 30 characters. The time is
        // rounded up to whole milliseconds, so 31.25 ms waits 32.
        const qint64 delayMs =
            (characters * m_timing.characterNanoseconds() + kNanosecondsPerMs - 1) / kNanosecondsPerMs;
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = datagram.senderPort();
        const QByteArray bytes = *response;
        // The lambda holds copies because the datagram is gone when the timer fires.
        QTimer::singleShot(int(delayMs), this, [this, bytes, sender, senderPort] {
            m_transcript.sent(hexText(bytes));
            m_socket.writeDatagram(bytes, sender, senderPort);
        });
    }
}

} // namespace drivesim
