#include "wizard/PagePGDivider.h"

#include "res/ResourceIds.h"

CPagePGDivider::CPagePGDivider(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_PG_DIVIDER)
{}

bool CPagePGDivider::OnSetActive()
{
    SetBanner(QStringLiteral("Encoder Output Settings"),
              QStringLiteral("Output pulses (PG out divider) required for host-controlled applications."));
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

void CPagePGDivider::UpdateParameterMap() {}
