#pragma once

#include "comm/CommandDefinition.h"
#include "fw/Dialog.h"

#include <QList>

class CProgramLine;
class QLineEdit;

// The values of a command's arguments: one field per argument, filled from the line and written back to
// it on OK. Cancel leaves the line as it was.
class CCommandArgumentsDlg : public fw::Dialog
{
    Q_OBJECT
public:
    CCommandArgumentsDlg(const comm::CommandDefinition& command, int workMode, CProgramLine* line,
                         QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    QLineEdit* ValueField(int argument) const { return m_fields.value(argument); }

private:
    comm::CommandDefinition m_command;
    int m_nWorkMode = 0;
    CProgramLine* m_pLine = nullptr;
    QList<QLineEdit*> m_fields; // children of the dialog
};
