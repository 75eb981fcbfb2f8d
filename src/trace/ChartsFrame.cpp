#include "trace/ChartsFrame.h"
#include "fw/MDIFrame.h"

#include "trace/TraceHost.h"

CChartsFrame::CChartsFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CChartsFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* host = dynamic_cast<trace::TraceHost*>(GetMDIFrame()))
        host->SetChartFrame(this);
    SetWindowTag(QStringLiteral("Chart"));
    return true;
}
