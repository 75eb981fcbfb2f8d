#include "comm/PlcEntryEditDlg.h"

#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "gwlink/gwlink.h"
#include "res/ResourceIds.h"

#include <QLineEdit>

CPlcEntryEditDlg::CPlcEntryEditDlg(const QString& name, const QString& configuration, QWidget* parent)
    : fw::Dialog(parent)
    , m_strName(name)
    , m_strConfig(configuration)
{
    setWindowTitle(QStringLiteral("Properties"));
    fw::FormBuilder form(*this);
    form.AddLabel(res::IDC_PLC_ENTRY_NAME, name);
    QLineEdit* config = form.AddEdit(res::IDC_PLC_ENTRY_CONFIG, QStringLiteral("Configuration"));
    config->setMaxLength(int(GWL_CONFIG_SIZE) - 1);
    config->setMinimumWidth(480);
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
}

bool CPlcEntryEditDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    fw::TranslateWindow(this);
    return true;
}

void CPlcEntryEditDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(res::IDC_PLC_ENTRY_CONFIG, m_strConfig);
}

void CPlcEntryEditDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_fnApply && !m_fnApply(m_strConfig))
        return;
    EndDialog(fw::IDOK);
}
