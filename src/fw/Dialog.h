#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <map>

namespace fw {

class DataExchange;

// A dialog written in code. Controls are registered with numeric ids (FormBuilder does it).
//
// Modal use: DoModal() runs OnInitDialog and then the modal run through fw::interaction()
// and returns the end code (IDOK, IDCANCEL or what EndDialog got).
// Modeless use: Create(parent) runs OnInitDialog and shows the dialog; DestroyWindow() ends it,
// calls PostNcDestroy, emits windowDestroyed (owners clear their pointer there) and, with
// SetAutoDelete(true), deletes the dialog once the current event has returned.
//
// The OK button (IDOK) and Enter reach OnOK; the Cancel button (IDCANCEL), Escape and the
// title-bar close reach OnCancel.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
    ~Dialog() override;

    virtual int DoModal();
    bool Create(QWidget* parent = nullptr);
    void DestroyWindow();
    void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }

    // The default exchanges data towards the controls and returns true.
    virtual bool OnInitDialog();
    // The default takes the data from the controls and, when that succeeds, ends with IDOK.
    virtual void OnOK();
    // The default ends with IDCANCEL.
    virtual void OnCancel();
    // Ends the dialog with the code (a modeless dialog is hidden).
    void EndDialog(int code);

    // Controls by numeric id.
    void RegisterControl(int id, QWidget* control);
    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* GetDlgItemAs(int id) const
    {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    // Text of an edit, label, button, combo box, group box or spin box; empty for unknown ids.
    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    // The control's text as a decimal integer (surrounding blanks allowed). ok is false, and the
    // result 0, when the text is not a number or out of range (negative when !isSigned).
    int GetDlgItemInt(int id, bool* ok = nullptr, bool isSigned = true) const;
    void SetDlgItemInt(int id, int value);

    // Exchanges data between controls and members through DoDataExchange: save = true takes
    // the controls' values (and validates them), false puts the members into the controls.
    // Returns false when a control holds a value that is not valid; the message was shown, the
    // control has the focus and the members not yet exchanged keep their values.
    bool UpdateData(bool saveAndValidate = true);

    // Modeless dialogs: called after the window was destroyed, before a self-deletion.
    virtual void PostNcDestroy();

    // QDialog's accept/reject (Enter, Escape, title-bar close, button boxes) reach OnOK/OnCancel.
    void accept() override;
    void reject() override;

    // DestroyWindow has run (the object may still wait for its deletion).
    bool IsDestroyed() const { return m_bDestroyed; }

signals:
    void windowDestroyed();

protected:
    virtual void DoDataExchange(DataExchange& dx);

private:
    std::map<int, QPointer<QWidget>> m_controls;
    bool m_bAutoDelete = false;
    bool m_bDestroyed = false;
};

} // namespace fw
