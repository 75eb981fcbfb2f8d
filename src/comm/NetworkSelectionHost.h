#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace comm {

// What the network selection dialog needs of the main frame.
class NetworkSelectionHost
{
public:
    virtual ~NetworkSelectionHost() = default;

    // The remote flag ([NETWORK] REMOTE): the drive is reached through a gateway PLC.
    virtual bool IsRemoteMode() const = 0;
    virtual void SetRemoteMode(bool remote) = 0;
    // The status bar's panes brought up to date at once.
    virtual void RefreshStatusBar() = 0;
    // The serial ports of the machine, as the serial settings list them.
    virtual QStringList SerialPortNames() const = 0;
    // [NETWORK] COMPOWAYF and REMOTE written to the INI file.
    virtual void SaveCommMode() = 0;
    // The external network tool: whether the one started earlier still runs, and starting it with a
    // project file (the user is told when no tool is installed). writeProject makes the file; it runs
    // only when a tool is installed and not running, and false from it starts nothing.
    virtual bool IsNetworkToolRunning() const = 0;
    virtual bool StartNetworkTool(const QString& projectFile, const std::function<bool()>& writeProject) = 0;
};

} // namespace comm
