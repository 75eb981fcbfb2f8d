/*
 * Turns a port number and a baud rate into a device path and line settings, taking both from the
 * same ini file. programPort looks the device up first and reads the settings only when there is
 * one. Settings that are not recognised fall back to 7 data bits, even parity, one stop bit and no
 * flow control.
 */
#include "library/ProgramPort.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/PortTable.h"

namespace uxquilo {

namespace {

const QString kLineSetting = QStringLiteral("LineSetting");

drive::LineSettings::Parity parityFrom(const QString& text)
{
    // The empty test must come first, as at(0) needs a character. Only the first letter counts:
    // "odd" gives Odd, "MARK" gives Even.
    const QChar letter = text.trimmed().isEmpty() ? u'E' : text.trimmed().at(0).toUpper();
    if (letter == u'N')
        return drive::LineSettings::Parity::None;
    if (letter == u'O')
        return drive::LineSettings::Parity::Odd;
    return drive::LineSettings::Parity::Even;
}

drive::LineSettings::Flow flowFrom(const QString& text)
{
    // Upper case and a prefix test let "rts/cts" and "Xon/Xoff" match.
    const QString flow = text.trimmed().toUpper();
    if (flow.startsWith(QLatin1String("RTS")))
        return drive::LineSettings::Flow::RtsCts;
    if (flow.startsWith(QLatin1String("XON")))
        return drive::LineSettings::Flow::XonXoff;
    return drive::LineSettings::Flow::None;
}

} // namespace

drive::LineSettings lineSettingsFromIni(const QString& iniPath, int baud)
{
    // The defaults are the program's own for a missing key.
    const platform::IniFile ini(iniPath);
    drive::LineSettings settings;
    settings.baud = baud;
    const int dataBits = ini.intValue(kLineSetting, QStringLiteral("DataBits"), 7);
    // Out of range means the default, not the nearest value: 9 becomes 7.
    settings.dataBits = dataBits >= 5 && dataBits <= 8 ? dataBits : 7;
    settings.parity =
        parityFrom(ini.stringValue(kLineSetting, QStringLiteral("Parity"), QStringLiteral("EVEN")));
    // Exactly "2" gives two stop bits; "1.5" gives one.
    settings.stopBits = ini.stringValue(kLineSetting, QStringLiteral("StopBits")).trimmed() == u"2" ? 2 : 1;
    settings.flow = flowFrom(ini.stringValue(kLineSetting, QStringLiteral("FlowControl")));
    return settings;
}

std::optional<ProgramPort> programPort(int portNumber, int baud, std::string* error)
{
    const QString iniPath = platform::IniFilePath();
    const QString device = platform::PortTable::load(iniPath).deviceFor(portNumber);
    if (device.isEmpty()) {
        *error = "COM" + std::to_string(portNumber) + " is not in the port table";
        return std::nullopt;
    }
    return ProgramPort{device.toStdString(), lineSettingsFromIni(iniPath, baud)};
}

} // namespace uxquilo
