#include "wizard/PageOutputs.h"

#include "res/ResourceIds.h"

CPageOutputs::CPageOutputs(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_OUTPUTS)
{}

bool CPageOutputs::OnSetActive()
{
    SetBanner(QStringLiteral("Outputs"),
              QStringLiteral("Allocation of automatic system functions to digital outputs.\nOther digital "
                             "outputs are accessible by commands for application."));
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

void CPageOutputs::UpdateParameterMap() {}
