// The frame as the Terminal engine's host.
#include "app/MainFrame.h"

#include "comm/HistoryDlg.h"
#include "comm/TerminalDlg.h"

int CMainFrame::HistoryEntryIndex() const
{
    return m_pHistoryDlg ? m_pHistoryDlg->m_nEntryIndex : CHistoryDlg::kFirstEntryIndex;
}

void CMainFrame::WriteLog(const QString& text)
{
    m_logFile.Write(text);
}

void CMainFrame::AppendTerminalText(const QString& text)
{
    if (m_pTerminalDlg)
        m_pTerminalDlg->AppendTraffic(text);
}

void CMainFrame::DispatchReply(CTerminalDlg& terminal)
{
    terminal.ParseReply(*this);
}

void CMainFrame::RequestParameterRead(const QString& address)
{
    if (!m_pTerminalDlg)
        return;
    m_nRequestTag = 5;
    m_pTerminalDlg->SendDriveRequest(address, QStringLiteral("0000"), 0);
}
