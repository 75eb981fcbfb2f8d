#include "program/CommandArgumentsDlg.h"

#include "comm/ProgramLine.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QLineEdit>

CCommandArgumentsDlg::CCommandArgumentsDlg(const comm::CommandDefinition& command, int workMode,
                                           CProgramLine* line, QWidget* parent)
    : fw::Dialog(parent)
    , m_command(command)
    , m_nWorkMode(workMode)
    , m_pLine(line)
{
    setWindowTitle(command.name);
    fw::FormBuilder form(*this);
    const int count = qBound(0, command.argumentCount, comm::kMaxArguments);
    for (int i = 1; i <= count; ++i) {
        const comm::CommandListRecord& argument = command.arguments[size_t(i)];
        const QString label = argument.description.isEmpty() ? argument.argumentName : argument.description;
        QLineEdit* field = form.AddEdit(1000 + i, label);
        field->setMaxLength(CProgramLine::kValueLength);
        if (argument.logicalType == QLatin1String("List"))
            field->setPlaceholderText(argument.list);
        m_fields << field;
    }
    form.AddButtonRow({{fw::IDOK, fw::TranslateText(QStringLiteral("OK"))},
                       {fw::IDCANCEL, fw::TranslateText(QStringLiteral("Cancel"))}});
}

bool CCommandArgumentsDlg::OnInitDialog()
{
    fw::Dialog::OnInitDialog();
    if (m_pLine) {
        for (int i = 0; i < m_fields.size(); ++i)
            m_fields[i]->setText(m_pLine->m_values[size_t(i)]);
    }
    fw::TranslateWindow(this);
    return true;
}

void CCommandArgumentsDlg::OnOK()
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_command.arguments[size_t(i + 1)].required && m_fields[i]->text().trimmed().isEmpty()) {
            fw::MessageBeep();
            m_fields[i]->setFocus();
            return;
        }
    }
    if (m_pLine) {
        for (int i = 0; i < m_fields.size(); ++i)
            m_pLine->m_values[size_t(i)] = m_fields[i]->text().trimmed();
    }
    fw::Dialog::OnOK();
}
