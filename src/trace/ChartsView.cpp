#include "trace/ChartsView.h"

#include "fw/WindowTag.h"
#include "trace/TraceHost.h"

CChartsView::CChartsView(QWidget* parent)
    : fw::View(parent)
{
    fw::SetWindowTag(this, QStringLiteral("CHARTS"));
    if (trace::TraceHost* host = trace::FindTraceHost())
        host->SetChartView(this);
}
