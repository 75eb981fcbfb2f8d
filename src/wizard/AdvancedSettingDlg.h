#pragma once

#include "fw/Dialog.h"

class CVSFlexGrid;

namespace wizard {
class WizardHost;
}

// "Advanced Setting" of the default profile page: the motion end window (Pn2C0), the pulse-train
// synchronized window (Pn2C4), the position completed width (Pn500) and, from database build 320
// on, the rotation base (the 32-bit value Pn2A1:Pn2A0). Unlike the wizard pages it writes the
// parameter map at once, on OK.
class CAdvancedSettingDlg : public fw::Dialog
{
    Q_OBJECT
public:
    static constexpr long kValueCol = 1;
    static constexpr int kMaxWindow = 250;
    static constexpr int kMaxRotationBase = 2147483647;

    explicit CAdvancedSettingDlg(wizard::WizardHost& host);

    bool OnInitDialog() override;
    void OnValidateEditGrid(long row, long col, bool* cancel);
    void OnOK() override;

    CVSFlexGrid& Grid() const { return *m_pGrid; }

    int m_nRotationBase = 0;

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    wizard::WizardHost& m_host;
    CVSFlexGrid* m_pGrid = nullptr; // owned through the Qt parent
};
