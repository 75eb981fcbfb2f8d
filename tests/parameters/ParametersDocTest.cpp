/*
 * Checks how the document moves parameter values between the Parameters section of a project file
 * and the grid. Opening lays the valid values over the defaults, passes over keys without a row
 * and names the refused ones in a single message. Saving writes the section anew from the grid and
 * leaves other sections alone.
 */
#include "ParametersWindowFixture.h"

#include "platform/PrivateProfile.h"

TEST_F(ParametersWindowTest, TheSectionGivesTheValuesAndMissingKeysTheirDefaults)
{
    openProject("[Parameters]\r\nPn000=0x0010\r\nPn103=40\r\nPn40B=-5\r\nPn999=7\r\n");
    EXPECT_EQ(value("Pn000"), "0x0010");
    EXPECT_EQ(value("Pn103"), "40");
    EXPECT_EQ(value("Pn40B"), "-5");
    EXPECT_EQ(value("Pn201"), "2048"); // not in the file: its default
    EXPECT_EQ(grid->FindRow("Pn999", 1, CParametersView::ColId), -1);
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
}

TEST_F(ParametersWindowTest, ValuesTheRowsCannotHoldAreNamedAndGiveTheDefault)
{
    // Pn000 is a hexadecimal row, so 16 lacks its prefix; abc is no number, and 70000 is beyond
    // the 65535 that 16 bits can hold.
    openProject("[Parameters]\r\nPn000=16\r\nPn190=0x12\r\nPn103=abc\r\nPn201=70000\r\n");
    EXPECT_EQ(value("Pn000"), "0x00D0");
    EXPECT_EQ(value("Pn190"), "0x0012"); // short hexadecimal is fine, stored as four digits
    EXPECT_EQ(value("Pn103"), "100");
    EXPECT_EQ(value("Pn201"), "2048");
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"These parameter values are not valid and were not taken: Pn000, Pn103, Pn201"});
}

TEST_F(ParametersWindowTest, SavingWritesEveryRowInGridOrderAndReplacesTheSection)
{
    openProject("[Parameters]\r\nPn000=0x0010\r\nPn103=40\r\n");
    // Written after opening, so the grid knows nothing of it: it goes away only if saving replaces
    // the whole section instead of updating single keys.
    WritePrivateProfileString("Parameters", "Stale", "1", projectPath());
    WritePrivateProfileString("Program", "Line1", "kept", projectPath());

    ASSERT_TRUE(doc->OnSaveDocument(projectPath()));
    const QStringList first = GetPrivateProfileSection("Parameters", projectPath());
    // A second save must neither double a key nor change the order.
    ASSERT_TRUE(doc->OnSaveDocument(projectPath()));
    EXPECT_EQ(GetPrivateProfileSection("Parameters", projectPath()), first);

    EXPECT_EQ(first.size(), 130);
    EXPECT_EQ(first.front(), "Pn000=0x0010");
    EXPECT_TRUE(first.contains("Pn103=40"));
    EXPECT_TRUE(first.contains("Pn201=2048")); // also rows at their default
    EXPECT_FALSE(first.join('\n').contains("Stale"));
    EXPECT_EQ(GetPrivateProfileString("Program", "Line1", "", 64, projectPath()), "kept");
}

TEST_F(ParametersWindowTest, ASaveThatCannotWriteSaysSoAndFails)
{
    openProject();
    fw::interaction().reset();
    // The folder does not exist, so the file cannot be created.
    const QString unwritable = folder->filePath("no-such-folder/Project.qpj");
    EXPECT_FALSE(doc->OnSaveDocument(unwritable));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Error - Cannot save Program"});
}
