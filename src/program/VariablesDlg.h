#pragma once

#include "comm/VariableDirectory.h"
#include "fw/Dialog.h"

class QTreeWidget;

// The variables window: the program variables of the database, grouped. Modeless, owned by
// the main frame, tagged "VAR".
class CVariablesDlg : public fw::Dialog, public comm::VariableDirectory
{
    Q_OBJECT
public:
    explicit CVariablesDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Fills the list from the database, makes the first variable current, groups the list and
    // fits its columns.
    void ReloadVariableList();
    // The index of the listed variable of that name (letter case ignored).
    std::optional<int> VariableIndex(const QString& name) const override;
    std::optional<QString> VariableName(int index) const override;

    QTreeWidget* m_listVariables = nullptr;

private:
    void LoadVariableList();
};
