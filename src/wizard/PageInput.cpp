/*
 * Lets the user tie each automatic function to an input pin, or to always on or off. The
 * InputAllocation member holds the state and the two grids only show it: an edited cell is copied
 * into the allocation, which may adjust other cells, and both grids are then redrawn from it.
 * UpdateParameterMap writes from the allocation without looking at the grids. Row numbers are the
 * same in both grids and in the allocation, so the grids must keep equal rows.
 */
#include "wizard/PageInput.h"

#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/GridCells.h"
#include "wizard/WizSheet.h"

#include <QHBoxLayout>

using namespace res;
using wizard::InputAllocation;

namespace {

// kLastRow is an index and row 0 is the header, hence the 1 added.
constexpr long kGridRows = InputAllocation::kLastRow + 1;
constexpr long kHeaderLines = 2;
constexpr long kPinColWidth = 600; // twips
// These rows are hidden in both grids but stay in the allocation, so they are still loaded and
// filled.
const int kHiddenRows[] = {8, 9, 10, 11, 12, 14};
// showRowsFor shows either these rows or the following list, depending on the control mode.
const int kPulseTrainRows[] = {1, 2};
const int kOtherModeRows[] = {15, 16, 17};

QString pinHeader(int col)
{
    if (col == InputAllocation::kAlwaysOnColumn)
        return QStringLiteral("Always\nOn");
    if (col == InputAllocation::kAlwaysOffColumn)
        return QStringLiteral("Always\nOff");
    return QString::number(col);
}

} // namespace

CPageInput::CPageInput(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_INPUT,
               {QStringLiteral("Inputs"),
                QStringLiteral("Allocation of automatic system functions to digital inputs.\nAll digital "
                               "inputs are always accessible by commands.")})
{
    fw::FormBuilder form(*this);
    auto* grids = new QWidget;
    auto* row = new QHBoxLayout(grids);
    row->setContentsMargins(0, 0, 0, 0);
    // No gap and no margins, so the two grids read as one table.
    row->setSpacing(0);
    m_pSignalGrid = new CVSFlexGrid(grids);
    m_pSignalGrid->setControlId(IDC_INPUT_SIGNAL_GRID);
    m_pPinGrid = new CVSFlexGrid(grids);
    m_pPinGrid->setControlId(IDC_INPUT_PIN_GRID);
    row->addWidget(m_pSignalGrid, 0, Qt::AlignTop);
    row->addWidget(m_pPinGrid, 0, Qt::AlignTop);
    row->addStretch();
    RegisterControl(IDC_INPUT_SIGNAL_GRID, m_pSignalGrid);
    RegisterControl(IDC_INPUT_PIN_GRID, m_pPinGrid);
    form.AddControl(0, grids);
    form.BeginGroup(QStringLiteral("Affected Parameters "));
    form.AddLabel(0,
                  QStringLiteral("Input Signal Selection :  Pn50A , Pn50B , Pn50C , Pn50D , Pn2D1 , Pn2C7"));
    form.EndGroup();

    connect(m_pPinGrid, &CVSFlexGrid::AfterEdit, this, &CPageInput::OnAfterEditPin);
    connect(m_pPinGrid, &CVSFlexGrid::MouseMove, this, [this] { UpdatePinToolTip(); });
    connect(m_pSignalGrid, &CVSFlexGrid::AfterEdit, this, &CPageInput::OnAfterEditPolarity);
    connect(m_pSignalGrid, &CVSFlexGrid::MouseMove, this, [this] { UpdateSignalToolTip(); });
    // Qt reports moves without a pressed button only when tracking is on; the tool tips depend on
    // that.
    for (CVSFlexGrid* grid : {m_pSignalGrid, m_pPinGrid})
        grid->viewport()->setMouseTracking(true);
    keepControlsAtTop();
}

void CPageInput::BuildControls()
{
    FillSignalGrid();
    setUpPinGrid();
}

bool CPageInput::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    EnsureBuilt();
    LoadFromParameterMap();
    TranslatePage();
    return true;
}

void CPageInput::FillSignalGrid()
{
    CVSFlexGrid& grid = *m_pSignalGrid;
    grid.SetRows(kGridRows);
    grid.SetCols(2);
    grid.SetHeaderRowCount(1);
    grid.SetHeaderColCount(1);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    grid.SetProperty30(0);
    grid.SetEditMode(2);
    grid.SetCellText(0, 0, Tr(QStringLiteral("Signal")));
    grid.SetCellText(0, kPolarityCol, Tr(QStringLiteral("Reverse\nPolarity")));
    grid.SetColDataType(kPolarityCol, 11);
    for (int row = InputAllocation::kFirstRow; row <= InputAllocation::kLastRow; ++row)
        grid.SetCellText(row, 0, Tr(QString::fromUtf8(InputAllocation::SignalOf(row).name)));
    for (const int row : kHiddenRows)
        grid.SetRowHidden(row, true);
    // Both grids give the header the same two lines, otherwise names and check boxes would not
    // line up.
    grid.SetRowHeight(0, wizard::RowHeightForLines(grid, kHeaderLines));
    grid.AutoFitColumns(0, 1);
    // Comes last because the size depends on the hidden rows, the header height and the column
    // widths set above.
    wizard::FixGridToContents(grid);
}

