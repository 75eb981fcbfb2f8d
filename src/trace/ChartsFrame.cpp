#include "trace/ChartsFrame.h"

#include "app/MainFrame.h"

CChartsFrame::CChartsFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CChartsFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* mainFrame = qobject_cast<CMainFrame*>(GetMDIFrame()))
        mainFrame->m_pChartFrame = this;
    SetWindowTag(QStringLiteral("Chart"));
    return true;
}
