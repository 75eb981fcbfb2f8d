/*
 * Turns a configuration text into the settings of a serial or a UDP link. The text is validated
 * first, then the network name picks the kind, the time-out and retries are read for both kinds
 * alike, and last the reader for that kind fills in its own part. A failure can leave the settings
 * partly filled, so they count only when the result is GWL_OK.
 */
#include "gwlink/LinkSettings.h"

#include "gwlink/ConfigString.h"
#include "gwlink/TextRules.h"

#include <QList>

namespace gwlink {

namespace {

constexpr unsigned MaxTimeoutMs = 65535;
constexpr unsigned MaxRetries = 255;

GwlResult badSettings()
{
    return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_BAD_SETTINGS);
}

// The key's decimal value, the fallback when the key is missing; false when it is not a number
// up to max.
bool optionalNumber(QByteArrayView config, QByteArrayView group, QByteArrayView key, unsigned max,
                    unsigned fallback, unsigned* value)
{
    QByteArray text;
    // fromConfig() has validated the text before, so a failure here means that the key is missing.
    // A key that is present with a bad number is an error and does not get the fallback.
    if (gwlFailed(config::value(config, group, key, &text))) {
        *value = fallback;
        return true;
    }
    return parseDecimal(text, max, value);
}

bool parseParity(QByteArrayView text, platform::SerialSettings::Parity* parity)
{
    using Parity = platform::SerialSettings::Parity;
    static const std::pair<QByteArrayView, Parity> names[] = {
        {"None", Parity::None}, {"Even", Parity::Even},   {"Odd", Parity::Odd},
        {"Mark", Parity::Mark}, {"Space", Parity::Space},
    };
    for (const auto& [name, value] : names) {
        if (sameName(text, name)) {
            *parity = value;
            return true;
        }
    }
    return false;
}

bool parseStopBits(QByteArrayView text, platform::SerialSettings::StopBits* stopBits)
{
    using StopBits = platform::SerialSettings::StopBits;
    if (text == "1")
        *stopBits = StopBits::One;
    else if (text == "1.5")
        *stopBits = StopBits::OneAndHalf;
    else if (text == "2")
        *stopBits = StopBits::Two;
    else
        return false;
    return true;
}

// "COMn,baud,parity,data bits,stop bits"
bool parsePort(QByteArrayView text, LinkSettings::Serial* serial)
{
    // "COM3,9600,Even,7,2" gives port number 3, 9600 baud, even parity, 7 data bits and 2 stop
    // bits. Empty items count as well, so leaving one out between two commas still makes five, and
    // the item's own check decides.
    const QList<QByteArray> items = text.toByteArray().split(',');
    if (items.size() != 5)
        return false;
    const QByteArray port = items[0].trimmed();
    unsigned number = 0;
    unsigned baud = 0;
    unsigned dataBits = 0;
    // The size test comes first because first(3) needs three bytes; the fourth is at least one
    // digit of the number.
    if (port.size() < 4 || !sameName(QByteArrayView(port).first(3), "COM"))
        return false;
    if (!parseDecimal(QByteArrayView(port).sliced(3), 255, &number) || number == 0)
        return false;
    if (!parseDecimal(items[1].trimmed(), 4000000, &baud) || baud == 0)
        return false;
    // parseDecimal() sets the upper limit of 8 and the second test the lower one, so 5 to 8 data
    // bits pass.
    if (!parseDecimal(items[3].trimmed(), 8, &dataBits) || dataBits < 5)
        return false;
    serial->portNumber = int(number);
    serial->line.baudRate = qint32(baud);
    serial->line.dataBits = int(dataBits);
    return parseParity(items[2].trimmed(), &serial->line.parity) &&
           parseStopBits(items[4].trimmed(), &serial->line.stopBits);
}

GwlResult readSerial(QByteArrayView config, LinkSettings* settings)
{
    QByteArray port;
    if (gwlFailed(config::value(config, "DRVR", "PORT", &port)) || !parsePort(port, &settings->serial))
        return badSettings();
    return GWL_OK;
}

GwlResult readUdp(QByteArrayView config, LinkSettings* settings)
{
    QByteArray ip;
    if (gwlFailed(config::value(config, "ADDRESS", "IP", &ip)) ||
        !settings->udp.address.setAddress(QString::fromLatin1(ip.trimmed())))
        return badSettings();
    unsigned port = 0;
    // A missing PORT means 9600, but an explicit 0 is refused. The limit of 65535 makes the cast
    // to quint16 lossless.
    if (!optionalNumber(config, "ADDRESS", "PORT", 65535, 9600, &port) || port == 0)
        return badSettings();
    settings->udp.port = quint16(port);
    // Each key is paired with the field it fills; a missing one gives 0, and the limit of 255 fits
    // the quint8 behind the pointer.
    const std::pair<QByteArrayView, quint8*> addresses[] = {
        {"DNA", &settings->udp.dna}, {"DA1", &settings->udp.da1}, {"SNA", &settings->udp.sna},
        {"SA1", &settings->udp.sa1}, {"SA2", &settings->udp.sa2},
    };
    for (const auto& [key, field] : addresses) {
        unsigned value = 0;
        if (!optionalNumber(config, "ADDRESS", key, 255, 0, &value))
            return badSettings();
        *field = quint8(value);
    }
    return GWL_OK;
}

} // namespace

GwlResult LinkSettings::fromConfig(QByteArrayView config, LinkSettings* settings)
{
    if (gwlFailed(config::validate(config)))
        return badSettings();
    QByteArray network;
    // A missing network name is reported like an unknown one, not as bad settings.
    if (gwlFailed(config::value(config, "NET", "NET", &network)))
        return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNSUPPORTED_NETWORK);
    if (sameName(network, "CompowayF"))
        settings->kind = Kind::CompowaySerial;
    else if (sameName(network, "ETHERNET"))
        settings->kind = Kind::FinsUdp;
    else
        return gwlError(GWL_CLASS_CONNECT, GWL_CONNECT_UNSUPPORTED_NETWORK);

    unsigned timeout = 0;
    unsigned retries = 0;
    // The retries come from the CompoWayF group for a UDP link too. A time-out of 0 is refused,
    // while 0 retries is valid and the default.
    if (!optionalNumber(config, "NET", "TMO", MaxTimeoutMs, 2000, &timeout) || timeout == 0 ||
        !optionalNumber(config, "CompoWayF", "NumberOfRetries", MaxRetries, 0, &retries))
        return badSettings();
    settings->timeoutMs = int(timeout);
    settings->retries = int(retries);
    return settings->kind == Kind::CompowaySerial ? readSerial(config, settings) : readUdp(config, settings);
}

bool unitAddressFromInformation(QByteArrayView information, quint8* unitAddress)
{
    QByteArray text;
    *unitAddress = 0;
    // Information without a UNITADDR, with an empty one, or that does not parse at all means unit
    // 0 and still succeeds. Only a value that is not a number up to 255 returns false.
    if (gwlFailed(config::value(information, "INFO", "UNITADDR", &text)) || text.isEmpty())
        return true;
    unsigned value = 0;
    if (!parseDecimal(text, 255, &value))
        return false;
    *unitAddress = quint8(value);
    return true;
}

} // namespace gwlink
