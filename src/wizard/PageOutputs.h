#pragma once

#include "wizard/OutputAllocation.h"
#include "wizard/WizPage.h"

class CVSFlexGrid;

// "Outputs": the automatic output functions on the drive's three outputs, or disabled (Pn50E,
// Pn50F, Pn510, Pn2D2), and the outputs' polarity (Pn512). The function-name grid names the
// functions beside the allocation grid; the polarity grid below has a box per output.
// /COIN is offered in control mode 12, /FAST in the others.
class CPageOutputs : public CWizPage
{
    Q_OBJECT
public:
    explicit CPageOutputs(CWizSheet& sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void UpdateParameterMap();

    void LoadFromParameterMap();
    void FillFunctionColumn();
    void LoadPolarity();
    void OnAfterEditOutput(long row, long col);
    void OnAfterEditPolarity(long row, long col);
    void UpdateOutputToolTip();
    void UpdateFunctionToolTip();

    CVSFlexGrid& AllocationGrid() const { return *m_pAllocationGrid; }
    CVSFlexGrid& FunctionGrid() const { return *m_pFunctionGrid; }
    CVSFlexGrid& PolarityGrid() const { return *m_pPolarityGrid; }
    const wizard::OutputAllocation& Allocation() const { return m_allocation; }

protected:
    void BuildControls() override;

private:
    void setUpAllocationGrid();
    void setUpPolarityGrid();
    void showAllocation();
    void fitGrids();

    wizard::OutputAllocation m_allocation;
    QString m_functionTip;
    CVSFlexGrid* m_pPolarityGrid = nullptr;   // owned through the Qt parent
    CVSFlexGrid* m_pAllocationGrid = nullptr; // owned through the Qt parent
    CVSFlexGrid* m_pFunctionGrid = nullptr;   // owned through the Qt parent
    QWidget* m_pFunctionOffset = nullptr;     // lines the names up with the allocation rows
};
