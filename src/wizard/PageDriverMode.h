#pragma once

#include "wizard/WizPage.h"

#include <initializer_list>
#include <utility>

class QComboBox;

// "Basic Selection": the control method of the drive, the axis address, the motor direction,
// the commutation method and, from database build 320 on, the CompoWay/F node and baud rate.
// The choices are digits of Pn000, Pn080, Pn190, Pn191, Pn2F0 and Pn2F1 in the parameter map.
// The control method decides which pages follow; the option board finishes here.
class CPageDriverMode : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageDriverMode(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;
    void OnSelChangeControlMode();
    void UpdateParameterMap();

    int m_nDirection = 0;   // 0 forward, 1 reverse
    int m_nIOBoard = -1;    // 0 disabled, 1 enabled, -1 not chosen
    int m_nCommutation = 0; // 0 software, 1 sensors U,V,W, 2 sensors /U,/V,/W
    int m_bUseCompowayF = 0;

protected:
    void BuildControls() override;
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    void fillCombos();
    void readCompowayF();
    void readCommutation();
    void activationStep();
    bool commutationUnlocked(int pn191Digit0) const;
    QComboBox* combo(int id) const;
    // The item data of the combo's selection, -1 when nothing is selected.
    int selectedData(int id) const;
    void selectByData(int id, int value);

    std::pair<int, int> m_commutationMotor; // motor kind and serial-encoder flag the commutation was read for
};
