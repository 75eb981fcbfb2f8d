#pragma once

#include "wizard/WizPage.h"

// The analog inputs page (control mode 13): the speed (Pn300) and torque (Pn400) reference gains.
class CPageAnalogInputs : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageAnalogInputs(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void UpdateParameterMap();

    int m_nSpeedGain = 0;
    int m_nTorqueGain = 0;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
