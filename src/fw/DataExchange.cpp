/*
 * Moves values between a dialog's members and its controls, in the direction fixed when the object
 * is made. The exchange methods look up their control and do nothing when the id has none or an
 * earlier call has failed, so a dialog can list its exchanges without checks in between. Fail ends
 * the run, and Dialog::UpdateData reads the result through failed().
 */
#include "fw/DataExchange.h"

#include "fw/Dialog.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace fw {

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate)
    , m_dialog(dialog)
{}

void DataExchange::Text(int id, QString& value)
{
    if (m_bFailed || !control(id))
        return;
    if (m_bSaveAndValidate)
        value = m_dialog.GetDlgItemText(id);
    else
        m_dialog.SetDlgItemText(id, value);
}

void DataExchange::Int(int id, int& value)
{
    QWidget* widget = control(id);
    if (m_bFailed || !widget)
        return;
    auto* spin = qobject_cast<QSpinBox*>(widget);
    if (!m_bSaveAndValidate) {
        if (spin)
            spin->setValue(value);
        else
            m_dialog.SetDlgItemInt(id, value);
        return;
    }
    // A spin box gives its number directly; its text could hold a prefix or suffix that does not
    // parse.
    if (spin) {
        value = spin->value();
        return;
    }
    bool ok = false;
    const int entered = m_dialog.GetDlgItemInt(id, &ok, true);
    // Spaces around the number are accepted, while an empty text or "4x" fails and leaves value as
    // it was.
    if (!ok) {
        Fail(id, TranslateText("Please enter an integer."));
        return;
    }
    value = entered;
}

void DataExchange::Check(int id, int& value)
{
    auto* button = qobject_cast<QAbstractButton*>(control(id));
    if (m_bFailed || !button)
        return;
    auto* checkBox = qobject_cast<QCheckBox*>(button);
    if (m_bSaveAndValidate) {
        if (checkBox)
            value = checkBox->checkState() == Qt::PartiallyChecked ? 2 : checkBox->isChecked() ? 1 : 0;
        else
            value = button->isChecked() ? 1 : 0;
        return;
    }
    // A radio button has no third state, so 2 takes the other branch and shows as checked.
    if (checkBox && value == 2) {
        checkBox->setTristate(true);
        checkBox->setCheckState(Qt::PartiallyChecked);
    } else {
        button->setChecked(value != 0);
    }
}

void DataExchange::Check(int id, bool& value)
{
    // Starts from the current value, so a missing control or a failed run hands it back unchanged;
    // a partially checked box gives 2 and thus true.
    int state = value ? 1 : 0;
    Check(id, state);
    value = state != 0;
}

void DataExchange::ComboIndex(int id, int& index)
{
    QWidget* widget = control(id);
    if (m_bFailed || !widget)
        return;
    // When loading, an index outside the list, such as 5 with 3 entries, clears the selection.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (m_bSaveAndValidate)
            index = combo->currentIndex();
        else
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (m_bSaveAndValidate)
            index = list->currentRow();
        else
            list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    }
}

void DataExchange::Fail(int id, const QString& message)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    interaction().messageBox(message, {}, MB_OK | MB_ICONEXCLAMATION);
    if (QWidget* widget = control(id)) {
        widget->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->selectAll();
    }
}

QWidget* DataExchange::control(int id) const
{
    return m_dialog.GetDlgItem(id);
}

} // namespace fw
