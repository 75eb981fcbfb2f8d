// What the frame shows of the dispatcher's replies: drive errors and the storing bar.
#include "app/ColoredDialogBar.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"

#include "comm/DriveErrorText.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"

void CMainFrame::ShowDriveError(const QString& text)
{
    CInfoMessageDlg* window =
        m_infoMessages.Show(this, text, QStringLiteral("Quintaver"), &GetKPXApp()->m_translator);
    // Show can return no window or one already listed; the check keeps the list free of nulls and
    // duplicates for destroyInformationWindows, which walks it at closing.
    if (window && !m_arrInfoDialogs.contains(window))
        m_arrInfoDialogs.append(window);
}

void CMainFrame::ShowStoreState(int code)
{
    // A code without a bar state changes nothing: bar, commands and layout stay as they are.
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
    if (state->clearStoringFlag)
        commandRouter().UpdateAllCommands();
    // Runs after showing and hiding alike, since both change the room the bar takes.
    RecalcLayout();
}
