#pragma once

#include <QString>

class QWidget;

namespace fw {

class Dialog;

// One data-exchange run of a dialog (see Dialog::UpdateData). Each call exchanges one member
// with one control by id: towards the member when saving, towards the control otherwise.
// When a value is not valid the run fails: the message is shown, the control gets the focus,
// the member keeps its value and every later call of the run does nothing.
class DataExchange
{
public:
    DataExchange(Dialog& dialog, bool saveAndValidate);

    const bool m_bSaveAndValidate;
    bool failed() const { return m_bFailed; }

    // Edits, labels, editable combo boxes, text edits.
    void Text(int id, QString& value);
    // Decimal integer in an edit (or a spin box); a text that is not one fails with
    // "Please enter an integer.".
    void Int(int id, int& value);
    // Check box or radio button: 0 unchecked, 1 checked, 2 indeterminate.
    void Check(int id, int& value);
    void Check(int id, bool& value);
    // Current index of a combo box or list box, -1 for none.
    void ComboIndex(int id, int& index);

    // Reports a value that is not valid (for a dialog's own checks): message, focus, fail.
    void Fail(int id, const QString& message);

private:
    QWidget* control(int id) const;

    Dialog& m_dialog;
    bool m_bFailed = false;
};

} // namespace fw
