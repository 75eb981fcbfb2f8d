#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace fw {

class Dialog;

// Lays out a dialog written in code: rows of label and control, group boxes and a button row.
// Every control made with an id is registered in the dialog under that id (ids <= 0 are not
// registered). Radio buttons made in one group box form one exclusive group.
//
//     FormBuilder form(*this);
//     form.BeginGroup("Port");
//     form.AddComboBox(1001, "Port:");
//     form.EndGroup();
//     form.AddCheckBox(1002, "Echo");
//     form.AddButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
class FormBuilder
{
public:
    struct Button
    {
        int id;
        QString text;
    };

    explicit FormBuilder(Dialog& dialog);

    QLabel* AddLabel(int id, const QString& text);
    QLineEdit* AddEdit(int id, const QString& label = {});
    QComboBox* AddComboBox(int id, const QString& label = {}, bool editable = false);
    QListWidget* AddListBox(int id, const QString& label = {});
    QCheckBox* AddCheckBox(int id, const QString& text);
    QRadioButton* AddRadioButton(int id, const QString& text);
    QSpinBox* AddSpinBox(int id, const QString& label, int minimum, int maximum);
    QPushButton* AddPushButton(int id, const QString& text);
    // Any other control (a grid, a chart, a custom label) in a row with an optional label.
    QWidget* AddControl(int id, QWidget* control, const QString& label = {});

    // Rows added until EndGroup go into a group box with this title.
    QGroupBox* BeginGroup(const QString& title, int id = 0);
    void EndGroup();

    // Groups and rows added until EndColumns stand side by side in columns, each at the top of its
    // column; NextColumn starts the next column. A page of many groups so stays short.
    void BeginColumns();
    void NextColumn();
    void EndColumns();

    // A right-aligned row of push buttons below everything else. IDOK is the default button and
    // reaches OnOK, IDCANCEL reaches OnCancel; connect the others' clicked signals yourself.
    std::vector<QPushButton*> AddButtonRow(std::initializer_list<Button> buttons);

private:
    QWidget* container() const;
    QFormLayout* rows();
    void addRow(const QString& label, QWidget* control);
    void registerControl(int id, QWidget* control);

    void endColumn();

    Dialog& m_dialog;
    QVBoxLayout* m_outer = nullptr; // where groups and rows go: the dialog's layout or a column
    QVBoxLayout* m_dialogLayout = nullptr;
    QHBoxLayout* m_columns = nullptr;
    QFormLayout* m_dialogRows = nullptr;
    QGroupBox* m_group = nullptr;
    QFormLayout* m_groupRows = nullptr;
};

} // namespace fw
