// What the reply dispatcher hands to the frame: drive errors, the storing bar and the completion
// messages of the multi-step sequences.
#include "app/ColoredDialogBar.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/DriveErrorText.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "fw/CommandRouter.h"
#include "fw/Messages.h"
#include "parameters/ParamEditDlg.h"
#include "res/ResourceIds.h"

#include <QDebug>

namespace {

using fw::WM_APP;

} // namespace

void CMainFrame::registerCompletionMessages()
{
    // The tag-7 identification reply.
    RegisterMessage(WM_APP + 5, [this](fw::WPARAM, fw::LPARAM) {
        IdentifyDrive(1);
        return fw::LRESULT(0);
    });
    registerTransferCommands();
}

const comm::ErrorTable& CMainFrame::DriveErrors() const
{
    return GetKPXApp()->m_errorTable;
}

void CMainFrame::MarkHistoryRow(int row)
{
    if (m_pHistoryDlg)
        m_pHistoryDlg->MarkRow(row);
}

void CMainFrame::ShowDriveError(const QString& text)
{
    CInfoMessageDlg* window =
        m_infoMessages.Show(m_pTerminalDlg ? static_cast<QWidget*>(m_pTerminalDlg) : this, text,
                            QStringLiteral("Quintaver"), &GetKPXApp()->m_translator);
    if (window && !m_arrInfoDialogs.contains(window))
        m_arrInfoDialogs.append(window);
}

void CMainFrame::ShowStoreState(int code)
{
    constexpr int kUploadProject = 0xB4;
    if (code == kUploadProject) {
        m_nRequestTag = 0;
        qDebug() << "The drive asks for a project upload; the upload sequence takes it over.";
        return;
    }
    const std::optional<comm::StoreBarState> state = comm::StoreStateBar(code);
    if (!state || !m_wndStoreStateBar)
        return;
    if (state->visible) {
        m_wndStoreStateBar->setTextColor(state->textColor);
        m_wndStoreStateBar->SetDlgItemText(res::IDC_BAR_TEXT, TranslateText(state->text));
        m_wndStoreStateBar->show();
    } else {
        m_wndStoreStateBar->hide();
    }
    if (state->clearStoringFlag) {
        m_bStoring = false;
        commandRouter().UpdateAllCommands();
    }
    RecalcLayout();
}

void CMainFrame::PostCompletion(unsigned message)
{
    fw::PostMessage(this, message);
}

void CMainFrame::SendCompletion(unsigned message)
{
    fw::SendMessage(this, message);
}

void CMainFrame::PostToChartView(unsigned message)
{
    if (m_pChartView)
        fw::PostMessage(m_pChartView, message);
}

void CMainFrame::StartTraceOnDrive()
{
    // The chart view starts the trace once it drives the recording.
}

bool CMainFrame::OnTuningWindowReply(const QString& /*reply*/)
{
    return false; // no auto-tuning window takes replies yet
}

void CMainFrame::InitParamEditFromDrive(const QString& reply)
{
    if (auto* dialog = qobject_cast<CParamEditDlg*>(m_pParamEditDlg.data()))
        dialog->InitFromDriveValue(reply);
}

void CMainFrame::ShowJogSpeed(const QString& /*value*/)
{
    // The jog window shows the speed once it exists.
}

void CMainFrame::SetAlarmSlot(int slot, const QString& value)
{
    if (slot >= 0 && slot < int(std::size(m_arrAlarmText)))
        m_arrAlarmText[slot] = value;
}

void CMainFrame::ShowAlarms()
{
    // The alarms window shows the slots once it exists.
}
