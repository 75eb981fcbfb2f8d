#pragma once

#include "drive/SerialPort.h"

#include <QString>

#include <optional>
#include <string>

namespace uxquilo {

// The program's line: COMn through its port table, data bits, parity, stop bits and flow control from
// its [LineSetting] section, the baud rate as the caller gives it.
struct ProgramPort
{
    std::string device;
    drive::LineSettings settings;
};

drive::LineSettings lineSettingsFromIni(const QString& iniPath, int baud);
// Nothing, with a reason, when the port number is not in the program's port table.
std::optional<ProgramPort> programPort(int portNumber, int baud, std::string* error);

} // namespace uxquilo
