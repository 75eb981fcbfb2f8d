#pragma once

#include "wizard/WizPage.h"

class CVSFlexGrid;

// The default profile page (control mode 13): the default speed and acceleration of motions (32-bit
// values held in Pn2A3:Pn2A2 and Pn2A5:Pn2A4) and their jerk (Pn2A6), in a grid; the Advanced
// Setting dialog opens from it.
class CPageDefaultProfile : public CWizPage
{
    Q_OBJECT
public:
    enum Row : long { kSpeedRow = 0, kAccelerationRow = 1, kJerkRow = 2 };
    static constexpr long kValueCol = 1;
    static constexpr int kMaxSpeed = 0x100FFFF;
    static constexpr int kMaxJerk = 63999;

    explicit CPageDefaultProfile(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnAdvancedSetting();
    void OnValidateEditGrid(long row, long col, bool* cancel);
    int OnWizardNext() override;
    void UpdateParameterMap();

    CVSFlexGrid& Grid() const { return *m_pGrid; }

protected:
    void BuildControls() override;

private:
    void storeSplit(long row, const char* highKey, const char* lowKey);

    CVSFlexGrid* m_pGrid = nullptr; // owned through the Qt parent
};
