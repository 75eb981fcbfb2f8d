#pragma once

#include <QString>

namespace drivesim {

// Sets "COMn=PATH" in the [PortMap] section of the program's INI file: section and key found ignoring
// case (the first match counts), the rest of the file kept as it is, line ends as the file has them.
// The file is replaced in one step, so a failure leaves the old one whole.
bool writePortMap(const QString& iniPath, int port, const QString& devicePath, QString* error);

} // namespace drivesim
