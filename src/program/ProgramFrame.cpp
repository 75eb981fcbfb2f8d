#include "program/ProgramFrame.h"

#include "app/MainFrame.h"

CProgramFrame::CProgramFrame(QWidget* parent)
    : fw::ChildFrame(parent)
{
    SetHideOnClose(true);
}

bool CProgramFrame::OnCreate(fw::CreateContext& context)
{
    if (!fw::ChildFrame::OnCreate(context))
        return false;
    if (auto* mainFrame = qobject_cast<CMainFrame*>(GetMDIFrame()))
        mainFrame->m_pProgramFrame = this;
    SetWindowTag(QStringLiteral("PROG"));
    return true;
}
