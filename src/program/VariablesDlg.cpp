#include "program/VariablesDlg.h"

#include "fw/FormBuilder.h"
#include "fw/Translation.h"
#include "fw/WindowTag.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "program/ProgramHost.h"
#include "res/ResourceIds.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {
const QString kVariablesQuery = QStringLiteral(
    "Select Variables.Name,Variables.[Index],Variables.Unit,Variables.Description,Variables.[Group],"
    "Variables.ReadOnly,Variables.Min,Variables.Max From Variables ORDER BY "
    "Variables.[Group],Variables.Name;");
} // namespace

CVariablesDlg::CVariablesDlg(QWidget* parent)
    : fw::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Variables"));
    fw::SetWindowTag(this, QStringLiteral("VAR"));
    m_listVariables = new QTreeWidget;
    m_listVariables->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Index")});
    fw::FormBuilder form(*this);
    form.AddControl(res::IDC_VARIABLES_LIST, m_listVariables);
}

bool CVariablesDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    m_listVariables->setHeaderLabels(
        {fw::TranslateText(QStringLiteral("Name")), fw::TranslateText(QStringLiteral("Index"))});
    fw::TranslateWindow(this);
    return true;
}

void CVariablesDlg::ReloadVariableList()
{
    LoadVariableList();
    m_listVariables->expandAll();
    if (QTreeWidgetItem* group = m_listVariables->topLevelItem(0); group && group->childCount() > 0)
        m_listVariables->setCurrentItem(group->child(0));
    for (int column = 0; column < m_listVariables->columnCount(); ++column)
        m_listVariables->resizeColumnToContents(column);
}

void CVariablesDlg::LoadVariableList()
{
    m_listVariables->clear();
    program::ProgramApp* application = program::FindProgramApp();
    platform::Database* db = application ? application->ParameterDatabase() : nullptr;
    if (!db || !db->IsOpen())
        return;
    try {
        const std::unique_ptr<platform::Recordset> rs = db->OpenRecordset(kVariablesQuery);
        QTreeWidgetItem* group = nullptr;
        for (int row = 0; !rs->IsEOF() && row < application->ListCap(); ++row, rs->MoveNext()) {
            const QString groupName = VariantToText(rs->GetFieldValue(QStringLiteral("Group")));
            if (!group || group->text(0) != groupName)
                group = new QTreeWidgetItem(m_listVariables, {groupName});
            new QTreeWidgetItem(group, {VariantToText(rs->GetFieldValue(QStringLiteral("Name"))),
                                        VariantToText(rs->GetFieldValue(QStringLiteral("Index")))});
        }
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
    }
}

std::optional<int> CVariablesDlg::VariableIndex(const QString& name) const
{
    for (int g = 0; g < m_listVariables->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = m_listVariables->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* variable = group->child(i);
            if (variable->text(0).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            bool ok = false;
            const int index = variable->text(1).trimmed().toInt(&ok);
            if (ok)
                return index;
        }
    }
    return std::nullopt;
}

std::optional<QString> CVariablesDlg::VariableName(int index) const
{
    for (int g = 0; g < m_listVariables->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = m_listVariables->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* variable = group->child(i);
            bool ok = false;
            if (variable->text(1).trimmed().toInt(&ok) == index && ok)
                return variable->text(0);
        }
    }
    return std::nullopt;
}
