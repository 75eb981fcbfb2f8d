/*
 * Shows three motion values in a grid whose cells are the only place the page keeps them. Opening
 * the page fills the cells from the map, joining speed and acceleration from two parameters each;
 * UpdateParameterMap splits them again on the way back. Edits are checked cell by cell, and
 * OnWizardNext checks all the rows once more.
 */
#include "wizard/PageDefaultProfile.h"

#include "comm/ParameterValueText.h"
#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/AdvancedSettingDlg.h"
#include "wizard/ValueGrid.h"
#include "wizard/WizSheet.h"

#include <QPushButton>

using namespace res;

namespace {

// The order must match the Row enum, whose values index both this table and the grid. The limit
// shared by speed and acceleration is 16842751 in decimal.
const std::vector<wizard::ValueRow>& profileRows()
{
    static const std::vector<wizard::ValueRow> rows = {
        {"Speed [User Speed Unit]", 1, CPageDefaultProfile::kMaxSpeed},
        {"Acceleration [User Acceleration Unit]", 1, CPageDefaultProfile::kMaxSpeed},
        {"Jerk [µsec]", 0, CPageDefaultProfile::kMaxJerk},
    };
    return rows;
}

} // namespace

CPageDefaultProfile::CPageDefaultProfile(CWizSheet& sheet)
    : CWizPage(sheet, IDD_WIZ_DEFAULT_PROFILE,
               {QStringLiteral("Default Profile"),
                QStringLiteral("Motion profile defines the default speed, acceleration and jerk of "
                               "motions.\nThese values can be modified while application is running.")})
{
    fw::FormBuilder form(*this);
    m_pGrid = new CVSFlexGrid;
    m_pGrid->setControlId(IDC_DEFAULT_PROFILE_GRID);
    form.AddControl(IDC_DEFAULT_PROFILE_GRID, m_pGrid);
    QPushButton* advanced =
        form.AddPushButton(IDC_DEFAULT_PROFILE_ADVANCED, QStringLiteral("Advanced Setting"));
    advanced->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvancedSetting(); });
    connect(m_pGrid, &CVSFlexGrid::ValidateEdit, this, &CPageDefaultProfile::OnValidateEditGrid);
    keepControlsAtTop();
}

void CPageDefaultProfile::BuildControls()
{
    wizard::SetUpValueGrid(*m_pGrid, profileRows(), Sheet().Host());
}

bool CPageDefaultProfile::OnInitDialog()
{
    fw::PropertyPage::OnInitDialog();
    // The grid needs the rows that BuildControls sets up before its cells can be filled.
    EnsureBuilt();
    // The high half comes first here and in storeSplit, and it is the higher-numbered parameter of
    // each pair; both places must agree or a value would come back with its halves swapped.
    const auto combined = [this](const char* high, const char* low) {
        return comm::CombineInt32Value(Sheet().MapValue(high), Sheet().MapValue(low));
    };
    m_pGrid->SetCellText(kSpeedRow, kValueCol, combined("Pn2A3", "Pn2A2"));
    m_pGrid->SetCellText(kAccelerationRow, kValueCol, combined("Pn2A5", "Pn2A4"));
    m_pGrid->SetCellText(kJerkRow, kValueCol, Sheet().MapValue(QStringLiteral("Pn2A6")));
    TranslatePage();
    return true;
}

bool CPageDefaultProfile::OnSetActive()
{
    ShowBanner();
    return CWizPage::OnSetActive();
}

void CPageDefaultProfile::OnValidateEditGrid(long row, long col, bool* cancel)
{
    // The bounds are tested before the row indexes the table; an edit in another column is left
    // unchecked.
    if (col == kValueCol && row >= 0 && row < long(profileRows().size()))
        wizard::ValidateValueEdit(*m_pGrid, profileRows()[size_t(row)], cancel);
}

int CPageDefaultProfile::OnWizardNext()
{
    // Values taken from the map were never checked by the grid: each must be a number in its range.
    for (long row = kSpeedRow; row <= kJerkRow; ++row) {
        // The first bad cell ends the loop, so one message appears however many rows are wrong.
        if (!wizard::IsValueCellInRange(*m_pGrid, row, profileRows()[size_t(row)])) {
            fw::MessageBox(Tr(QStringLiteral("Error setting.Enter meaningful values")));
            return -1;
        }
    }
    return 0;
}

void CPageDefaultProfile::OnAdvancedSetting()
{
    // The dialog gets the wizard host, not this page, and its result is not used here, so the grid
    // stays as it is.
    CAdvancedSettingDlg dialog(Sheet().Host());
    dialog.DoModal();
}

void CPageDefaultProfile::storeSplit(long row, const char* highKey, const char* lowKey)
{
    QString high;
    QString low;
    // Both halves are split off before either is stored, so a text that cannot be split leaves the
    // old pair whole instead of mixing a new half with an old one.
    if (!comm::SplitInt32Value(m_pGrid->GetCellText(row, kValueCol), high, low))
        return;
    parameters::ParameterMap& map = Sheet().ParameterMap();
    map.SetAt(QString::fromLatin1(highKey), high);
    map.SetAt(QString::fromLatin1(lowKey), low);
}

void CPageDefaultProfile::UpdateParameterMap()
{
    // The cells are filled in OnInitDialog, so without a window there is nothing to store and the
    // map keeps its values.
    if (!HasWindow())
        return;
    storeSplit(kSpeedRow, "Pn2A3", "Pn2A2");
    storeSplit(kAccelerationRow, "Pn2A5", "Pn2A4");
    // Jerk is at most 63999, which fits in 16 bits, so it needs one parameter and no split. Its
    // text is stored as it stands; the range check is the one in OnWizardNext.
    Sheet().ParameterMap().SetAt(QStringLiteral("Pn2A6"), m_pGrid->GetCellText(kJerkRow, kValueCol));
}
