// The frame's INI settings: serial line, network mode and the F9 hot key.
#include "app/MainFrame.h"

#include "app/KPXApp.h"
#include "controls/CommCtrl.h"
#include "platform/AppFolder.h"
#include "platform/PrivateProfile.h"

namespace {
const QString kLine = QStringLiteral("LineSetting");
const QString kGeneral = QStringLiteral("General");
const QString kNetwork = QStringLiteral("NETWORK");

QString yesNo(bool on)
{
    return on ? QStringLiteral("YES") : QStringLiteral("NO");
}
} // namespace

QString CMainFrame::iniPath() const
{
    CKPXApp* application = GetKPXApp();
    const QString folder = application ? application->m_szAppFolder : platform::AppFolder();
    return folder + QStringLiteral("VUZ.INI");
}

int CMainFrame::GetHotKeyF9Setting() const
{
    return GetPrivateProfileInt(QStringLiteral("GENERAL"), QStringLiteral("HOTKEY_F9"), 0, iniPath());
}

void CMainFrame::SerializeCommMode(bool saveOnly)
{
    const QString path = iniPath();
    if (!saveOnly) {
        m_bUseLibrary = GetPrivateProfileInt(kNetwork, QStringLiteral("COMPOWAYF"), 0, path);
        m_bRemote = GetPrivateProfileInt(kNetwork, QStringLiteral("REMOTE"), 0, path);
    }
    WritePrivateProfileString(kNetwork, QStringLiteral("COMPOWAYF"), QString::number(m_bUseLibrary), path);
    WritePrivateProfileString(kNetwork, QStringLiteral("REMOTE"), QString::number(m_bRemote), path);
}

void CMainFrame::loadLineSettings()
{
    const QString path = iniPath();
    LineSettings& held = m_lineSettings;
    const int port = GetPrivateProfileInt(kLine, QStringLiteral("Port"), 1, path);
    held.port = QStringLiteral("COM%1").arg(port < 0 ? 1 : port);
    held.baudRate =
        GetPrivateProfileString(kLine, QStringLiteral("BaudRate"), QStringLiteral("19200"), 128, path);
    held.dataBits =
        GetPrivateProfileString(kLine, QStringLiteral("DataBits"), QStringLiteral("7"), 128, path);
    held.stopBits =
        GetPrivateProfileString(kLine, QStringLiteral("StopBits"), QStringLiteral("1"), 128, path);
    held.parity = GetPrivateProfileString(kLine, QStringLiteral("Parity"), QStringLiteral("EVEN"), 128, path);
    held.flowControl =
        GetPrivateProfileString(kLine, QStringLiteral("FlowControl"), QStringLiteral("None"), 128, path);
    held.echo = GetPrivateProfileString(kGeneral, QStringLiteral("Echo"), QStringLiteral("Yes"), 128, path)
                    .compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
    held.protocol =
        GetPrivateProfileString(kGeneral, QStringLiteral("Protocol"), QStringLiteral("No"), 128, path)
            .compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0;
    m_nPollingInterval = GetPrivateProfileString(kGeneral, QStringLiteral("PollingInterval"),
                                                 QStringLiteral("1000"), 128, path)
                             .toInt();
    m_nDebug = GetPrivateProfileInt(kGeneral, QStringLiteral("Debug"), 0, path);
    held.axisAddress = GetPrivateProfileInt(kGeneral, QStringLiteral("AxisAddress"), 0, path);
    applyLineSettings();
}

void CMainFrame::applyLineSettings()
{
    LineSettings& held = m_lineSettings;
    held.flowControl = held.flowControl.toUpper();
    if (m_pCommCtrl) {
        const QString parity = held.parity.left(1).toUpper();
        m_pCommCtrl->SetSettings(
            QStringLiteral("%1,%2,%3,%4").arg(held.baudRate, parity, held.dataBits, held.stopBits));
        const QStringList flows = {QStringLiteral("NONE"), QStringLiteral("XON/XOFF"),
                                   QStringLiteral("RTS/CTS"), QStringLiteral("RTSXON/XOFF")};
        if (const int handshaking = int(flows.indexOf(held.flowControl)); handshaking >= 0)
            m_pCommCtrl->SetHandshaking(handshaking);
        if (held.port.size() > 3)
            m_pCommCtrl->SetCommPort(short(held.port.mid(3).toInt()));
    }
    m_nAxis = quint16(held.axisAddress);
}

void CMainFrame::saveLineSettings()
{
    const QString path = iniPath();
    const LineSettings& held = m_lineSettings;
    WritePrivateProfileString(kLine, QStringLiteral("Port"), held.port.mid(3), path);
    WritePrivateProfileString(kLine, QStringLiteral("BaudRate"), held.baudRate, path);
    WritePrivateProfileString(kLine, QStringLiteral("DataBits"), held.dataBits, path);
    WritePrivateProfileString(kLine, QStringLiteral("StopBits"), held.stopBits, path);
    WritePrivateProfileString(kLine, QStringLiteral("Parity"), held.parity, path);
    WritePrivateProfileString(kLine, QStringLiteral("FlowControl"), held.flowControl, path);
    WritePrivateProfileString(kGeneral, QStringLiteral("Echo"), yesNo(held.echo), path);
    WritePrivateProfileString(kGeneral, QStringLiteral("Protocol"), yesNo(held.protocol), path);
    WritePrivateProfileString(kGeneral, QStringLiteral("PollingInterval"),
                              QString::number(m_nPollingInterval), path);
    WritePrivateProfileString(kGeneral, QStringLiteral("AxisAddress"), QString::number(held.axisAddress),
                              path);
}