void CPageInput::setUpPinGrid()
{
    CVSFlexGrid& grid = *m_pPinGrid;
    grid.SetRows(kGridRows);
    grid.SetCols(InputAllocation::kColumnCount);
    grid.SetHeaderRowCount(1);
    // No header column here: the signal grid to the left names the rows.
    grid.SetHeaderColCount(0);
    for (int col = 0; col < InputAllocation::kColumnCount; ++col) {
        grid.SetColDataType(col, 11);
        grid.SetCellText(0, col, Tr(pinHeader(col)));
        grid.SetColWidth(col, kPinColWidth);
    }
    grid.SetMergeMode(2);
    grid.SetColProperty119(-1, 4);
    grid.SetEditMode(2);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    for (const int row : kHiddenRows)
        grid.SetRowHidden(row, true);
    grid.SetRowHeight(0, wizard::RowHeightForLines(grid, kHeaderLines));
    // Only the always on and always off columns are fitted to their translated headers; the
    // numbered ones keep the fixed width.
    grid.AutoFitColumns(InputAllocation::kAlwaysOnColumn, InputAllocation::kAlwaysOffColumn);
    wizard::FixGridToContents(grid);
}

void CPageInput::LoadFromParameterMap()
{
    // A missing key, like a text that cannot be read, leaves the parameter's default.
    for (const QString& key : InputAllocation::Keys())
        m_allocation.Load(key, Sheet().MapValue(key));
    showAllocation();
}

// Redraws every row, because one edit can change cells other than the one clicked.
void CPageInput::showAllocation()
{
    for (int row = InputAllocation::kFirstRow; row <= InputAllocation::kLastRow; ++row) {
        for (int col = 0; col < InputAllocation::kColumnCount; ++col)
            wizard::SetCellChecked(*m_pPinGrid, row, col, m_allocation.IsChecked(row, col));
        wizard::SetCellChecked(*m_pSignalGrid, row, kPolarityCol, m_allocation.IsReversed(row));
    }
}

void CPageInput::OnAfterEditPin(long row, long col)
{
    // The new tick goes in first: PinEdited is given only the row and column, so it has to find
    // the state in the allocation.
    m_allocation.SetChecked(int(row), int(col), wizard::IsCellChecked(*m_pPinGrid, row, col));
    m_allocation.PinEdited(int(row), int(col));
    showAllocation();
}

void CPageInput::OnAfterEditPolarity(long row, long col)
{
    // Only the polarity column holds a value to store.
    if (col != kPolarityCol)
        return;
    m_allocation.SetReversed(int(row), wizard::IsCellChecked(*m_pSignalGrid, row, col));
    m_allocation.PolarityEdited(int(row));
    showAllocation();
}

// Pulse train shows rows 1 and 2 and hides 15 to 17; any other mode, -1 included, does the
// reverse. The grids are fitted again since their visible height changes.
void CPageInput::showRowsFor(int controlMode)
{
    const bool pulseTrain = controlMode == CWizSheet::kPulseTrainMode;
    for (CVSFlexGrid* grid : {m_pSignalGrid, m_pPinGrid}) {
        for (const int row : kPulseTrainRows)
            grid->SetRowHidden(row, !pulseTrain);
        for (const int row : kOtherModeRows)
            grid->SetRowHidden(row, pulseTrain);
        wizard::FixGridToContents(*grid);
    }
}

bool CPageInput::OnSetActive()
{
    ShowBanner();
    // Done on each activation, as the user may have gone back and chosen another control mode.
    showRowsFor(Sheet().m_nControlMode);
    SetButtonsByPosition();
    return CWizPage::OnSetActive();
}

void CPageInput::UpdateParameterMap()
{
    // A page that was never opened has not loaded its allocation; writing it would put defaults
    // over the values in the map.
    if (!HasWindow())
        return;
    for (const QString& key : InputAllocation::Keys())
        Sheet().ParameterMap().SetAt(key, m_allocation.Text(key));
}

void CPageInput::UpdatePinToolTip()
{
    // The tip covers the header row.
    const long row = m_pPinGrid->GetMouseRow();
    const long col = m_pPinGrid->GetMouseCol();
    // The mouse can be outside the cells, so the column is checked before it is used. An empty
    // text removes the tip.
    const bool header = row == 0 && col >= 0 && col < InputAllocation::kColumnCount;
    m_pPinGrid->viewport()->setToolTip(header ? pinTip(int(col)) : QString());
}

QString CPageInput::pinTip(int col) const
{
    if (col == InputAllocation::kAlwaysOnColumn)
        return Tr(QStringLiteral("Always On"));
    if (col == InputAllocation::kAlwaysOffColumn)
        return Tr(QStringLiteral("Always Off"));
    // Column 3 gives "Input 3 - Pin CN1-43".
    return Tr(QStringLiteral("Input %1 - Pin CN1-%2")).arg(col).arg(40 + col);
}

void CPageInput::UpdateSignalToolTip()
{
    // The tip covers the names below the header; a row without a tip keeps the last one.
    const long row = m_pSignalGrid->GetMouseRow();
    const long col = m_pSignalGrid->GetMouseCol();
    const bool names = col == 0 && row >= InputAllocation::kFirstRow && row <= InputAllocation::kLastRow;
    if (names) {
        const QString tip = QString::fromUtf8(InputAllocation::SignalOf(int(row)).tip);
        if (!tip.isEmpty())
            m_signalTip = Tr(tip);
    }
    // Leaving the names clears the tip shown, but m_signalTip is kept for the next row that has
    // none of its own.
    m_pSignalGrid->viewport()->setToolTip(names ? m_signalTip : QString());
}
