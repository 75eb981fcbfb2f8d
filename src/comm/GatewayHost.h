#pragma once

#include "comm/DriveExchange.h"

#include <QString>

namespace comm {

// What the gateway-PLC layer needs of the main frame that owns it.
class GatewayHost
{
public:
    virtual ~GatewayHost() = default;

    // The Debug setting: the traffic goes to the layer's log window.
    virtual bool IsDebugOn() const = 0;
    // The traffic log file: whether one is open, and writing text to it as it stands.
    virtual bool IsLogOpen() const = 0;
    virtual void WriteLog(const QString& text) = 0;
    // A failure of the link ends the connection; detail is the text the user is told.
    virtual void GoOffLine(OffLineCause cause, const QString& detail = {}) = 0;
    // The connect deadline passed: the wait cursor of going on-line ends.
    virtual void EndConnecting() = 0;
};

} // namespace comm
