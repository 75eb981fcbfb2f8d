/*
 * Shows three position windows in a grid and the rotation base in an edit box, filled from the
 * host's parameter map and written back on OK. OnInitDialog loads the values, and
 * OnValidateEditGrid checks grid entries as they are edited. OnOK takes the rotation base through
 * DoDataExchange before it writes anything, so an entry refused there leaves the map unchanged.
 * The rotation base takes part only when the host has the build 320 parameters.
 */
#include "wizard/AdvancedSettingDlg.h"

#include "comm/ParameterValueText.h"
#include "controls/VSFlexGrid.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "parameters/ParameterMap.h"
#include "res/ResourceIds.h"
#include "wizard/NumberEntry.h"
#include "wizard/ValueGrid.h"
#include "wizard/WizardHost.h"

using namespace res;

namespace {

const std::vector<wizard::ValueRow>& windowRows()
{
    static const std::vector<wizard::ValueRow> rows = {
        {"Motion End Window [ User Position Unit ].\nMotion command ending.", 0,
         CAdvancedSettingDlg::kMaxWindow},
        {"Pulse Train Synchronized Window [ User Position Unit ] .\nSetting of Follower_synchronized "
         "variable.",
         0, CAdvancedSettingDlg::kMaxWindow},
        {"Position Completed Width [ User Position Unit ].\nActivation of COIN digital output.", 0,
         CAdvancedSettingDlg::kMaxWindow},
    };
    return rows;
}

// Parallel to windowRows(): the key at index n belongs to grid row n, so both lists must keep the
// same order and length.
const char* const kWindowKeys[] = {"Pn2C0", "Pn2C4", "Pn500"};

} // namespace

CAdvancedSettingDlg::CAdvancedSettingDlg(wizard::WizardHost& host)
    : m_host(host)
{
    setWindowTitle(QStringLiteral("Advanced Setting"));
    fw::FormBuilder form(*this);
    m_pGrid = new CVSFlexGrid;
    m_pGrid->setControlId(IDC_ADVANCED_SETTING_GRID);
    form.AddControl(IDC_ADVANCED_SETTING_GRID, m_pGrid);
    form.AddEdit(IDC_ADVANCED_SETTING_ROTATION_BASE, QStringLiteral("Rotation Base [ User Position Unit ]"));
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
    connect(m_pGrid, &CVSFlexGrid::ValidateEdit, this, &CAdvancedSettingDlg::OnValidateEditGrid);
}

bool CAdvancedSettingDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    wizard::SetUpValueGrid(*m_pGrid, windowRows(), m_host);
    parameters::ParameterMap& map = m_host.GetParameterMap();
    for (long row = 0; row < long(std::size(kWindowKeys)); ++row) {
        QString value;
        map.Lookup(QString::fromLatin1(kWindowKeys[row]), value);
        m_pGrid->SetCellText(row, kValueCol, value);
    }
    if (wizard::HasVersion320Parameters(m_host)) {
        QString high;
        QString low;
        map.Lookup(QStringLiteral("Pn2A1"), high);
        map.Lookup(QStringLiteral("Pn2A0"), low);
        // The parameter map holds the 32-bit number as two words, Pn2A1 the high one and Pn2A0 the
        // low one; they are joined here into one number for the edit.
        m_nRotationBase = wizard::MapNumberOf(comm::CombineInt32Value(high, low));
    } else if (QWidget* edit = GetDlgItem(IDC_ADVANCED_SETTING_ROTATION_BASE)) {
        edit->setEnabled(false);
    }
    // Comes after the loading, because it carries m_nRotationBase from the member into the edit
    // box.
    UpdateData(false);
    wizard::TranslateWindow(m_host, this);
    return true;
}

void CAdvancedSettingDlg::DoDataExchange(fw::DataExchange& dx)
{
    wizard::ExchangeNumber(dx, *this, m_host, IDC_ADVANCED_SETTING_ROTATION_BASE, m_nRotationBase, 0,
                           kMaxRotationBase);
}

void CAdvancedSettingDlg::OnValidateEditGrid(long row, long col, bool* cancel)
{
    // Edits outside the value column or the known rows are ignored, which also keeps the index
    // into windowRows() in range.
    if (col == kValueCol && row >= 0 && row < long(windowRows().size()))
        wizard::ValidateValueEdit(*m_pGrid, windowRows()[size_t(row)], cancel);
}

void CAdvancedSettingDlg::OnOK()
{
    // When the exchange refuses the number, the dialog stays open and nothing has been stored yet.
    const bool version320 = wizard::HasVersion320Parameters(m_host);
    // Without build 320 the edit is disabled and its text is not taken.
    if (version320 && !UpdateData(true))
        return;
    parameters::ParameterMap& map = m_host.GetParameterMap();
    for (long row = 0; row < long(std::size(kWindowKeys)); ++row)
        map.SetAt(QString::fromLatin1(kWindowKeys[row]), m_pGrid->GetCellText(row, kValueCol));
    if (version320) {
        QString high;
        QString low;
        // The reverse of the loading: 70000 is 1 * 65536 + 4464, so the high word is 1 and the low
        // word 4464. Both are stored together or, if the split fails, not at all.
        if (comm::SplitInt32Value(QString::number(m_nRotationBase), high, low)) {
            map.SetAt(QStringLiteral("Pn2A0"), low);
            map.SetAt(QStringLiteral("Pn2A1"), high);
        }
    }
    EndDialog(fw::IDOK);
}
