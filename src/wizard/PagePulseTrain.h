#pragma once

#include "wizard/WizPage.h"

// The pulse train page: the reference pulse form and its logic (digit 0 of Pn200), the electronic
// gear ratio (Pn202 / Pn203, from 0.01 to 100) and, outside control mode 13, the position
// completed width (Pn500). In control mode 12 Back returns to the driver mode page.
class CPagePulseTrain : public CWizPage
{
    Q_OBJECT
public:
    enum PulseForm { kSignPulse = 0, kForwardReverse, kABx1, kABx2, kABx4 };
    enum Logic { kPositiveLogic = 0, kNegativeLogic = 1 };

    explicit CPagePulseTrain(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    void UpdateParameterMap();

    int m_nCompletedWidth = 0;
    int m_nGearNumerator = 0;
    int m_nGearDenominator = 0;
    int m_nPulseForm = -1;
    int m_nLogic = -1;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    bool ownsCompletedWidth() const;
};
