#pragma once

#include "wizard/WizPage.h"

// The analog inputs page (control mode 13): speed and torque reference gains.
// The page keeps the map's values of its parameters as they are.
class CPageAnalogInputs : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageAnalogInputs(CWizSheet& sheet);

    bool OnSetActive() override;
    void UpdateParameterMap();
};
