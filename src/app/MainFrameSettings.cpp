// The frame's INI settings: serial line, network mode and the F9 hot key.
#include "app/MainFrame.h"

#include "app/KPXApp.h"
#include "comm/CommSettingsDlg.h"
#include "controls/CommCtrl.h"
#include "platform/AppFolder.h"
#include "platform/PrivateProfile.h"

namespace {
const QString kNetwork = QStringLiteral("NETWORK");
} // namespace

// Gives 0 when the INI file has no such key.
int CMainFrame::GetHotKeyF9Setting() const
{
    return GetPrivateProfileInt(QStringLiteral("GENERAL"), QStringLiteral("HOTKEY_F9"), 0,
                                platform::IniFilePath());
}

// Loads the network settings unless saveOnly is set, and writes them back in both cases. After a
// first start the file therefore holds both keys, with the defaults in place of the missing ones.
void CMainFrame::SerializeCommMode(bool saveOnly)
{
    const QString path = platform::IniFilePath();
    if (!saveOnly) {
        // A missing key reads as 0 and any other number than 0 counts as on.
        m_pSession->SetUseLibrary(GetPrivateProfileInt(kNetwork, QStringLiteral("COMPOWAYF"), 0, path) != 0);
        m_pSession->SetRemote(GetPrivateProfileInt(kNetwork, QStringLiteral("REMOTE"), 0, path) != 0);
    }
    WritePrivateProfileString(kNetwork, QStringLiteral("COMPOWAYF"),
                              QString::number(m_pSession->CompowayFSetting()), path);
    WritePrivateProfileString(kNetwork, QStringLiteral("REMOTE"), QString::number(drive().m_bRemote), path);
}

// Brings the serial line settings from the INI file to their users. The dialog is created once and
// then kept, as it holds the values between loading and saving; LoadSettings has to come first
// because everything after it reads from the dialog.
void CMainFrame::loadLineSettings()
{
    if (!m_pCommSettingsDlg) {
        CKPXApp* application = GetKPXApp();
        m_pCommSettingsDlg = new CCommSettingsDlg(this, application ? &application->m_translator : nullptr);
    }
    m_pCommSettingsDlg->LoadSettings(platform::IniFilePath());
    // The port control exists only once the drive link has been created; until then the settings
    // stay in the dialog.
    if (m_pCommCtrl)
        m_pCommSettingsDlg->ApplyToPort(*m_pCommCtrl);
    m_pSession->SetPollingInterval(m_pCommSettingsDlg->PollingInterval());
    m_nDebug = m_pCommSettingsDlg->DebugEnabled() ? 1 : 0;
    m_pSession->SetAxis(m_pCommSettingsDlg->AxisNumber());
}

// The polling interval is taken from the session, not from the dialog. Without a dialog no
// settings were loaded, and nothing is written.
void CMainFrame::saveLineSettings()
{
    if (m_pCommSettingsDlg)
        m_pCommSettingsDlg->SaveSettings(platform::IniFilePath(), m_pSession->PollingInterval());
}
