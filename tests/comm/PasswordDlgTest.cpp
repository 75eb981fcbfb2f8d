/*
 * Runs the password dialog against a recording drive link and checks its result, its messages and
 * the writes it sends. The entries are typed from a callback while the dialog is modal, since
 * DoModal() returns only once it has closed. A wrong entry shows an error and leaves the dialog
 * open; the right one closes it and, when on line, sends one unlock write.
 */
#include "comm/PasswordDlg.h"

#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// One recorded call of SendDriveRequest(), with its arguments kept in call order.
struct DriveWrite
{
    int tag;
    QString address, data;
    int mode;
};

struct FakePasswordDrive : PasswordDriveLink
{
    bool onLine = true;
    std::vector<DriveWrite> requests;

    bool IsOnLine() const override { return onLine; }
    void SendDriveRequest(int tag, const QString& address, const QString& data, int mode) override
    {
        requests.push_back({tag, address, data, mode});
    }
};

class PasswordDialog : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }

    // Runs the dialog; each entry is typed and OK pressed in turn; a dialog still open then is cancelled.
    int run(const QStringList& entries)
    {
        CPasswordDlg dialog(drive);
        // Has to be registered before DoModal(), which would otherwise open with nobody to type
        // into it.
        fw::interaction().answerNextModal([&](QDialog&) {
            for (const QString& entry : entries) {
                // An accepted entry closes the dialog, and the entries after it must not be typed
                // into a closed window.
                if (!dialog.isVisible())
                    break;
                dialog.GetDlgItemAs<QLineEdit>(res::IDC_PASSWORD_ENTRY)->setText(entry);
                dialog.OnOK();
            }
        });
        return dialog.DoModal();
    }

    FakePasswordDrive drive;
};

TEST_F(PasswordDialog, WrongEntriesKeepItOpenAndSendNothing)
{
    EXPECT_EQ(run({QString(), QStringLiteral("806"), QStringLiteral("1234")}), fw::IDCANCEL);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList({"Incorrect password", "Incorrect password", "Incorrect password"}));
    // The mask leaves just the icon bits, so the button bits of the style do not matter.
    EXPECT_EQ(fw::interaction().shownMessages().front().style & fw::MB_ICONMASK, unsigned(fw::MB_ICONERROR));
    EXPECT_TRUE(drive.requests.empty());
}

TEST_F(PasswordDialog, RightCodeAfterAWrongOneUnlocksWithOneWrite)
{
    EXPECT_EQ(run({QStringLiteral("8061"), QStringLiteral("8062")}), fw::IDOK);
    // Stops the test here if the count is wrong, as the lines below index the first request.
    ASSERT_EQ(drive.requests.size(), 1u);
    EXPECT_EQ(drive.requests[0].tag, 9);
    EXPECT_EQ(drive.requests[0].address, QStringLiteral("2004"));
    EXPECT_EQ(drive.requests[0].data, QStringLiteral("9153"));
    EXPECT_EQ(drive.requests[0].mode, 1);
}

TEST_F(PasswordDialog, RightCodeOffLineClosesWithoutTraffic)
{
    // The code is still checked off line; only the write is left out.
    drive.onLine = false;
    EXPECT_EQ(run({QStringLiteral("8062")}), fw::IDOK);
    EXPECT_TRUE(drive.requests.empty());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(PasswordDialog, EntryTakesFourCharactersAndMasksThem)
{
    CPasswordDlg dialog(drive);
    // Called directly, because without DoModal() nothing else sets up the length limit and the
    // masking.
    dialog.OnInitDialog();
    auto* entry = dialog.GetDlgItemAs<QLineEdit>(res::IDC_PASSWORD_ENTRY);
    entry->insert(QStringLiteral("806212"));
    // Masking changes only what is displayed; text() still returns the characters, here the first
    // four of six.
    EXPECT_EQ(entry->text(), QStringLiteral("8062"));
    EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.GetDlgItemText(res::IDC_PASSWORD_NOTICE).startsWith(QStringLiteral("Please consult")));
}

} // namespace
