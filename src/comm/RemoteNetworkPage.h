#pragma once

#include "fw/PropertySheet.h"

#include <QString>

#include <optional>

class CGatewayServer;
class QSpinBox;

// "Network": the drive's CompoWay/F node number behind the gateway and the FINS unit address of the
// gateway's serial port (master unit number, port and, on CS-series PLCs, the inner board). OK makes
// them the session's values and writes them to the INI file; "Make default" writes them to the INI
// file only.
class CRemoteNetworkPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kPortCount = 4;

    // The unit address of a master unit number and port index (0 for Port1): 0xE0 + 4u + p on the
    // inner board, 0x80 + 4u + p otherwise.
    static int UnitAddress(int unit, int port, bool innerBoard);
    struct UnitAddressParts
    {
        int unit = 0;
        int port = 0;
        bool innerBoard = false;
    };
    // The other way: 228 to 239 is the inner board when the gateway has one; nothing for a value that
    // no unit and port of the page makes (below 128, above 191 outside the inner board).
    static std::optional<UnitAddressParts> DecodeUnitAddress(int value, bool innerBoardAvailable);

    explicit CRemoteNetworkPage(CGatewayServer& server);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;

    void OnInnerBoard();
    void OnUpdateMasterUnitAddress();
    void OnUpdateNodeNumber();
    void OnMakeDefault();
    void StoreSettings(bool bMakeDefault);
    void ReadGatewayDevice();
    void ShowUnitAddress();

    QString m_strNode;
    QString m_strUnit;
    int m_bInnerBoardAvailable = 0;
    int m_bInnerBoard = 0;
    int m_bInitialised = 0;
    QString m_strDevice;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    QString gatewayDevice() const;
    int checkedPort() const;
    void setUnitRange(int minimum, int maximum);

    CGatewayServer& m_server;
    QSpinBox* m_pNode = nullptr;
    QSpinBox* m_pUnit = nullptr;
};
