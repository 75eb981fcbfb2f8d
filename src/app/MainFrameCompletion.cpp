// What the reply dispatcher hands to the frame: drive errors, the storing bar and the completion
// messages of the multi-step sequences.
#include "app/ColoredDialogBar.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/DriveErrorText.h"
#include "comm/DriveIdentification.h"
#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "fw/CommandRouter.h"
#include "fw/Messages.h"
#include "res/ResourceIds.h"


void CMainFrame::registerCompletionMessages()
{
    // The tag-7 identification reply.
    RegisterMessage(fw::WM_APP + 5, [this](fw::WPARAM, fw::LPARAM) {
        m_pIdentification->IdentifyDrive(1);
        ShowDriveModel();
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
    HistoryDlg().MarkRow(row);
}

void CMainFrame::ShowDriveError(const QString& text)
{
    CInfoMessageDlg* window =
        m_infoMessages.Show(this, text, QStringLiteral("Quintaver"), &GetKPXApp()->m_translator);
    if (window && !m_arrInfoDialogs.contains(window))
        m_arrInfoDialogs.append(window);
}

void CMainFrame::OnProjectUploadRequested()
{
    StartUploadProject();
}

void CMainFrame::ShowStoreState(int code)
{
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
        m_drive.m_bStoring = false;
        commandRouter().UpdateAllCommands();
    }
    RecalcLayout();
}
