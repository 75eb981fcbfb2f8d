#include "parameters/ParametersFrame.h"

#include "app/MainFrame.h"

CParametersFrame::CParametersFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CParametersFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* mainFrame = qobject_cast<CMainFrame*>(GetMDIFrame()))
        mainFrame->m_pParametersFrame = this;
    SetWindowTag(QStringLiteral("PAR"));
    return true;
}
