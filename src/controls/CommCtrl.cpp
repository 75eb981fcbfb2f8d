/*
 * Drives a serial line through property-style calls and reports what happens on it through one
 * signal. Setters check a value first, try it on the line if that is open, and store it last, so a
 * refused value leaves the property alone. Refusals go through fail(), which records the text,
 * shows it and returns false. Signals from the line arrive in onReadyRead and onLineError, which
 * set the event code before emitting OnComm. Settings put while the port is closed are stored and
 * handed over at the next open.
 */
#include "controls/CommCtrl.h"

#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/SerialLineQt.h"

#include <QDebug>
#include <QStringList>

#include <climits>

namespace {

using platform::SerialSettings;

// Leaves parity untouched when it returns false. A character outside Latin-1 converts to 0 and so
// ends in the default case.
bool parseParity(const QString& letter, SerialSettings::Parity& parity)
{
    if (letter.size() != 1)
        return false;
    switch (letter.at(0).toUpper().toLatin1()) {
    case 'N':
        parity = SerialSettings::Parity::None;
        return true;
    case 'E':
        parity = SerialSettings::Parity::Even;
        return true;
    case 'O':
        parity = SerialSettings::Parity::Odd;
        return true;
    case 'M':
        parity = SerialSettings::Parity::Mark;
        return true;
    case 'S':
        parity = SerialSettings::Parity::Space;
        return true;
    default:
        return false;
    }
}

char parityLetter(SerialSettings::Parity parity)
{
    switch (parity) {
    case SerialSettings::Parity::None:
        return 'N';
    case SerialSettings::Parity::Even:
        return 'E';
    case SerialSettings::Parity::Odd:
        return 'O';
    case SerialSettings::Parity::Mark:
        return 'M';
    case SerialSettings::Parity::Space:
        return 'S';
    }
    // Reached only by a value that is none of the enumerators.
    return 'N';
}

// The comparison is exact: "2.0" or "01" is refused.
bool parseStopBits(const QString& text, SerialSettings::StopBits& stopBits)
{
    if (text == QLatin1String("1"))
        stopBits = SerialSettings::StopBits::One;
    else if (text == QLatin1String("1.5"))
        stopBits = SerialSettings::StopBits::OneAndHalf;
    else if (text == QLatin1String("2"))
        stopBits = SerialSettings::StopBits::Two;
    else
        return false;
    return true;
}

QString stopBitsText(SerialSettings::StopBits stopBits)
{
    switch (stopBits) {
    case SerialSettings::StopBits::One:
        return QStringLiteral("1");
    case SerialSettings::StopBits::OneAndHalf:
        return QStringLiteral("1.5");
    case SerialSettings::StopBits::Two:
        return QStringLiteral("2");
    }
    return QStringLiteral("1");
}

// Plain decimal digits only: no sign, no spaces, no leading "+".
bool parsePositive(const QString& text, int low, int high, int& value)
{
    // Nine digits are at most 999999999, which fits an int, so toInt() cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        // isDigit() also accepts the digits of other scripts; the second test leaves just 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    // value is written even when the range test then fails, so callers pass a field of a scratch
    // copy.
    value = text.toInt();
    return value >= low && value <= high;
}

QString translated(const char* english)
{
    return fw::TranslateText(QString::fromLatin1(english));
}

} // namespace

// The default table source reads m_commPort when it is called, not here, so it loads the table for
// the port number current at that open.
CCommCtrl::CCommCtrl(QObject* parent, std::unique_ptr<platform::SerialLine> line, PortTableSource portTables)
    : QObject(parent)
    , m_line(line ? std::move(line) : std::make_unique<platform::SerialLineQt>())
    , m_portTables(portTables ? std::move(portTables)
                              : [this] { return platform::PortTable::loadFor(m_commPort); })
{
    m_settings.baudRate = 9600;
    connect(m_line.get(), &platform::SerialLine::readyRead, this, &CCommCtrl::onReadyRead);
    connect(m_line.get(), &platform::SerialLine::errorOccurred, this, &CCommCtrl::onLineError);
}

