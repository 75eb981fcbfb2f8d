#pragma once

#include "platform/PortTable.h"
#include "platform/SerialLine.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The serial communications control: port number, line settings text, handshaking,
// open state, output, input and the OnComm event, over a platform::SerialLine.
//
// Port numbers are resolved to devices through the port table when the port opens.
// A property put that fails (a port that cannot be opened, a settings text or value
// that is not valid) is reported to the user with the control's error text, leaves the
// property as it was and returns false.
//
// OnComm is raised when at least RThreshold characters are waiting (CommEvent
// comEvReceive), and when the device of an open port goes away (CommEvent
// comEventDeviceLost; the port is then closed and GetLastErrorText() says why).
class CCommCtrl : public QObject
{
    Q_OBJECT
public:
    // CommEvent values.
    enum : short {
        comEvReceive = 2,
        comEventDeviceLost = 1100,
    };
    // Handshaking codes.
    enum : long {
        comNone = 0,
        comXOnXoff = 1,
        comRTS = 2,
        comRTSXOnXOff = 3,
    };

    using PortTableSource = std::function<platform::PortTable()>;

    // line: the serial line to drive (a QSerialPort line when null);
    // portTables: gives the port table at each open (the INI file and the system's devices when null).
    explicit CCommCtrl(QObject* parent = nullptr, std::unique_ptr<platform::SerialLine> line = {},
                       PortTableSource portTables = {});
    ~CCommCtrl() override;

    short GetCommPort() const { return m_commPort; }
    bool SetCommPort(short port);

    QString GetSettings() const;
    bool SetSettings(const QString& settings);

    long GetHandshaking() const { return m_handshaking; }
    bool SetHandshaking(long handshaking);

    bool GetPortOpen() const;
    bool SetPortOpen(bool open);

    short GetRThreshold() const { return m_rThreshold; }
    void SetRThreshold(short threshold);

    short GetCommEvent() const { return m_commEvent; }

    int GetInBufferCount() const;
    // Characters still waiting to be sent. (An int: more than 32767 may be waiting.)
    int GetOutBufferCount() const;

    bool SetOutput(const QString& text);
    QString GetInput();

    QString GetLastErrorText() const { return m_lastError; }

    // Line settings text "baud,parity,data,stop" such as "19200,E,7,1"; parity N, E, O, M
    // or S (either case), data bits 5 to 8, stop bits 1, 1.5 or 2. False for any other text.
    static bool ParseSettings(const QString& text, platform::SerialSettings& settings);
    static QString FormatSettings(const platform::SerialSettings& settings);
    // Handshaking code 0-3 to flow control; false for another code.
    static bool HandshakingToFlow(long handshaking, platform::SerialSettings::FlowControl& flow);

signals:
    void OnComm();

private:
    bool openPort();
    void closePort();
    bool fail(const QString& text);
    void onReadyRead();
    void onLineError(platform::SerialLine::Error error, const QString& text);

    std::unique_ptr<platform::SerialLine> m_line;
    PortTableSource m_portTables;
    platform::SerialSettings m_settings;
    short m_commPort = 1;
    long m_handshaking = comNone;
    short m_rThreshold = 0;
    short m_commEvent = 0;
    QString m_lastError;
};
