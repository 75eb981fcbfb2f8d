/*
 * Lets the user assign system functions to digital outputs by ticking boxes, and reverse the
 * polarity of each output in a second grid; a third grid only shows the function names. The state
 * lives in m_allocation, which is loaded from the parameter map when the dialog starts. Each edit
 * goes from the box into m_allocation, and after an allocation edit the whole grid is drawn again
 * from it. UpdateParameterMap writes the resulting texts back to the map. The name and allocation
 * grids show the same functions one row apart, so hiding and sizing must always be done for both.
 */
#include "wizard/PageOutputs.h"

#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/GridCells.h"
#include "wizard/WizSheet.h"

#include <QGridLayout>

#include <algorithm>

using namespace res;
using wizard::OutputAllocation;

namespace {

// Row 0 holds the column titles, so the grid needs one row more than the last allocation row
// number.
constexpr long kAllocationRows = OutputAllocation::kLastRow + 1;
constexpr long kColWidth = 900; // twips
// Allocation row numbers; the name grid hides the same functions through nameRowOf. The rows stay
// in the grid and are still filled from m_allocation.
const int kNeverShownRows[] = {2, 3, 5, 6, 8, 9};

// UpdateOutputToolTip uses the allocation column as the index, so there must be an entry for each
// column, in column order.
const char* const kOutputTips[] = {"Output 1 - Pins CN1-25,26", "Output 2  - Pins CN1-27,28",
                                   "Output 3  - Pins CN1-29,30", "Disabled"};

// The function-name grid shows allocation row r in its row r - 1.
long nameRowOf(int allocationRow)
{
    return allocationRow - 1;
}

} // namespace

