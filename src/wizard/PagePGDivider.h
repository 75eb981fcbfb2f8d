#pragma once

#include "wizard/WizPage.h"

// The encoder output page: the PG divider, Pn201 for a rotary motor and Pn281 for a linear one.
// Without a serial encoder it is the ratio of output to input pulses, value / 65536 (65536 is
// stored as 0); with one it is the number of output pulses per revolution or per pitch.
class CPagePGDivider : public CWizPage
{
    Q_OBJECT
public:
    static constexpr int kRatioDenominator = 65536;

    struct Range
    {
        int minimum;
        int maximum;
    };
    // The values the motor chosen in the wizard allows.
    static Range RangeFor(bool serialEncoder, int motorKind);
    // What the map keeps for a value: 65536 of the ratio is stored as 0.
    static int StoredValue(int value, bool serialEncoder);

    explicit CPagePGDivider(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    void UpdateParameterMap();

    int m_bSkipCheck = 0;
    int m_nOutputPulses = 1;
    int m_nValueMotorKind = 0; // the motor kind whose parameter the value is

protected:
    void BuildControls() override;
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    // The value of the parameter of the motor kind chosen.
    void readValue();
    QString parameterKey() const;
    bool isLinear() const;
};
