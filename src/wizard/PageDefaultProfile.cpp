#include "wizard/PageDefaultProfile.h"

#include "res/ResourceIds.h"

CPageDefaultProfile::CPageDefaultProfile(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_DEFAULT_PROFILE)
{}

bool CPageDefaultProfile::OnSetActive()
{
    SetBanner(QStringLiteral("Default Profile"),
              QStringLiteral("Motion profile defines the default speed, acceleration and jerk of "
                             "motions.\nThese values can be modified while application is running."));
    return CWizPage::OnSetActive();
}

void CPageDefaultProfile::UpdateParameterMap() {}
