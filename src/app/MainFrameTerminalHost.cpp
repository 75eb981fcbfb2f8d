// The frame as the Terminal engine's host.
#include "app/MainFrame.h"

#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"
#include "fw/CommandRouter.h"

int CMainFrame::HistoryEntryIndex() const
{
    return m_pHistoryDlg ? m_pHistoryDlg->m_nEntryIndex : CHistoryDlg::kFirstEntryIndex;
}

void CMainFrame::GoOffLine()
{
    // The full sequence comes with the on-line connection; the engine stops here.
    if (m_pTerminalDlg)
        m_pTerminalDlg->StopEngine();
    m_bOnLine = false;
    commandRouter().RequestCommandUiRefresh();
}

void CMainFrame::WriteLog(const QString& text)
{
    if (m_fileLog.isOpen())
        m_fileLog.write(text.toLatin1());
}

void CMainFrame::AppendTerminalText(const QString&)
{
    // The Terminal window shows no receive box yet.
}

void CMainFrame::DispatchReply(CTerminalDlg&)
{
    // Replies are dispatched by the drive session, which is not part of the shell.
}

void CMainFrame::RequestParameterRead(const QString& address)
{
    if (!m_pTerminalDlg)
        return;
    m_nRequestTag = 5;
    m_pTerminalDlg->SendDriveRequest(address, QStringLiteral("0000"), 0);
}
