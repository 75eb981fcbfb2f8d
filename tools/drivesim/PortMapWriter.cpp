/*
 * Checks a COM port number and writes its device path into an INI file, with a message in error on
 * failure.
 */
#include "PortMapWriter.h"

#include "platform/PrivateProfile.h"

namespace drivesim {

bool writePortMap(const QString& iniPath, int port, const QString& devicePath, QString* error)
{
    // Checked before the file is touched; 1 and 255 still pass.
    if (port < 1 || port > 255) {
        *error = QStringLiteral("port %1 is not a COM port number (1-255)").arg(port);
        return false;
    }
    if (!WritePrivateProfileString(QStringLiteral("PortMap"), QStringLiteral("COM%1").arg(port), devicePath,
                                   iniPath)) {
        *error = QStringLiteral("cannot write [PortMap] COM%1 into %2").arg(port).arg(iniPath);
        return false;
    }
    return true;
}

} // namespace drivesim
