#pragma once

#include "fw/PropertySheet.h"

#include <QString>
#include <QStringList>

class CGatewayServer;
class QComboBox;

// "Communication": serial port and baud rate of the direct CompoWay/F link, kept in the ("DRVR",
// "PORT") list of this instance's direct entry; parity, data bits and stop bits are shown as stored.
// OK changes this instance's entry and the template "DIRECT" that the next start reads; "Make default"
// changes the template only.
class CDirectCommPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    CDirectCommPage(CGatewayServer& server, const QStringList& portNames);

    // The baud rates offered: doubling from 1200 up to 38400, then 57600.
    static QStringList BaudRates();

    bool OnInitDialog() override;
    void OnOK() override;
    void OnMakeDefault();

    QString m_strPort;
    QString m_strBaudRate;
    QString m_strParity;
    QString m_strDataBits;
    QString m_strStopBits;

private:
    QString portList();
    QComboBox* combo(int id) const;
    void storeInTemplate(const QString& ports);

    CGatewayServer& m_server;
    QStringList m_portNames;
};

// "Network": node number, communications time-out and number of retries of the direct entry; OK and
// "Make default" store them as the communication page does.
class CDirectNetworkPage : public fw::PropertyPage
{
    Q_OBJECT
public:
    explicit CDirectNetworkPage(CGatewayServer& server);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnMakeDefault();

    int m_nNodeNumber = 0;
    int m_nTimeout = 0;
    int m_nRetries = 0;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    void writeValues(QString& configuration) const;
    void storeInTemplate();

    CGatewayServer& m_server;
};

// The settings of the direct mode; the caller applies the direct entry's configuration after OK.
class CDirectConnectionSheet : public fw::PropertySheet
{
    Q_OBJECT
public:
    CDirectConnectionSheet(const QString& caption, CGatewayServer& server, const QStringList& portNames,
                           QWidget* parent = nullptr, int selectPage = 0);

    CDirectCommPage& CommPage() { return m_commPage; }
    CDirectNetworkPage& NetworkPage() { return m_networkPage; }

private:
    CDirectCommPage m_commPage;
    CDirectNetworkPage m_networkPage;
};
