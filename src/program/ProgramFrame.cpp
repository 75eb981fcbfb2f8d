#include "program/ProgramFrame.h"
#include "fw/MDIFrame.h"

#include "program/ProgramHost.h"

CProgramFrame::CProgramFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CProgramFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* host = dynamic_cast<program::ProgramHost*>(GetMDIFrame()))
        host->SetProgramFrame(this);
    SetWindowTag(QStringLiteral("PROG"));
    return true;
}
