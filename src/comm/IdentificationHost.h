#pragma once

#include "comm/DriveExchange.h"

#include <QString>

namespace comm {

// What the identification needs of the main frame.
class IdentificationHost
{
public:
    virtual ~IdentificationHost() = default;

    // The connection is open: the serial port, or the communication library's connection.
    virtual bool IsConnectionOpen() const = 0;
    // A drive that is refused closes the connection (its message is shown already).
    virtual void GoOffLine(OffLineCause cause, const QString& detail = {}) = 0;
    // The build the software is set for (the database's).
    virtual QString SoftwareBuild() const = 0;
    // The program line capacity decoded from the capability word sizes the History.
    virtual void SetHistorySize(int lines) = 0;
    // The on-line flag changed: the commands' states are brought up to date.
    virtual void OnLineStateChanged() = 0;
};

} // namespace comm