CPageOutputs::CPageOutputs(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_OUTPUTS,
               {QStringLiteral("Outputs"),
                QStringLiteral("Allocation of automatic system functions to digital outputs.\nOther digital "
                               "outputs are accessible by commands for application.")})
{
    fw::FormBuilder form(*this);
    // The names stand left of the allocation rows, the polarity boxes below the outputs.
    auto* grids = new QWidget;
    auto* layout = new QGridLayout(grids);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // An empty spacer beside the title row of the allocation grid. fitGrids gives it that row's
    // height, so that name row 0 stands level with allocation row 1.
    m_pFunctionOffset = new QWidget(grids);
    m_pFunctionGrid = new CVSFlexGrid(grids);
    m_pFunctionGrid->setControlId(IDC_OUTPUT_FUNCTION_GRID);
    m_pAllocationGrid = new CVSFlexGrid(grids);
    m_pAllocationGrid->setControlId(IDC_OUTPUT_ALLOCATION_GRID);
    m_pPolarityGrid = new CVSFlexGrid(grids);
    m_pPolarityGrid->setControlId(IDC_OUTPUT_POLARITY_GRID);
    layout->addWidget(m_pFunctionOffset, 0, 0);
    layout->addWidget(m_pFunctionGrid, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    // Spans the spacer and the names on its left, while the polarity grid below spans both
    // columns.
    layout->addWidget(m_pAllocationGrid, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(m_pPolarityGrid, 2, 0, 1, 2, Qt::AlignTop | Qt::AlignLeft);
    // The empty third column takes the spare width, which keeps the grids together at the left.
    layout->setColumnStretch(2, 1);
    // The form receives only the container, under id 0, so each grid is registered under its own
    // id separately.
    RegisterControl(IDC_OUTPUT_FUNCTION_GRID, m_pFunctionGrid);
    RegisterControl(IDC_OUTPUT_ALLOCATION_GRID, m_pAllocationGrid);
    RegisterControl(IDC_OUTPUT_POLARITY_GRID, m_pPolarityGrid);
    form.AddControl(0, grids);
    form.BeginGroup(QStringLiteral("Affected Parameters "));
    form.AddLabel(0, QStringLiteral("Output Signal Selection :  Pn50E , Pn50F , Pn510 , Pn2D2 "));
    form.EndGroup();

    connect(m_pAllocationGrid, &CVSFlexGrid::AfterEdit, this, &CPageOutputs::OnAfterEditOutput);
    connect(m_pAllocationGrid, &CVSFlexGrid::MouseMove, this, [this] { UpdateOutputToolTip(); });
    connect(m_pFunctionGrid, &CVSFlexGrid::MouseMove, this, [this] { UpdateFunctionToolTip(); });
    connect(m_pPolarityGrid, &CVSFlexGrid::AfterEdit, this, &CPageOutputs::OnAfterEditPolarity);
    // Without mouse tracking Qt reports moves only while a button is pressed, and the tips would
    // not follow the pointer. The viewport is the widget that receives the mouse.
    for (CVSFlexGrid* grid : {m_pAllocationGrid, m_pFunctionGrid})
        grid->viewport()->setMouseTracking(true);
    keepControlsAtTop();
}

// fitGrids comes last because it measures columns that the other steps fill.
void CPageOutputs::BuildControls()
{
    setUpAllocationGrid();
    FillFunctionColumn();
    setUpPolarityGrid();
    fitGrids();
}

bool CPageOutputs::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    // The grids must have their rows and columns before the two load steps set boxes in them.
    EnsureBuilt();
    LoadFromParameterMap();
    LoadPolarity();
    TranslatePage();
    return true;
}

void CPageOutputs::setUpAllocationGrid()
{
    CVSFlexGrid& grid = *m_pAllocationGrid;
    grid.SetRows(kAllocationRows);
    grid.SetCols(OutputAllocation::kColumnCount);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(0);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    grid.SetEditMode(2);
    for (int col = 0; col < OutputAllocation::kColumnCount; ++col) {
        grid.SetColDataType(col, 11);
        grid.SetColWidth(col, kColWidth);
        grid.SetCellText(0, col,
                         col == OutputAllocation::kDisabledColumn ? Tr(QStringLiteral("Disabled"))
                                                                  : QString::number(col + 1));
    }
    // "Disabled" (or its translation) may need more than the boxes do.
    constexpr int disabled = OutputAllocation::kDisabledColumn;
    grid.AutoFitColumns(disabled);
    // The normal width is the minimum: a measured 600 twips gives 900, a measured 1200 stays 1200.
    grid.SetColWidth(disabled, std::max(kColWidth, grid.GetColWidth(disabled)));
    for (const int row : kNeverShownRows)
        grid.SetRowHidden(row, true);
}

void CPageOutputs::LoadFromParameterMap()
{
    // A missing key, like a text that cannot be read, leaves "0x0000".
    for (const QString& key : OutputAllocation::Keys()) {
        // The polarity text has its own grid and is loaded by LoadPolarity.
        if (key != OutputAllocation::PolarityKey())
            m_allocation.Load(key, Sheet().MapValue(key));
    }
    showAllocation();
}

void CPageOutputs::FillFunctionColumn()
{
    CVSFlexGrid& grid = *m_pFunctionGrid;
    // There is no title row here, so this is one row fewer than in the allocation grid.
    grid.SetRows(OutputAllocation::kLastRow);
    grid.SetCols(1);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(1);
    grid.SetProperty30(0);
    grid.SetProperty88(true);
    for (int row = OutputAllocation::kFirstRow; row <= OutputAllocation::kLastRow; ++row)
        grid.SetCellText(nameRowOf(row), 0, Tr(QString::fromUtf8(OutputAllocation::FunctionOf(row).name)));
    for (const int row : kNeverShownRows)
        grid.SetRowHidden(nameRowOf(row), true);
    grid.AutoFitColumns(0);
}

// Column 0 is the label, so the column number equals the output number. In the allocation grid the
// same output stands one column further left.
void CPageOutputs::setUpPolarityGrid()
{
    CVSFlexGrid& grid = *m_pPolarityGrid;
    grid.SetRows(1);
    grid.SetCols(OutputAllocation::kOutputCount + 1);
    grid.SetHeaderRowCount(0);
    grid.SetHeaderColCount(1);
    grid.SetEditMode(2);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    grid.SetCellText(0, 0, Tr(QStringLiteral("Reverse Polarity")));
    for (int output = 1; output <= OutputAllocation::kOutputCount; ++output) {
        grid.SetColDataType(output, 11);
        grid.SetColWidth(output, kColWidth);
    }
}

void CPageOutputs::LoadPolarity()
{
    m_allocation.Load(OutputAllocation::PolarityKey(), Sheet().MapValue(OutputAllocation::PolarityKey()));
    for (int output = 1; output <= OutputAllocation::kOutputCount; ++output)
        wizard::SetCellChecked(*m_pPolarityGrid, 0, output, m_allocation.IsReversed(output));
}

void CPageOutputs::showAllocation()
{
    for (int row = OutputAllocation::kFirstRow; row <= OutputAllocation::kLastRow; ++row) {
        for (int col = 0; col < OutputAllocation::kColumnCount; ++col)
            wizard::SetCellChecked(*m_pAllocationGrid, row, col, m_allocation.IsChecked(row, col));
    }
}

// The clicked box is stored first, then OutputEdited may adjust the allocation around it.
// Redrawing every box shows whatever that changed.
void CPageOutputs::OnAfterEditOutput(long row, long col)
{
    m_allocation.SetChecked(int(row), int(col), wizard::IsCellChecked(*m_pAllocationGrid, row, col));
    m_allocation.OutputEdited(int(row), int(col));
    showAllocation();
}

void CPageOutputs::OnAfterEditPolarity(long row, long col)
{
    m_allocation.SetReversed(int(col), wizard::IsCellChecked(*m_pPolarityGrid, row, col));
}

void CPageOutputs::fitGrids()
{
    // One width for the names and the polarity label, so that the boxes stand below the outputs.
    m_pPolarityGrid->AutoFitColumns(0);
    // The label column was just fitted afresh, so the frame allowance added below does not pile up
    // when this method runs again.
    const long labelWidth = std::max(m_pFunctionGrid->GetColWidth(0), m_pPolarityGrid->GetColWidth(0));
    m_pFunctionGrid->SetColWidth(0, labelWidth);
    wizard::FixGridToContents(*m_pFunctionGrid);
    const int frames = 2 * m_pFunctionGrid->frameWidth();
    // The name grid adds both edges of its frame to the label width before the allocation grid
    // begins, while the polarity grid is a single piece. Its label column is widened by those
    // edges, 2 pixels for a frame width of 1, to keep the boxes in line.
    m_pPolarityGrid->SetColWidth(0, labelWidth + wizard::TwipsOfWidth(*m_pPolarityGrid, frames));
    for (CVSFlexGrid* grid : {m_pAllocationGrid, m_pPolarityGrid})
        wizard::FixGridToContents(*grid);
    m_pFunctionOffset->setFixedHeight(m_pAllocationGrid->rowHeight(0));
}

bool CPageOutputs::OnSetActive()
{
    ShowBanner();
    // Of these two functions exactly one is visible: in-position in pulse train mode, fast output
    // in the others. The grids are fitted afterwards because the visible rows have changed.
    const bool pulseTrain = Sheet().m_nControlMode == CWizSheet::kPulseTrainMode;
    m_pAllocationGrid->SetRowHidden(OutputAllocation::kInPositionRow, !pulseTrain);
    m_pFunctionGrid->SetRowHidden(nameRowOf(OutputAllocation::kInPositionRow), !pulseTrain);
    m_pAllocationGrid->SetRowHidden(OutputAllocation::kFastOutputRow, pulseTrain);
    m_pFunctionGrid->SetRowHidden(nameRowOf(OutputAllocation::kFastOutputRow), pulseTrain);
    fitGrids();
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

void CPageOutputs::UpdateParameterMap()
{
    // m_allocation is loaded in OnInitDialog. For a page whose window was not created, writing it
    // out would replace the map's values with ones that were never loaded.
    if (!HasWindow())
        return;
    for (const QString& key : OutputAllocation::Keys())
        Sheet().ParameterMap().SetAt(key, m_allocation.Text(key));
}

void CPageOutputs::UpdateOutputToolTip()
{
    // The tip covers the header row.
    const long row = m_pAllocationGrid->GetMouseRow();
    const long col = m_pAllocationGrid->GetMouseCol();
    // Both limits on the column are needed, since it becomes an index into kOutputTips. Anywhere
    // outside the titles the tip is cleared.
    const bool header = row == 0 && col >= 0 && col < OutputAllocation::kColumnCount;
    m_pAllocationGrid->viewport()->setToolTip(header ? Tr(QString::fromLatin1(kOutputTips[col])) : QString());
}

void CPageOutputs::UpdateFunctionToolTip()
{
    // The tip covers the names; a row without a tip keeps the last one.
    const long row = m_pFunctionGrid->GetMouseRow();
    const bool names = m_pFunctionGrid->GetMouseCol() == 0 && row >= 0 && row < OutputAllocation::kLastRow;
    if (names) {
        // Adding 1 reverses nameRowOf: mouse row 0 asks for allocation row 1.
        const QString tip = QString::fromUtf8(OutputAllocation::FunctionOf(int(row) + 1).tip);
        if (!tip.isEmpty())
            m_functionTip = Tr(tip);
    }
    // Leaving the names clears the visible tip but not m_functionTip, so a row without a tip can
    // still show the last one on return.
    m_pFunctionGrid->viewport()->setToolTip(names ? m_functionTip : QString());
}
