#pragma once

#include "wizard/WizPage.h"

// The final page: its Finish applies the whole wizard.
class CPageFinal : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageFinal(CWizSheet& sheet);

    bool OnSetActive() override;
    bool OnWizardFinish() override;
};
