#pragma once

#include "fw/Dialog.h"

class QTreeWidget;

// The variables window: the program variables of the database, grouped. Modeless, owned by
// the main frame, tagged "VAR".
class CVariablesDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CVariablesDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Fills the list from the database, makes the first variable current, groups the list and
    // fits its columns.
    void ReloadVariableList();

    QTreeWidget* m_listVariables = nullptr;

private:
    void LoadVariableList();
};
