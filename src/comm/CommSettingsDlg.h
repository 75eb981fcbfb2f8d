#pragma once

#include "fw/Dialog.h"
#include "res/ResourceIds.h"

#include <QString>
#include <QStringList>

class CCommCtrl;
class CZBTranslator;

// The serial line settings, held for the whole run: loaded from VUZ.INI when the main frame is made,
// applied to the serial control, changed in this dialog (Communication > Setting ...) and written back
// when the application closes.
class CCommSettingsDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultPollingInterval = 1000;
    static constexpr int kAxisAddressCount = 16;

    explicit CCommSettingsDlg(QWidget* parent = nullptr, CZBTranslator* translator = nullptr);

    // Reads [LineSetting] and [General] of the INI file; missing keys take their defaults.
    void LoadSettings(const QString& iniPath);
    // Puts the line settings, handshaking and port number into the control. False when the control
    // refused a value (it has told the user why and kept that property as it was).
    bool ApplyToPort(CCommCtrl& comm);
    // Writes the settings back, with the main frame's polling period. False when the file could not
    // be written (it is left as it was).
    bool SaveSettings(const QString& iniPath, int pollingInterval);

    // Runs the dialog on the held settings with the ports present (the held port is listed even when
    // it is not among them). OK applies to the control; the dialog stays open while the control
    // refuses the settings. Cancel leaves everything as it was. Returns IDOK or IDCANCEL.
    int RunSettings(CCommCtrl& comm, const QStringList& portNames);

    bool OnInitDialog() override;
    void OnOK() override;

    // What LoadSettings read for the main frame.
    int PollingInterval() const { return m_nPollingInterval; }
    bool DebugEnabled() const { return m_nDebug != 0; }
    // The axis number the drive messages carry.
    quint16 AxisNumber() const { return quint16(m_nAxisAddress); }

    // Held settings.
    QString m_strBaudRate;
    QString m_strDataBits;
    bool m_bEcho = false;
    QString m_strFlowControl;
    QString m_strParity;
    QString m_strPort; // "COM%d"
    QString m_strStopBits;
    bool m_bSendLF = false;
    bool m_bProtocol = false;
    int m_nAxisAddress = -1;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    struct HeldSettings;
    HeldSettings Held() const;
    void Restore(const HeldSettings& held);
    void buildForm();
    void FillChoices();
    void exchangeChoice(fw::DataExchange& dx, int id, QString& value);

    CZBTranslator* m_pTranslator = nullptr;
    CCommCtrl* m_pComm = nullptr; // during RunSettings
    QStringList m_portNames;
    int m_nPollingInterval = kDefaultPollingInterval;
    int m_nDebug = 0;
    bool m_bFormBuilt = false;
};
