// The main frame's side of the trace: the charts view receives the trace replies.
#include "app/DriveSession.h"
#include "app/KPXApp.h"
#include "app/MainFrame.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TraceReplyHandler.h"

// A view that does not implement the trace handler gives null in the cast, so it gets no trace
// replies although the frame still keeps it as its chart view.
void CMainFrame::SetChartView(fw::View* view)
{
    m_pChartView = view;
    m_pSession->Dispatcher().Handlers().trace.Set(dynamic_cast<comm::TraceReplyHandler*>(view), view);
}

comm::TerminalEngine& CMainFrame::TraceEngine()
{
    return m_pSession->Engine();
}

const comm::DriveState& CMainFrame::TraceDriveState() const
{
    return m_pSession->State();
}

// Begin takes the owner as a reference object, while the end below names it by its plain pointer.
void CMainFrame::BeginTraceSequence(const comm::OwnerRef& trace)
{
    m_pSession->BeginSequence(trace);
}

void CMainFrame::EndTraceSequence(const comm::RequestOwner* trace)
{
    m_pSession->EndSequence(trace);
}

// Null when there is no application object, so callers have to check the result.
platform::Database* CMainFrame::TraceDatabase() const
{
    CKPXApp* application = GetKPXApp();
    return application ? application->ParameterDatabase() : nullptr;
}
