/*
 * Lays out a dialog's controls from top to bottom in the order of the calls and registers them
 * with the dialog by id. m_outer is the vertical layout being filled, either the dialog's own or
 * the current column's; container() and rows() direct each new control into the open group or,
 * without one, into the current run of plain rows. Groups, columns and button rows end that run,
 * so later rows appear below them.
 */
#include "fw/FormBuilder.h"

#include "fw/Dialog.h"
#include "fw/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fw {

FormBuilder::FormBuilder(Dialog& dialog)
    : m_dialog(dialog)
{
    // An existing vertical layout is reused, so the form continues below what the dialog already
    // holds.
    m_outer = qobject_cast<QVBoxLayout*>(dialog.layout());
    if (!m_outer) {
        if (QLayout* existing = dialog.layout()) {
            // Another kind of layout: the form goes into a widget of its own inside it.
            auto* holder = new QWidget(&dialog);
            existing->addWidget(holder);
            m_outer = new QVBoxLayout(holder);
            m_outer->setContentsMargins(0, 0, 0, 0);
        } else {
            m_outer = new QVBoxLayout(&dialog);
        }
    }
    m_dialogLayout = m_outer;
}

QLabel* FormBuilder::AddLabel(int id, const QString& text)
{
    auto* label = new QLabel(text, container());
    addRow({}, label);
    registerControl(id, label);
    return label;
}

QLineEdit* FormBuilder::AddEdit(int id, const QString& label)
{
    auto* edit = new QLineEdit(container());
    addRow(label, edit);
    registerControl(id, edit);
    return edit;
}

QComboBox* FormBuilder::AddComboBox(int id, const QString& label, bool editable)
{
    auto* combo = new QComboBox(container());
    combo->setEditable(editable);
    addRow(label, combo);
    registerControl(id, combo);
    return combo;
}

QListWidget* FormBuilder::AddListBox(int id, const QString& label)
{
    auto* list = new QListWidget(container());
    addRow(label, list);
    registerControl(id, list);
    return list;
}

QCheckBox* FormBuilder::AddCheckBox(int id, const QString& text)
{
    auto* check = new QCheckBox(text, container());
    addRow({}, check);
    registerControl(id, check);
    return check;
}

QRadioButton* FormBuilder::AddRadioButton(int id, const QString& text)
{
    // Qt makes radio buttons with the same parent exclude each other, so sets that are to be
    // independent need groups of their own.
    auto* radio = new QRadioButton(text, container());
    addRow({}, radio);
    registerControl(id, radio);
    return radio;
}

QSpinBox* FormBuilder::AddSpinBox(int id, const QString& label, int minimum, int maximum)
{
    auto* spin = new QSpinBox(container());
    spin->setRange(minimum, maximum);
    addRow(label, spin);
    registerControl(id, spin);
    return spin;
}

QPushButton* FormBuilder::AddPushButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, container());
    // Keeps Enter for the default button; in a dialog, push buttons are otherwise auto-default.
    button->setAutoDefault(false);
    addRow({}, button);
    registerControl(id, button);
    return button;
}

QWidget* FormBuilder::AddControl(int id, QWidget* control, const QString& label)
{
    if (!control)
        return nullptr;
    // The container becomes the parent and so deletes the control.
    control->setParent(container());
    addRow(label, control);
    registerControl(id, control);
    return control;
}

QGroupBox* FormBuilder::BeginGroup(const QString& title, int id)
{
    // Groups do not nest: a new one ends the one before.
    EndGroup();
    m_group = new QGroupBox(title, &m_dialog);
    m_groupRows = new QFormLayout(m_group);
    m_outer->addWidget(m_group);
    m_dialogRows = nullptr; // rows after the group go below it
    registerControl(id, m_group);
    return m_group;
}

void FormBuilder::EndGroup()
{
    m_group = nullptr;
    m_groupRows = nullptr;
}

void FormBuilder::BeginColumns()
{
    EndColumns();
    m_columns = new QHBoxLayout;
    m_dialogLayout->addLayout(m_columns);
    // Opens the first column, so callers use NextColumn only from the second one on.
    NextColumn();
}

void FormBuilder::NextColumn()
{
    if (!m_columns)
        return;
    endColumn();
    m_outer = new QVBoxLayout;
    // The equal stretch factor shares the width evenly between the columns.
    m_columns->addLayout(m_outer, 1);
}

void FormBuilder::EndColumns()
{
    if (!m_columns)
        return;
    // Must run while m_outer is still the column, or the column would not get its closing stretch.
    endColumn();
    m_columns = nullptr;
    m_outer = m_dialogLayout;
}

void FormBuilder::endColumn()
{
    EndGroup();
    m_dialogRows = nullptr;
    // The stretch keeps the rows of a shorter column at the top. Before the first column m_outer
    // is still the dialog's layout, which gets none.
    if (m_outer != m_dialogLayout)
        m_outer->addStretch();
}

std::vector<QPushButton*> FormBuilder::AddButtonRow(std::initializer_list<Button> buttons)
{
    // Puts m_outer back to the dialog's layout, so the buttons lie below all columns. EndGroup is
    // still needed, as EndColumns returns early when no columns are open.
    EndColumns();
    EndGroup();
    auto* row = new QHBoxLayout;
    row->addStretch();
    std::vector<QPushButton*> made;
    for (const Button& wanted : buttons) {
        auto* button = new QPushButton(wanted.text, &m_dialog);
        Dialog* dialog = &m_dialog; // the builder itself is gone when the buttons are clicked
        button->setAutoDefault(false);
        if (wanted.id == IDOK) {
            button->setDefault(true);
            QObject::connect(button, &QPushButton::clicked, &m_dialog, [dialog] { dialog->accept(); });
        } else if (wanted.id == IDCANCEL) {
            // Buttons with other ids get no connection here; the caller can connect them through
            // the returned pointers, which are in the order of the list.
            QObject::connect(button, &QPushButton::clicked, &m_dialog, [dialog] { dialog->reject(); });
        }
        row->addWidget(button);
        registerControl(wanted.id, button);
        made.push_back(button);
    }
    m_outer->addLayout(row);
    m_dialogRows = nullptr;
    return made;
}

QWidget* FormBuilder::container() const
{
    return m_group ? static_cast<QWidget*>(m_group) : static_cast<QWidget*>(&m_dialog);
}

QFormLayout* FormBuilder::rows()
{
    if (m_groupRows)
        return m_groupRows;
    if (!m_dialogRows) {
        // Made only when a row needs it, after a group or columns cleared the pointer, which keeps
        // the order on screen equal to the order of the calls.
        m_dialogRows = new QFormLayout;
        m_outer->addLayout(m_dialogRows);
    }
    return m_dialogRows;
}

void FormBuilder::addRow(const QString& label, QWidget* control)
{
    // Without a label the control spans the full width of the form.
    if (label.isEmpty())
        rows()->addRow(control);
    else
        rows()->addRow(label, control);
}

void FormBuilder::registerControl(int id, QWidget* control)
{
    // Controls with an id of 0 or less are laid out but cannot be found through GetDlgItem.
    if (id > 0)
        m_dialog.RegisterControl(id, control);
}

} // namespace fw
