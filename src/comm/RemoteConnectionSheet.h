#pragma once

#include "comm/RemoteDeviceGWPLCPage.h"
#include "comm/RemoteNetworkPage.h"
#include "fw/PropertySheet.h"

class CGatewayServer;

// The settings of the remote mode: "Network" (node number and unit address) and "Gateway PLC" (the
// gateway entries of the remote working copy). No Apply button.
class CRemoteConnectionSheet : public fw::PropertySheet
{
    Q_OBJECT
public:
    CRemoteConnectionSheet(const QString& caption, CGatewayServer& server, QWidget* parent = nullptr,
                           int selectPage = 0);

    CRemoteNetworkPage& NetworkPage() { return m_networkPage; }
    CRemoteDeviceGWPLCPage& GatewayPage() { return m_gatewayPage; }

private:
    CRemoteNetworkPage m_networkPage;
    CRemoteDeviceGWPLCPage m_gatewayPage;
};
