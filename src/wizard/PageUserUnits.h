#pragma once

#include "wizard/WizPage.h"

// The user units page (control mode 13): the ratios of the user's position, speed and
// acceleration units to encoder counts, each numerator and denominator a 32-bit value held in
// two parameters of Pn2B0 to Pn2BB. Next needs a position ratio from 0.01 to 100.
class CPageUserUnits : public CWizPage
{
    Q_OBJECT
public:
    static constexpr int kMaxRatioTerm = 0x3FFFFFFF;

    explicit CPageUserUnits(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    void UpdateParameterMap();

    int m_nAccelDenominator = 0;
    int m_nAccelNumerator = 0;
    int m_nPositionNumerator = 0;
    int m_nSpeedNumerator = 0;
    int m_nPositionDenominator = 0;
    int m_nSpeedDenominator = 0;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    struct Ratio
    {
        int CPageUserUnits::*member;
        int editId;
        const char* highKey;
        const char* lowKey;
    };
    static const Ratio kRatios[];
};
