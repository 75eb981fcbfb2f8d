#include "wizard/PagePulseTrain.h"

#include "res/ResourceIds.h"
#include "wizard/WizSheet.h"

CPagePulseTrain::CPagePulseTrain(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_PULSE_TRAIN)
{}

bool CPagePulseTrain::OnSetActive()
{
    SetBanner(QStringLiteral("Pulse Train"),
              QStringLiteral("Enables specification of pulse generator input for position control."));
    return CWizPage::OnSetActive();
}

int CPagePulseTrain::OnWizardBack()
{
    return Sheet().m_nControlMode == CWizSheet::kPulseTrainMode ? res::IDD_WIZ_DRIVER_MODE : 0;
}

void CPagePulseTrain::UpdateParameterMap() {}