CCommCtrl::~CCommCtrl()
{
    // Disconnected before closing, so that a signal raised by close() cannot reach an object under
    // destruction.
    disconnect(m_line.get(), nullptr, this, nullptr);
    m_line->close();
}

bool CCommCtrl::SetCommPort(short port)
{
    if (port < 1 || port > platform::PortTable::MaxPortNumber)
        return fail(translated("Invalid port number") + QStringLiteral(" %1").arg(port));
    // An open port keeps its device; the new number takes effect when the port is next opened.
    m_commPort = port;
    return true;
}

QString CCommCtrl::GetSettings() const
{
    return FormatSettings(m_settings);
}

// Works on a copy of the settings. If an open line refuses them, the error text is read before the
// old settings are put back, because that second call may replace it.
bool CCommCtrl::SetSettings(const QString& text)
{
    SerialSettings settings = m_settings;
    if (!ParseSettings(text, settings))
        return fail(translated("Invalid line settings") + QStringLiteral(" \"%1\"").arg(text));
    if (m_line->isOpen() && !m_line->applySettings(settings)) {
        const QString reason = m_line->errorString();
        m_line->applySettings(m_settings);
        return fail(translated("The line settings cannot be used:") + QLatin1Char('\n') + reason);
    }
    m_settings = settings;
    return true;
}

bool CCommCtrl::SetHandshaking(long handshaking)
{
    // The copy carries baud rate, parity and the rest along, since the line takes all settings at
    // once.
    SerialSettings settings = m_settings;
    if (!HandshakingToFlow(handshaking, settings.flowControl))
        return fail(translated("Invalid handshaking") + QStringLiteral(" %1").arg(handshaking));
    if (handshaking == comRTSXOnXOff)
        qInfo() << "Handshaking 3 (RTS and XON/XOFF together): hardware flow control (RTS/CTS) is used";
    if (m_line->isOpen() && !m_line->applySettings(settings)) {
        const QString reason = m_line->errorString();
        m_line->applySettings(m_settings);
        return fail(translated("The handshaking cannot be used:") + QLatin1Char('\n') + reason);
    }
    m_settings = settings;
    // The code is kept beside the flow control because 2 and 3 both map to RTS/CTS; GetHandshaking
    // can then return 3 as it was put.
    m_handshaking = handshaking;
    return true;
}

bool CCommCtrl::GetPortOpen() const
{
    return m_line->isOpen();
}

// Opening an open port succeeds without touching it, so a port number changed meanwhile needs a
// close and a new open.
bool CCommCtrl::SetPortOpen(bool open)
{
    if (!open) {
        closePort();
        return true;
    }
    return m_line->isOpen() || openPort();
}

bool CCommCtrl::openPort()
{
    const QString portName = QStringLiteral("COM%1").arg(m_commPort);
    // The table is fetched anew at each open; an empty device name means that the port does not
    // exist at present.
    const QString device = m_portTables().deviceFor(m_commPort);
    if (device.isEmpty())
        return fail(portName + QLatin1Char(' ') + translated("is not present."));
    if (!m_line->open(device, m_settings))
        return fail(portName + QLatin1Char(' ') + translated("cannot be opened:") + QLatin1Char('\n') +
                    m_line->errorString());
    // An event code left from an earlier session must not be read as one of this session.
    m_commEvent = 0;
    return true;
}

void CCommCtrl::closePort()
{
    m_line->close();
}

void CCommCtrl::SetRThreshold(short threshold)
{
    // Negative thresholds become 0, which turns the receive event off in onReadyRead.
    m_rThreshold = threshold < 0 ? short(0) : threshold;
}

int CCommCtrl::GetInBufferCount() const
{
    // The line counts in 64 bits; the minimum keeps the conversion to int from overflowing.
    return m_line->isOpen() ? int(qMin<qint64>(m_line->bytesAvailable(), INT_MAX)) : 0;
}

