#pragma once

#include <QString>

namespace drivesim {

// Sets "COMn=PATH" in the [PortMap] section of the program's INI file, keeping the rest of the file.
bool writePortMap(const QString& iniPath, int port, const QString& devicePath, QString* error);

} // namespace drivesim
