#include "cam/CamFrame.h"
#include "fw/MDIFrame.h"

#include "cam/CamHost.h"

CCamFrame::CCamFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CCamFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* host = dynamic_cast<cam::CamHost*>(GetMDIFrame())) {
        host->SetCamFrame(this);
        // This frame is also the cam list of the View menu.
        if (host->m_fnSetCamListFrame)
            host->m_fnSetCamListFrame(this);
    }
    SetWindowTag(QStringLiteral("Cam"));
    return true;
}
