#pragma once

#include "wizard/WizPage.h"

// The final page: its Finish applies the whole wizard.
// The page keeps the map's values of its parameters as they are.
class CPageFinal : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageFinal(CWizSheet& sheet);

    bool OnSetActive() override;
    bool OnWizardFinish() override;
    void UpdateParameterMap();
};
