// The lock write at the end of a parameter download refused by the drive, or lost with the line: what
// the drive, the program and the user end with, and the download after it.
#include "ParameterWindowDriveFixture.h"

#include "comm/ParameterDownload.h"
#include "comm/TransferProgressDlg.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

struct RefusedLock
{
    const char* name;
    bool afterWizard;   // the download unlocks first
    bool cancelled;     // the user cancels it; the cancel writes the lock value
    bool driveUnlocked; // what the drive is left with
};

class LockDrive : public ParameterWindowDrive
{
protected:
    QStringList passwordRowsUnconfirmed() const
    {
        QStringList keys;
        for (int row = 1; row <= table->RowCount(); ++row)
            if (table->Row(row).needPassword && !table->Row(row).confirmed)
                keys << table->Key(row);
        return keys;
    }
    void cancelOnceWritten(qsizetype writesBefore)
    {
        ASSERT_TRUE(waitFor([this, writesBefore] { return writes().size() >= writesBefore + 5; }));
        ASSERT_TRUE(frame->Session().m_pProgressDlg);
        userinput::click(frame->Session().m_pProgressDlg->GetDlgItem(fw::IDCANCEL));
    }
};

class ParameterLockDrive : public LockDrive, public ::testing::WithParamInterface<RefusedLock>
{};

TEST_P(ParameterLockDrive, TheProgramKeepsTheDrivesLockAndSaysWhenTheDriveStaysUnlocked)
{
    const RefusedLock& c = GetParam();
    startOnLine();
    if (c.afterWizard) {
        app->m_fnRunWizard = [] { return int(res::ID_WIZFINISH); };
        app->OnFileNewProject();
        auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        takeDocument(*doc);
    }
    control("alarm refuse 2004 6 9999");
    if (c.cancelled)
        control("delay 30");
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    if (c.cancelled)
        cancelOnceWritten(0);
    ASSERT_TRUE(lockWriteAnswered(1));
    control("delay 0");

    EXPECT_EQ(dumped("lock"), c.driveUnlocked ? "unlocked" : "locked");
    EXPECT_EQ(programUnlocked(), c.driveUnlocked);
    const QStringList told =
        c.driveUnlocked ? QStringList{comm::ParameterDownload::kLeftUnlockedText} : QStringList{};
    EXPECT_EQ(fw::interaction().shownTexts(), told);
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";
    EXPECT_TRUE(frame->isEnabled());
    // A cancelled download wrote not every row: the wizard's values still wait.
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, c.cancelled ? 1 : 0);

    // The next download: a drive left unlocked takes the rows that need the password, and the lock.
    fw::interaction().reset();
    const qsizetype before = writes().size();
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(lockWriteAnswered(2));
    const QStringList next = writes().mid(before);
    EXPECT_EQ(next.first() == "20049153", c.cancelled) << "an unlock of its own only for the wizard's values";
    EXPECT_EQ(next.last(), "20049999");
    EXPECT_EQ(passwordRowsUnconfirmed().isEmpty(), c.driveUnlocked);
    EXPECT_EQ(dumped("lock"), "locked");
    EXPECT_FALSE(programUnlocked());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Downloads, ParameterLockDrive,
                         ::testing::Values(RefusedLock{"AfterTheWizard", true, false, true},
                                           RefusedLock{"CancelledAfterTheWizard", true, true, true},
                                           RefusedLock{"WhileLocked", false, false, false}),
                         [](const ::testing::TestParamInfo<RefusedLock>& info) {
                             return std::string(info.param.name);
                         });

// Where the unlock the drive fell silent at, or the lock after it, came from.
enum class Unlock {
    ByPassword,             // Maintenance > Password's unlock write is not answered
    ByPasswordThenDownload, // the password unlocked the drive; a later download's write is not answered
    ByWizardDownload,       // the download after New Project unlocks first; its unlock is not answered
};

struct UnansweredLock
{
    const char* name;
    const char* silentFrom; // the drive answers nothing from this request on
    Unlock unlock;
    bool nextCancelled; // the download after reconnecting is cancelled
};

