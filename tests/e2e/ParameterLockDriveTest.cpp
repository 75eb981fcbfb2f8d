// The lock write at the end of a parameter download refused by the drive: what the drive, the program
// and the user end with, and the download after it.
#include "ParameterWindowDriveFixture.h"

#include "comm/ParameterDownload.h"
#include "comm/TransferProgressDlg.h"

namespace {

struct RefusedLock
{
    const char* name;
    bool afterWizard;   // the download unlocks first
    bool cancelled;     // the user cancels it; the cancel writes the lock value
    bool driveUnlocked; // what the drive is left with
};

class ParameterLockDrive : public ParameterWindowDrive, public ::testing::WithParamInterface<RefusedLock>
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
};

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
    if (c.cancelled) {
        ASSERT_TRUE(waitFor([this] { return writes().size() >= 5; }));
        ASSERT_TRUE(frame->Session().m_pProgressDlg);
        userinput::click(frame->Session().m_pProgressDlg->GetDlgItem(fw::IDCANCEL));
    }
    ASSERT_TRUE(lockWriteAnswered(1));
    control("delay 0");

    EXPECT_EQ(dumped("lock"), c.driveUnlocked ? "unlocked" : "locked");
    EXPECT_EQ(programUnlocked(), c.driveUnlocked);
    const QStringList told =
        c.driveUnlocked ? QStringList{comm::ParameterDownload::kLeftUnlockedText} : QStringList{};
    EXPECT_EQ(fw::interaction().shownTexts(), told);
    EXPECT_EQ(frame->m_infoMessages.Count(), 1) << "the drive's error";
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->Session().State().m_nWizardParametersPending, 0);

    // The next download: a drive left unlocked takes the rows that need the password, and the lock.
    fw::interaction().reset();
    const qsizetype before = writes().size();
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(lockWriteAnswered(2));
    const QStringList next = writes().mid(before);
    EXPECT_NE(next.first(), "20049153") << "no unlock of its own";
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

} // namespace
