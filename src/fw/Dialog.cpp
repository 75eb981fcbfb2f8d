/*
 * Runs a dialog from filling its controls to closing it, and reads and writes controls by id.
 * DoModal and Create both call OnInitDialog, which loads the controls through UpdateData and
 * DoDataExchange. Accepting goes from accept to OnOK, which saves the controls back and calls
 * EndDialog only if no exchange failed; rejecting goes through OnCancel without saving. Controls
 * have to be registered before that first load for it to reach them.
 */
#include "fw/Dialog.h"

#include "fw/DataExchange.h"
#include "fw/Interaction.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <climits>

namespace fw {

Dialog::Dialog(QWidget* parent)
    : QDialog(parent)
{}

Dialog::~Dialog() = default;

int Dialog::DoModal()
{
    m_bDestroyed = false;
    setResult(0);
    OnInitDialog();
    return interaction().runModal(*this);
}

bool Dialog::Create(QWidget* parent)
{
    // setParent without flags would make the dialog a plain child widget inside the parent;
    // passing them keeps it a window.
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags() | Qt::Dialog);
    m_bDestroyed = false;
    OnInitDialog();
    show();
    return true;
}

void Dialog::DestroyWindow()
{
    // A repeated call does nothing until DoModal or Create clears the flag, so PostNcDestroy and
    // the signal come once per run.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    hide();
    PostNcDestroy();
    emit windowDestroyed();
    // Deferred, because a handler of this dialog may still be running.
    if (m_bAutoDelete)
        deleteLater();
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void Dialog::EndDialog(int code)
{
    // Calls the base directly, since accept and reject lead back here through OnOK and OnCancel.
    QDialog::done(code);
}

void Dialog::RegisterControl(int id, QWidget* control)
{
    m_controls[id] = control;
}

QWidget* Dialog::GetDlgItem(int id) const
{
    const auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second.data() : nullptr;
}

QString Dialog::GetDlgItemText(int id) const
{
    QWidget* control = GetDlgItem(id);
    // For an unknown id control is null, so each cast gives null and the result is an empty
    // string.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->toPlainText();
    return {};
}

void Dialog::SetDlgItemText(int id, const QString& text)
{
    // A spin box gets the parsed number, which is 0 for a text that is not one.
    QWidget* control = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(text.trimmed().toInt());
    else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(control))
        doubleSpin->setValue(text.trimmed().toDouble());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
}

int Dialog::GetDlgItemInt(int id, bool* ok, bool isSigned) const
{
    const QString text = GetDlgItemText(id).trimmed();
    bool good = false;
    int value = 0;
    if (isSigned) {
        value = text.toInt(&good, 10);
    } else if (!text.startsWith(QLatin1Char('-'))) {
        const uint unsignedValue = text.toUInt(&good, 10);
        // Values above INT_MAX do not fit the return type: 3000000000 parses as uint but counts as
        // failed.
        good = good && unsignedValue <= uint(INT_MAX);
        value = good ? int(unsignedValue) : 0;
    }
    if (ok)
        *ok = good;
    return good ? value : 0;
}

void Dialog::SetDlgItemInt(int id, int value)
{
    SetDlgItemText(id, QString::number(value));
}

bool Dialog::UpdateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

void Dialog::PostNcDestroy() {}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::accept()
{
    OnOK();
}

void Dialog::reject()
{
    // Escape and the window's close button arrive here too, so an override of OnCancel covers
    // them.
    OnCancel();
}

} // namespace fw
