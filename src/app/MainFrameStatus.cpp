// The drive's status word as the frame shows it: panes, banners and the Run menu.
#include "app/ColoredDialogBar.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameStatusPane.h"

#include "comm/StatusWord.h"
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
    m_pSession->OnDriveStatus();
}

void CMainFrame::ShowDriveStatus(const comm::DriveStatus& status)
{
    m_strServoText = TranslateText(status.servoPane.text);
    SetPane(pane(comm::kServoPane), status.servoPane, *this);
    if (ShowBanner(m_wndAlarmBar, status.alarm, TranslateText(QLatin1String(comm::kAlarmBannerText))))
        fw::MessageBeep();
    if (status.alarm)
        EndJogOnAlarm();
    if (ShowBanner(m_wndEmergencyBar, status.emergency,
                   TranslateText(QLatin1String(comm::kEmergencyBannerText))))
        fw::MessageBeep();
    SetPane(pane(comm::kRunStopPane), status.runPane, *this);
    SetPane(pane(comm::kResetPane), status.resetPane, *this);
    RecalcLayout();
    commandRouter().UpdateAllCommands();
}

void CMainFrame::RequestStatus()
{
    m_pSession->RequestStatus();
}
