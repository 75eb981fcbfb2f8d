/*
 * Asks for the password and, when it is right, queues the write that unlocks the drive's
 * parameters. DoDataExchange ties the notice and the entry field to their members, and OnOK pulls
 * the typed text in before it compares. The dialog closes without waiting for the drive's answer.
 */
#include "comm/PasswordDlg.h"

#include "comm/DriveMessage.h"
#include "fw/DataExchange.h"
#include "fw/FormBuilder.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "res/ResourceIds.h"

#include <QLineEdit>

namespace {

const QString kAccessCode = QStringLiteral("8062");
// Must not be less than the length of the access code, or the code could not be typed in full.
constexpr int kEntryLength = 4;

} // namespace

CPasswordDlg::CPasswordDlg(PasswordDriveLink& drive, QWidget* parent)
    : fw::Dialog(parent)
    , m_drive(drive)
{
    setWindowTitle(QStringLiteral("Password"));
    fw::FormBuilder form(*this);
    form.AddLabel(res::IDC_PASSWORD_NOTICE, {});
    form.BeginGroup(QStringLiteral("Password"));
    QLineEdit* entry = form.AddEdit(res::IDC_PASSWORD_ENTRY);
    entry->setEchoMode(QLineEdit::Password);
    entry->setMaxLength(kEntryLength);
    form.EndGroup();
    form.AddButtonRow({{fw::IDOK, QStringLiteral("OK")}, {fw::IDCANCEL, QStringLiteral("Cancel")}});
}

bool CPasswordDlg::OnInitDialog()
{
    fw::TranslateWindow(this);
    m_strNotice = fw::TranslateText(
        QStringLiteral("Please consult your Quarvel Authorized \nRepresentative concerning Quarvel's Special "
                       "\nPurpose Motor Program."));
    return fw::Dialog::OnInitDialog();
}

void CPasswordDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(res::IDC_PASSWORD_NOTICE, m_strNotice);
    dx.Text(res::IDC_PASSWORD_ENTRY, m_strEntry);
}

void CPasswordDlg::OnOK()
{
    // Brings the typed text into m_strEntry; without it the test below would use the old contents.
    UpdateData(true);
    if (m_strEntry != kAccessCode) {
        fw::interaction().messageBox(fw::TranslateText(QStringLiteral("Incorrect password")), {},
                                     fw::MB_OK | fw::MB_ICONERROR, this);
        // The dialog stays open for another try.
        return;
    }
    // Off-line nothing is sent, yet the dialog still closes with IDOK. That result means the
    // password was right, not that the drive is unlocked.
    if (m_drive.IsOnLine())
        m_drive.SendDriveRequest(kUnlockRequestTag, kUnlockRegister, kUnlockValue, comm::DRIVE_WRITE);
    EndDialog(fw::IDOK);
}
