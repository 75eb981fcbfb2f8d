// The drive's identification and its status word: what the frame shows and allows.
#include "app/ColoredDialogBar.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "comm/DriveIdentity.h"
#include "comm/HistoryDlg.h"
#include "comm/StatusWord.h"
#include "comm/TerminalDlg.h"
#include "fw/CommandRouter.h"
#include "fw/Interaction.h"
#include "res/ResourceIds.h"

namespace {

void SetPane(MainFrameStatusPane* pane, const comm::PaneText& text, const CMainFrame& frame)
{
    if (!pane)
        return;
    pane->setIcon(text.icon);
    pane->setText(frame.TranslateText(text.text));
}

// Shows the banner with its text when the condition holds, hides it otherwise. True when it appeared.
bool ShowBanner(CColoredDialogBar* bar, bool condition, const QString& text)
{
    if (!bar)
        return false;
    if (!condition) {
        bar->hide();
        return false;
    }
    if (bar->isVisible())
        return false;
    bar->SetDlgItemText(res::IDC_BAR_TEXT, text);
    bar->show();
    return true;
}

} // namespace

void CMainFrame::OnStatusReply(QChar /*mode*/, const QString& statusWord, const QString& /*variableText*/)
{
    // The variables window takes its values once it reads them from the drive.
    m_strStatusWord = statusWord;
    OnDriveStatus();
}

void CMainFrame::OnDriveStatus()
{
    const std::optional<comm::DriveStatus> status = comm::DecodeStatusWord(m_strStatusWord);
    if (!status)
        return; // not four hexadecimal digits: the flags keep their values
    m_bReady = status->ready;
    m_bServoOn = status->servoOn;
    m_strServoText = TranslateText(status->servoPane.text);
    SetPane(pane(comm::kServoPane), status->servoPane, *this);
    m_bAlarm = status->alarm;
    if (ShowBanner(m_wndAlarmBar, status->alarm, TranslateText(QLatin1String(comm::kAlarmBannerText))))
        fw::MessageBeep();
    if (ShowBanner(m_wndEmergencyBar, status->emergency,
                   TranslateText(QLatin1String(comm::kEmergencyBannerText))))
        fw::MessageBeep();
    m_bRunning = status->running;
    SetPane(pane(comm::kRunStopPane), status->runPane, *this);
    m_bNeedReset = status->needReset;
    if (!status->needReset)
        m_nControlMode = m_nPendingControlMode;
    SetPane(pane(comm::kResetPane), status->resetPane, *this);
    RecalcLayout();
    commandRouter().UpdateAllCommands();
    m_bPollPermit = true;
}

void CMainFrame::RequestStatus()
{
    if (!m_bOnLine || m_bNeedReset || !m_pTerminalDlg)
        return;
    m_nWorkMode = 6;
    m_nRequestTag = 0;
    m_pTerminalDlg->SendCommandRequest(0x56, {}, 0, false, QStringLiteral("00000000"));
}

void CMainFrame::IdentifyDrive(int step)
{
    if (!m_pTerminalDlg)
        return;
    if (step == 0) {
        m_nRequestTag = 7;
        m_nWorkMode = 6;
        m_pTerminalDlg->SendCommandRequest(0x6A, {}, 0, false, QStringLiteral("00000000"));
        m_nRequestTag = 0;
        return;
    }
    if (const std::optional<QString> model = comm::DecodeDriveModel(m_pTerminalDlg->m_strReply)) {
        m_strDriveModel = *model;
        m_nRequestTag = 0;
        m_pTerminalDlg->m_strReply.clear();
    }
}

void CMainFrame::CheckDriveSupported(const QString& data)
{
    const bool replyError = m_pTerminalDlg && m_pTerminalDlg->m_bReplyError;
    const comm::DriveVersionCheck check = comm::CheckDriveSupported(data, replyError, m_strDriveModel);
    m_strDriveVersion = check.version;
    m_bVersionAbove291 = check.versionAbove291;
    if (check.outcome == comm::DriveCheck::Accepted)
        return;
    fw::interaction().messageBox(check.message, {}, fw::MB_OK, this);
    GoOffLine();
}

void CMainFrame::DecodeDriveCapabilities(const QString& hexWord)
{
    const comm::DriveCapabilities previous{m_bLinearMotor != 0, m_nProgramLineLimit, m_nCamPointLimit};
    const std::optional<comm::DriveCapabilities> decoded = comm::DecodeDriveCapabilities(hexWord, previous);
    if (!decoded)
        return;
    m_bLinearMotor = decoded->linearMotor ? 1 : 0;
    m_nProgramLineLimit = decoded->programLineLimit;
    m_nCamPointLimit = decoded->camPointLimit;
    if (m_pHistoryDlg) {
        m_pHistoryDlg->m_nHistorySize = m_nProgramLineLimit;
        m_pHistoryDlg->m_nEntryIndex = m_nProgramLineLimit;
    }
}

void CMainFrame::CheckDriveVersion(const QString& data)
{
    const bool replyError = m_pTerminalDlg && m_pTerminalDlg->m_bReplyError;
    const comm::DriveBuildCheck check =
        comm::CheckDriveVersion(data, replyError, m_strDriveModel, GetKPXApp()->m_strBuild);
    m_strDriveBuild = check.build;
    if (check.outcome == comm::DriveCheck::Accepted)
        return;
    fw::interaction().messageBox(check.message, {}, fw::MB_OK, this);
    GoOffLine();
}
