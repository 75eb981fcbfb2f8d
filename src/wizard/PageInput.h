#pragma once

#include "wizard/InputAllocation.h"
#include "wizard/WizPage.h"

class CVSFlexGrid;

// "Inputs": the automatic input functions on the drive's seven input pins, always on or always
// off, with their polarity (Pn50A, Pn50B, Pn50C, Pn50D, Pn2D1, Pn2C7). The signal grid names the
// functions and holds their Reverse Polarity; the pin grid beside it has one check box per pin,
// always on and always off. Rows follow the control mode.
class CPageInput : public CWizPage
{
    Q_OBJECT
public:
    static constexpr long kPolarityCol = 1;

    explicit CPageInput(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void UpdateParameterMap();

    void FillSignalGrid();
    void LoadFromParameterMap();
    void OnAfterEditPin(long row, long col);
    void OnAfterEditPolarity(long row, long col);
    void UpdatePinToolTip();
    void UpdateSignalToolTip();

    CVSFlexGrid& PinGrid() const { return *m_pPinGrid; }
    CVSFlexGrid& SignalGrid() const { return *m_pSignalGrid; }
    const wizard::InputAllocation& Allocation() const { return m_allocation; }

protected:
    void BuildControls() override;

private:
    void setUpPinGrid();
    // The tip over a pin column's header.
    QString pinTip(int col) const;
    void showAllocation();
    void showRowsFor(int controlMode);

    wizard::InputAllocation m_allocation;
    QString m_signalTip;
    CVSFlexGrid* m_pPinGrid = nullptr;    // owned through the Qt parent
    CVSFlexGrid* m_pSignalGrid = nullptr; // owned through the Qt parent
};