int CCommCtrl::GetOutBufferCount() const
{
    return m_line->isOpen() ? int(qMin<qint64>(m_line->bytesToWrite(), INT_MAX)) : 0;
}

// Text goes out as Latin-1, one byte for a character up to U+00FF. A write that accepts fewer
// bytes than given counts as failure, though some may already be on their way.
bool CCommCtrl::SetOutput(const QString& text)
{
    if (!m_line->isOpen())
        return fail(translated("The port is not open."));
    const QByteArray bytes = text.toLatin1();
    if (m_line->write(bytes) != bytes.size())
        return fail(translated("The output could not be written:") + QLatin1Char('\n') +
                    m_line->errorString());
    return true;
}

QString CCommCtrl::GetInput()
{
    // Takes everything waiting, so the next call returns only what has arrived since. Bytes map to
    // U+0000 to U+00FF, the reverse of SetOutput.
    return m_line->isOpen() ? QString::fromLatin1(m_line->readAll()) : QString();
}

// "19200, e,7,1" gives 19200 baud, even parity, 7 data bits and 1 stop bit, as spaces around a
// part are trimmed. "9600,N,9,1" fails on the 9. The parts go into a copy, so a failure in a later
// part leaves settings unchanged.
bool CCommCtrl::ParseSettings(const QString& text, platform::SerialSettings& settings)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    SerialSettings parsed = settings;
    if (!parsePositive(parts[0].trimmed(), 1, 4000000, parsed.baudRate) ||
        !parseParity(parts[1].trimmed(), parsed.parity) ||
        !parsePositive(parts[2].trimmed(), 5, 8, parsed.dataBits) ||
        !parseStopBits(parts[3].trimmed(), parsed.stopBits))
        return false;
    settings = parsed;
    return true;
}

// Writes the form that ParseSettings reads, with the parity letter in upper case.
QString CCommCtrl::FormatSettings(const platform::SerialSettings& settings)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(settings.baudRate)
        .arg(QLatin1Char(parityLetter(settings.parity)))
        .arg(settings.dataBits)
        .arg(stopBitsText(settings.stopBits));
}

bool CCommCtrl::HandshakingToFlow(long handshaking, platform::SerialSettings::FlowControl& flow)
{
    switch (handshaking) {
    case comNone:
        flow = SerialSettings::FlowControl::None;
        return true;
    case comXOnXoff:
        flow = SerialSettings::FlowControl::XonXoff;
        return true;
    case comRTS:
    case comRTSXOnXOff: // no line offers both at once; RTS/CTS protects the receiver
        flow = SerialSettings::FlowControl::RtsCts;
        return true;
    default:
        return false;
    }
}

// The text is stored before the message box opens, so GetLastErrorText already has it while the
// box is up. The constant false lets callers write return fail(...).
bool CCommCtrl::fail(const QString& text)
{
    m_lastError = text;
    qWarning().noquote() << "serial control:" << text;
    fw::interaction().messageBox(text, {}, fw::MB_OK | fw::MB_ICONSTOP);
    return false;
}

void CCommCtrl::onReadyRead()
{
    // With a threshold of 10, 4 waiting characters raise nothing and 10 raise OnComm. If the
    // handler leaves them unread, the next arrival raises it again.
    if (m_rThreshold <= 0 || GetInBufferCount() < m_rThreshold)
        return;
    m_commEvent = comEvReceive;
    emit OnComm();
}

void CCommCtrl::onLineError(platform::SerialLine::Error error, const QString& text)
{
    if (error != platform::SerialLine::Error::DeviceLost)
        return;
    // Text and event code are set before the signal so that a handler can read both. No message
    // box is shown here; telling the user is left to the handler.
    m_lastError = QStringLiteral("COM%1: ").arg(m_commPort) + translated("the connection was lost.") +
                  QLatin1Char('\n') + text;
    m_commEvent = comEventDeviceLost;
    emit OnComm();
}