class UnansweredLockDrive : public LockDrive, public ::testing::WithParamInterface<UnansweredLock>
{
protected:
    // Maintenance > Password with the access code.
    void enterPassword()
    {
        fw::interaction().answerNextModal([](QDialog& dialog) {
            dialog.activateWindow();
            userinput::keyClicks(dialog.findChild<QLineEdit*>(), "8062");
            userinput::mouseClick(dynamic_cast<fw::Dialog&>(dialog).GetDlgItemAs<QPushButton>(fw::IDOK));
        });
        command(res::ID_MAINT_PASSWORD);
    }
};

TEST_P(UnansweredLockDrive, TheProgramTakesTheDriveAsUnlockedUntilTheNextDownloadLocksIt)
{
    const UnansweredLock& c = GetParam();
    startOnLine();
    switch (c.unlock) {
    case Unlock::ByPassword:
        control(c.silentFrom);
        enterPassword();
        break;
    case Unlock::ByPasswordThenDownload:
        enterPassword();
        ASSERT_TRUE(
            waitFor([this] { return programUnlocked() && frame->Session().State().m_nRequestTag == 0; }));
        ASSERT_TRUE(morePolls());
        control(c.silentFrom);
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        break;
    case Unlock::ByWizardDownload: {
        app->m_fnRunWizard = [] { return int(res::ID_WIZFINISH); };
        command(res::ID_FILE_NEW);
        auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        takeDocument(*doc);
        control(c.silentFrom);
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        break;
    }
    }
    ASSERT_TRUE(
        waitFor([this] { return !frame->Session().State().m_bOnLine && frame->isEnabled(); }, 30000ms));
    EXPECT_FALSE(frame->Session().m_pProgressDlg);
    control("drop 0");
    // The write the drive fell silent at was not carried out.
    const bool driveUnlocked = c.unlock == Unlock::ByPasswordThenDownload;
    EXPECT_EQ(dumped("lock"), driveUnlocked ? "unlocked" : "locked");
    EXPECT_TRUE(programUnlocked());
    const QStringList told = fw::interaction().shownTexts();
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    // An unlock not answered was never confirmed: nothing was "locked again".
    const QString unconfirmed =
        driveUnlocked ? DriveSession::kLockUnconfirmedText : DriveSession::kUnlockUnansweredText;
    EXPECT_TRUE(told.front().contains(unconfirmed)) << told.front().toStdString();

    // On-line again, the next download writes the rows that need the password and locks the drive, also
    // when it is cancelled.
    fw::interaction().reset();
    ASSERT_TRUE(goOnLine());
    ASSERT_TRUE(lineIdle());
    const qsizetype before = writes().size();
    const qsizetype locks = writes().count("20049999");
    if (c.nextCancelled)
        control("delay 30");
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    if (c.nextCancelled)
        cancelOnceWritten(before);
    ASSERT_TRUE(lockWriteAnswered(locks + 1));
    control("delay 0");
    EXPECT_EQ(writes().mid(before).last(), "20049999");
    if (!c.nextCancelled) {
        // A drive that was locked refused them, unless the wizard's download unlocks it first: else they
        // stay marked.
        EXPECT_EQ(passwordRowsUnconfirmed().isEmpty(), driveUnlocked || c.unlock == Unlock::ByWizardDownload)
            << passwordRowsUnconfirmed().join(' ').toStdString();
    }
    EXPECT_EQ(dumped("lock"), "locked");
    EXPECT_FALSE(programUnlocked());
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    LostLine, UnansweredLockDrive,
    ::testing::Values(
        UnansweredLock{"AtTheLockWrite", "drop from W 2004 9999", Unlock::ByPasswordThenDownload, false},
        UnansweredLock{"AtTheLockWriteThenCancelled", "drop from W 2004 9999", Unlock::ByPasswordThenDownload,
                       true},
        UnansweredLock{"AtARowThenCancelled", "drop from W 0103", Unlock::ByPasswordThenDownload, true},
        UnansweredLock{"AtThePasswordsUnlock", "drop from W 2004 9153", Unlock::ByPassword, false},
        UnansweredLock{"AtTheWizardDownloadsUnlock", "drop from W 2004 9153", Unlock::ByWizardDownload,
                       false}),
    [](const ::testing::TestParamInfo<UnansweredLock>& info) { return std::string(info.param.name); });

} // namespace
