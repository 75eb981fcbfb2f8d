// A parameter whose minimum is negative (Pn40B, -1000 to 1000) against the simulated drive: it goes to the
// drive as its 16-bit two's complement and every way back shows it signed, as the grid and the edit window
// show it; the project saves what the grid shows. A project value outside its Min and Max is named when the
// project opens, like a value that is no number, and is not taken. After each download the drive holds
// what the whole grid shows.
#include "ParameterWindowDriveFixture.h"

#include "platform/PrivateProfile.h"

#include <QFileDialog>

namespace {

class SignedValueDrive : public ParameterWindowDrive
{
protected:
    QString gridValue(const QString& key) const { return table->Value(table->FindRow(key)); }
    bool confirmed(const QString& key) const { return table->Row(table->FindRow(key)).confirmed; }
    void download()
    {
        command(res::ID_FILE_DOWNLOAD_PARAMETERS);
        ASSERT_TRUE(downloadEnds());
        ASSERT_TRUE(morePolls());
    }
};

TEST_F(SignedValueDrive, ANegativeValueComesBackFromTheDriveAsItWent)
{
    startOnLine({}, "[Parameters]\r\nPn40B=-500\r\n");
    ASSERT_EQ(gridValue("Pn40B"), "-500");
    download();
    EXPECT_EQ(registers().value("040B"), 0xFE0C);
    EXPECT_EQ(rowsNotOnTheDrive(*table), QStringList());

    // The edit window reads it, then writes a step up of the hundreds; the echo is shown signed.
    CParamEditDlg* dialog = openEditWindow("Pn40B");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([dialog] { return dialog->DigitText() == "-0500"; }));
    EXPECT_EQ(gridValue("Pn40B"), "-500");
    clickUp(*dialog, 2);
    ASSERT_TRUE(waitFor([this] { return registers().value("040B") == 0xFE70 && confirmed("Pn40B"); }));
    ASSERT_TRUE(morePolls());
    EXPECT_EQ(gridValue("Pn40B"), "-400");
    EXPECT_EQ(dialog->DigitText(), "-0400");

    // Upload Project: the new project reads it back signed, and saves it so.
    fw::interaction().answerNextMessageBox(fw::IDNO); // the open project's changes are not saved
    command(res::ID_FILE_UPLOAD_PROJECT);
    ASSERT_TRUE(waitFor([this] { return !frame->Session().m_pProgressDlg && frame->isEnabled(); }, 30000ms));
    takeDocument(*qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument()));
    EXPECT_EQ(gridValue("Pn40B"), "-400");
    EXPECT_EQ(rowsNotOnTheDrive(*table), QStringList());
    const QString saved = folder->filePath("Uploaded.VUZ");
    chooseFile(saved);
    command(res::ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn40B", "", 16, saved), "-400");
}

TEST_F(SignedValueDrive, AProjectValueOutsideItsLimitsIsNamedAtOpenAndNotTaken)
{
    const struct
    {
        const char* name;
        const char* section;
        QStringList told;
    } cases[] = {
        {"below Min",
         "Pn40B=-1001\r\nPn103=77\r\n",
         {"These parameter values are not valid and were not taken: Pn40B"}},
        {"above Max, and no number",
         "Pn40B=1001\r\nPn103=seven\r\n",
         {"These parameter values are not valid and were not taken: Pn103, Pn40B"}},
        {"at its limits", "Pn40B=-1000\r\nPn103=77\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        startWith({"--database", folder->filePath("Quintaver_300.mdb")});
        openProject(QByteArray("[Parameters]\r\n") + c.section);
        EXPECT_EQ(fw::interaction().shownTexts(), c.told);
        const int row = table->FindRow("Pn40B");
        EXPECT_EQ(gridValue("Pn40B"), c.told.isEmpty() ? "-1000" : table->Row(row).defaultValue);
        ASSERT_TRUE(goOnLine());
        fw::interaction().reset();
        download();
        EXPECT_EQ(rowsNotOnTheDrive(*table), QStringList());
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty()) << "the drive refused nothing";
        stop();
    }
}

} // namespace
