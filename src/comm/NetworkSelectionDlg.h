#pragma once

#include "fw/Dialog.h"

class CGatewayServer;
namespace comm {
class NetworkSelectionHost;
}

// Communication > Setting ... on the library path: the connection type (direct CompoWay/F or through
// a gateway PLC), the settings sheet of that type and the external network tool. Close saves the
// choice to the INI file.
class CNetworkSelectionDlg : public fw::Dialog
{
    Q_OBJECT
public:
    enum ConnectionType { Direct = 0, Remote = 1 };

    CNetworkSelectionDlg(comm::NetworkSelectionHost& host, CGatewayServer& server, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelchangeConnectionType();
    void OnSettings();
    void OnNetworkConfigurationTool();

private:
    int selectedType() const;

    comm::NetworkSelectionHost& m_host;
    CGatewayServer& m_server;
};
