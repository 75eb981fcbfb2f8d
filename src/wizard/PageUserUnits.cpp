#include "wizard/PageUserUnits.h"

#include "res/ResourceIds.h"

CPageUserUnits::CPageUserUnits(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_USER_UNITS)
{}

bool CPageUserUnits::OnSetActive()
{
    SetBanner(
        QStringLiteral("User Units"),
        QStringLiteral("The drive allows you to set your own units for position, speed and acceleration."));
    return CWizPage::OnSetActive();
}

void CPageUserUnits::UpdateParameterMap() {}
