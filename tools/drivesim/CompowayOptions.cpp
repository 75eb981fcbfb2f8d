/*
 * Declares the CompoWay/F and gateway options and reads their values into CompowayOptions.
 * addCompowayOptions has to run before the parser processes the command line. Reading stops at the
 * first bad value with earlier fields already written, so the options count only when the result
 * is true.
 */
#include "CompowayOptions.h"

namespace drivesim {

void addCompowayOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        QCommandLineOption(QStringLiteral("cwf-node"), QStringLiteral("CompoWay/F node number (0-99)."),
                           QStringLiteral("N"), QStringLiteral("1")),
        QCommandLineOption(QStringLiteral("gateway"),
                           QStringLiteral("FINS gateway on UDP 127.0.0.1:PORT (0: a free port)."),
                           QStringLiteral("PORT")),
        QCommandLineOption(QStringLiteral("gateway-units"),
                           QStringLiteral("Unit addresses of the gateway, comma separated."),
                           QStringLiteral("LIST"), QStringLiteral("128")),
    });
}

bool readCompowayOptions(const QCommandLineParser& parser, CompowayOptions* options, QString* error)
{
    bool ok = false;
    options->node = parser.value(QStringLiteral("cwf-node")).toInt(&ok);
    if (!ok || options->node < 0 || options->node > 99) {
        *error = QStringLiteral("--cwf-node wants a node number from 0 to 99");
        return false;
    }
    // The option has no default value, so its presence alone turns the gateway on.
    options->gateway = parser.isSet(QStringLiteral("gateway"));
    if (options->gateway) {
        // toUShort fails above 65535, which is the whole range check for the port.
        options->gatewayPort = parser.value(QStringLiteral("gateway")).toUShort(&ok);
        if (!ok) {
            *error = QStringLiteral("--gateway wants a UDP port");
            return false;
        }
    }
    // Without this the preset 128 would stay beside the units given.
    options->gatewayUnits.clear();
    // An empty entry, as in "1,,2", fails the conversion and is refused; a repeated unit is kept
    // once by the set.
    for (const QString& unit : parser.value(QStringLiteral("gateway-units")).split(u',')) {
        const int value = unit.trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 255) {
            *error = QStringLiteral("--gateway-units wants unit addresses from 0 to 255");
            return false;
        }
        options->gatewayUnits.insert(value);
    }
    return true;
}

} // namespace drivesim
