#include "wizard/PageAnalogInputs.h"

#include "res/ResourceIds.h"

CPageAnalogInputs::CPageAnalogInputs(CWizSheet& sheet)
    : CWizPage(sheet, res::IDD_WIZ_ANALOG_INPUTS)
{}

bool CPageAnalogInputs::OnSetActive()
{
    SetBanner(QStringLiteral("Analog Input"),
              QStringLiteral("Set only in case of analog speed or torque reference command.\nDefines the "
                             "ratio between analog signal and reference speed or torque."));
    return CWizPage::OnSetActive();
}

void CPageAnalogInputs::UpdateParameterMap() {}
