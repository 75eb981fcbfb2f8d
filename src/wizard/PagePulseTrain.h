#pragma once

#include "wizard/WizPage.h"

// The pulse train page: reference pulse form and logic, electronic gear and position completed
// width. In control mode 12 Back returns to the driver mode page.
// The page keeps the map's values of its parameters as they are.
class CPagePulseTrain : public CWizPage
{
    Q_OBJECT
public:
    explicit CPagePulseTrain(CWizSheet& sheet);

    bool OnSetActive() override;
    int OnWizardBack() override;
    void UpdateParameterMap();
};
