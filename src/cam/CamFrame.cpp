#include "cam/CamFrame.h"

#include "app/MainFrame.h"

CCamFrame::CCamFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CCamFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* mainFrame = qobject_cast<CMainFrame*>(GetMDIFrame()))
        mainFrame->m_pCamFrame = this;
    SetWindowTag(QStringLiteral("Cam"));
    return true;
}
