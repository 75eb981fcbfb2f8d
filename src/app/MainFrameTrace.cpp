// The main frame's side of the trace: the charts view receives the trace replies.
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TraceReplyHandler.h"

void CMainFrame::SetChartView(fw::View* view)
{
    m_pChartView = view;
    m_pSession->Dispatcher().Handlers().trace.Set(dynamic_cast<comm::TraceReplyHandler*>(view), view);
}

comm::TerminalEngine& CMainFrame::TraceEngine()
{
    return m_pSession->Engine();
}

comm::DriveState& CMainFrame::TraceDriveState()
{
    return m_pSession->StateForSequences();
}

platform::Database* CMainFrame::TraceDatabase() const
{
    CKPXApp* application = GetKPXApp();
    return application ? application->ParameterDatabase() : nullptr;
}
