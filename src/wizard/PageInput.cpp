#include "wizard/PageInput.h"

#include "res/ResourceIds.h"

CPageInput::CPageInput(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_INPUT)
{}

bool CPageInput::OnSetActive()
{
    SetBanner(QStringLiteral("Inputs"),
              QStringLiteral("Allocation of automatic system functions to digital inputs.\nAll digital "
                             "inputs are always accessible by commands."));
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

void CPageInput::UpdateParameterMap() {}
