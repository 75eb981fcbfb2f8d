// The drive's status word: what the frame shows and allows.
#include "app/ColoredDialogBar.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "comm/StatusWord.h"
#include "comm/TerminalEngine.h"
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

void CMainFrame::OnDriveStatus()
{
    const std::optional<comm::DriveStatus> status = comm::DecodeStatusWord(m_drive.m_strStatusWord);
    if (!status)
        return; // not four hexadecimal digits: the flags keep their values
    m_drive.m_bReady = status->ready;
    m_drive.m_bServoOn = status->servoOn;
    m_strServoText = TranslateText(status->servoPane.text);
    SetPane(pane(comm::kServoPane), status->servoPane, *this);
    m_drive.m_bAlarm = status->alarm;
    if (ShowBanner(m_wndAlarmBar, status->alarm, TranslateText(QLatin1String(comm::kAlarmBannerText))))
        fw::MessageBeep();
    if (status->alarm)
        EndJogOnAlarm();
    if (ShowBanner(m_wndEmergencyBar, status->emergency,
                   TranslateText(QLatin1String(comm::kEmergencyBannerText))))
        fw::MessageBeep();
    m_drive.m_bRunning = status->running;
    SetPane(pane(comm::kRunStopPane), status->runPane, *this);
    m_drive.m_bNeedReset = status->needReset;
    if (!status->needReset)
        m_drive.m_nControlMode = m_drive.m_nPendingControlMode;
    SetPane(pane(comm::kResetPane), status->resetPane, *this);
    RecalcLayout();
    commandRouter().UpdateAllCommands();
    m_drive.m_bPollPermit = true;
    if (m_drive.m_nRequestTag == comm::TuningSequence::kTuningTag)
        Tuning().OnTuningState(status->tuningState);
}

void CMainFrame::RequestStatus()
{
    if (!m_drive.m_bOnLine || m_drive.m_bNeedReset)
        return;
    m_drive.m_nWorkMode = 6;
    m_drive.m_nRequestTag = 0;
    m_pEngine->SendCommandRequest(0x56, {}, 0, false, QStringLiteral("00000000"));
}
