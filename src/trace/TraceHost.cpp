/*
 * Finds the main window as a TraceHost, or nullptr if it is none.
 */
#include "trace/TraceHost.h"

#include "fw/Application.h"

namespace trace {

TraceHost* FindTraceHost()
{
    fw::Application* application = fw::app();
    return application ? dynamic_cast<TraceHost*>(application->GetMainWnd()) : nullptr;
}

} // namespace trace
