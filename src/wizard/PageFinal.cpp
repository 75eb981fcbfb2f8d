#include "wizard/PageFinal.h"

#include "res/ResourceIds.h"
#include "wizard/WizSheet.h"

CPageFinal::CPageFinal(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_FINAL)
{}

bool CPageFinal::OnSetActive()
{
    SetBanner(QStringLiteral("Final"), QStringLiteral(""));
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

bool CPageFinal::OnWizardFinish()
{
    Sheet().ApplyPages();
    return true;
}

void CPageFinal::UpdateParameterMap() {}
