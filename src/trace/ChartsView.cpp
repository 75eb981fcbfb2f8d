#include "trace/ChartsView.h"

#include "app/MainFrame.h"
#include "fw/WindowTag.h"

CChartsView::CChartsView(QWidget* parent)
    : fw::View(parent)
{
    fw::SetWindowTag(this, QStringLiteral("CHARTS"));
    if (CMainFrame* mainFrame = GetMainFrame())
        mainFrame->m_pChartView = this;
}
