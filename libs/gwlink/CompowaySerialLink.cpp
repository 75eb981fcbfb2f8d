/*
 * Carries one command at a time over a serial line and picks its answer out of the incoming bytes.
 * transmit decodes the request into m_sent, empties m_received and writes; onReadyRead then
 * collects bytes, takeFrames cuts frames from them, and checkAnswer compares each with m_sent. The
 * outcome goes to the base class as a reply, a failed attempt or an error. After a line error
 * m_lost blocks transmit until open succeeds again.
 */
#include "gwlink/CompowaySerialLink.h"

#include "gwlink/Logging.h"

namespace gwlink {

CompowaySerialLink::CompowaySerialLink(QObject* parent)
    : Link(parent)
{
    connect(&m_line, &platform::SerialLine::readyRead, this, &CompowaySerialLink::onReadyRead);
    connect(&m_line, &platform::SerialLine::errorOccurred, this, &CompowaySerialLink::onLineError);
}

GwlResult CompowaySerialLink::open(const QString& device, const platform::SerialSettings& settings)
{
    if (!m_line.open(device, settings)) {
        qCWarning(lcGwlink).noquote() << m_line.errorString();
        return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_PORT_FAILED);
    }
    m_lost = false;
    return GWL_OK;
}

// The data must already be a whole frame, STX to BCC. It is decoded into a local only to test it,
// so m_sent stays untouched.
GwlResult CompowaySerialLink::accepts(const QByteArray& commandName, const QByteArray& data) const
{
    if (commandName != GWL_RAW_COMMAND)
        return gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_UNKNOWN_COMMAND);
    compowayf::CommandFrame frame;
    if (data.size() > compowayf::MaxFrameSize || gwlFailed(compowayf::decodeCommand(data, &frame)))
        return gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_BAD_FRAME);
    return GWL_OK;
}

GwlResult CompowaySerialLink::transmit(const Exchange& exchange)
{
    if (m_lost || !m_line.isOpen())
        return gwlError(GWL_CLASS_LINK, GWL_LINK_DEVICE_LOST);
    if (gwlFailed(compowayf::decodeCommand(exchange.request, &m_sent)))
        return gwlError(GWL_CLASS_MESSAGE, GWL_MESSAGE_BAD_FRAME);
    m_received.clear();
    if (m_line.bytesAvailable() > 0)
        m_line.readAll(); // late bytes of an earlier exchange
    // A partial write counts as failed too, since the station would get an incomplete frame.
    if (m_line.write(exchange.request) != exchange.request.size())
        return gwlError(GWL_CLASS_LINK, GWL_LINK_WRITE_FAILED);
    m_line.flush();
    return GWL_OK;
}

GwlResult CompowaySerialLink::timeoutResult() const
{
    // Part of a frame came, the rest never did.
    return m_received.isEmpty() ? Link::timeoutResult() : gwlError(GWL_CLASS_LINK, GWL_LINK_SHORT_FRAME);
}

void CompowaySerialLink::onReadyRead()
{
    // Read even when no exchange waits, so that stray bytes are dropped instead of piling up in
    // the line.
    const QByteArray bytes = m_line.readAll();
    if (!isWaiting())
        return;
    m_received += bytes;
    takeFrames();
}

void CompowaySerialLink::takeFrames()
{
    // One read can hold several frames, such as a late answer followed by the right one, so the
    // loop goes on until the exchange is settled or bytes run out.
    while (isWaiting()) {
        // A frame begins at STX: what came before it is noise on the line.
        if (const qsizetype stx = m_received.indexOf(compowayf::Stx); stx > 0)
            m_received.remove(0, stx);
        const compowayf::Scan scan = compowayf::scanFrame(m_received);
        if (scan.status == compowayf::Scan::Incomplete)
            return;
        if (scan.status == compowayf::Scan::TooLong) {
            m_received.clear();
            failAttempt(gwlError(GWL_CLASS_LINK, GWL_LINK_FRAME_TOO_LONG));
            return;
        }
        const QByteArray frame = m_received.first(scan.length);
        m_received.remove(0, scan.length);
        GwlResult damage = GWL_OK;
        const Answer answer = checkAnswer(frame, &damage);
        if (answer == Answer::Other)
            continue; // a late answer to an earlier command: the attempt waits on for its own
        // Emptied before the base class is told, so whatever that call sets off finds no
        // leftovers.
        m_received.clear();
        if (answer == Answer::Damaged)
            failAttempt(damage);
        else
            finishWithReply(frame);
        return;
    }
}

// A frame that fails to decode is Damaged whoever sent it. With "0101" sent, an intact answer from
// the same station naming "0102" is Other.
CompowaySerialLink::Answer CompowaySerialLink::checkAnswer(QByteArrayView frame, GwlResult* damage) const
{
    compowayf::ResponseFrame response;
    *damage = compowayf::decodeResponse(frame, &response);
    if (gwlFailed(*damage))
        return Answer::Damaged;
    const bool sameStation = response.node == m_sent.node && response.subAddress == m_sent.subAddress;
    // An answer that names its command (every one with end code 00, most refusals) names this one.
    const bool sameCommand = response.commandCode.isEmpty() || response.commandCode == m_sent.text.first(4);
    return sameStation && sameCommand ? Answer::Own : Answer::Other;
}

void CompowaySerialLink::onLineError()
{
    qCWarning(lcGwlink).noquote() << "serial line lost:" << m_line.errorString();
    // Set before the error is reported, so a transmit made in response is already refused.
    m_lost = true;
    finishWithError(gwlError(GWL_CLASS_LINK, GWL_LINK_DEVICE_LOST));
}

} // namespace gwlink
