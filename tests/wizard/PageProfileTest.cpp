/*
 * Checks how the user units page, the default profile page and the Advanced Setting dialog turn
 * typed numbers into parameters and which input they refuse. Values larger than 16 bits are held
 * as two parameters, value = high * 65536 + low. A test puts parameters into host.defaults before
 * it opens a sheet, since the pages take their starting values from there, and reads results from
 * host.map. The pages write to the map when UpdateParameterMap is called, while the dialog writes
 * on OK.
 */
#include "WizardFixture.h"

#include "wizard/AdvancedSettingDlg.h"

#include <QPushButton>

using namespace res;

namespace {

// Shown texts are compared as a whole, so line break and spacing here must match the page's
// message exactly.
const QString kQuotientMessage =
    "The User position unit quotient is not in the limit.\n(0.01 <= quotient <= 100 )";
const QString kMeaningfulValues = "Error setting.Enter meaningful values";

} // namespace

class PageProfileTest : public WizardFixture
{
protected:
    std::unique_ptr<CWizSheet> openUserUnits()
    {
        return openPage(CWizSheet::kUserUnitsPage, CWizSheet::kProgrammingMode);
    }
    std::unique_ptr<CWizSheet> openDefaultProfile()
    {
        return openPage(CWizSheet::kDefaultProfilePage, CWizSheet::kProgrammingMode);
    }

    // Opens the Advanced Setting dialog from the default profile page; the script acts in it.
    void runAdvancedSetting(CWizSheet& sheet, const std::function<void(CAdvancedSettingDlg&)>& script)
    {
        // The answer must be in place before the click, because the click opens the dialog modally
        // and returns only when it has closed. The cast is dereferenced unchecked, so the next
        // modal dialog has to be the Advanced Setting one.
        fw::interaction().answerNextModal(
            [&](QDialog& dialog) { script(*qobject_cast<CAdvancedSettingDlg*>(&dialog)); });
        sheet.m_pageDefaultProfile.GetDlgItemAs<QPushButton>(IDC_DEFAULT_PROFILE_ADVANCED)->click();
    }

    // Reads the text from the value column, which is also what shows whether an entry was kept or
    // refused.
    static QString profileCell(CWizSheet& sheet, long row)
    {
        return sheet.m_pageDefaultProfile.Grid().GetCellText(row, CPageDefaultProfile::kValueCol);
    }
};

TEST_F(PageProfileTest, UserUnitsAreSplitIntoTheirParameterPairs)
{
    // Gives the page 1 * 65536 + 0 = 65536 as numerator and 2 * 65536 + 1 = 131073 as denominator,
    // so exchanged halves would be noticed.
    host.defaults["Pn2B1"] = "1";
    host.defaults["Pn2B0"] = "0";
    host.defaults["Pn2B3"] = "2";
    host.defaults["Pn2B2"] = "1";
    std::unique_ptr<CWizSheet> sheet = openUserUnits();
    CPageUserUnits& page = sheet->m_pageUserUnits;
    EXPECT_EQ(editText(page, IDC_USER_UNITS_POSITION_NUMERATOR), "65536");
    EXPECT_EQ(editText(page, IDC_USER_UNITS_POSITION_DENOMINATOR), "131073");

    struct Case
    {
        int edit;
        const char* typed;
        const char* highKey;
        const char* high;
        const char* lowKey;
        const char* low;
    };
    // 1073741823 is 16383 * 65536 + 65535, the largest value accepted. Its denominator 10737419
    // keeps the position quotient just below 100, otherwise Next would refuse the page. The
    // acceleration pair has a quotient of 100000 and still passes, because the limit applies to
    // the position only. The blanks around 100000 are ignored when the text is read.
    const Case cases[] = {
        {IDC_USER_UNITS_POSITION_NUMERATOR, "1073741823", "Pn2B1", "16383", "Pn2B0", "65535"},
        {IDC_USER_UNITS_POSITION_DENOMINATOR, "10737419", "Pn2B3", "163", "Pn2B2", "55051"},
        {IDC_USER_UNITS_SPEED_NUMERATOR, "65536", "Pn2B5", "1", "Pn2B4", "0"},
        {IDC_USER_UNITS_SPEED_DENOMINATOR, "65535", "Pn2B7", "0", "Pn2B6", "65535"},
        {IDC_USER_UNITS_ACCEL_NUMERATOR, " 100000 ", "Pn2B9", "1", "Pn2B8", "34464"},
        {IDC_USER_UNITS_ACCEL_DENOMINATOR, "1", "Pn2BB", "0", "Pn2BA", "1"},
    };
    for (const Case& c : cases)
        typeInto(page, c.edit, c.typed);
    // Next has to succeed first; going on with refused input would make the map checks below
    // meaningless.
    ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
    page.UpdateParameterMap();
    for (const Case& c : cases) {
        EXPECT_EQ(mapValue(host.map, c.highKey), c.high) << c.typed;
        EXPECT_EQ(mapValue(host.map, c.lowKey), c.low) << c.typed;
    }
}

TEST_F(PageProfileTest, NextNeedsWholeNumbersAndAPositionQuotientFromAHundredthToAHundred)
{
    struct Case
    {
        const char* numerator;
        const char* denominator;
        const char* message; // empty: Next goes on
    };
    // Both ends of the quotient range belong to it: 1/100 and 100/1 pass, 1/101 and 101/1 do not.
    // The number check comes before the quotient check, so 1/0 reports the integer range and never
    // reaches a division.
    const Case cases[] = {
        {"1", "100", ""},
        {"100", "1", ""},
        {"1", "101", "quotient"},
        {"101", "1", "quotient"},
        {"12abc", "1", "Please enter an integer between 1 and 1073741823."},
        {"-5", "1", "Please enter an integer between 1 and 1073741823."},
        {"1", "0", "Please enter an integer between 1 and 1073741823."},
        {"1", "1073741824", "Please enter an integer between 1 and 1073741823."},
    };
    for (const Case& c : cases) {
        fw::interaction().reset();
        // A fresh sheet for each case, because a successful Next leaves the page and a refused one
        // stays on it.
        std::unique_ptr<CWizSheet> sheet = openUserUnits();
        CPageUserUnits& page = sheet->m_pageUserUnits;
        typeInto(page, IDC_USER_UNITS_POSITION_NUMERATOR, c.numerator);
        typeInto(page, IDC_USER_UNITS_POSITION_DENOMINATOR, c.denominator);
        const bool wentOn = sheet->PressButton(fw::PSBTN_NEXT);
        const QString expected = QString(c.message) == "quotient" ? kQuotientMessage : QString(c.message);
        EXPECT_EQ(wentOn, expected.isEmpty()) << c.numerator << "/" << c.denominator;
        // Comparing the complete list also shows that a refusal gives one message and not one for
        // the number and another for the quotient.
        EXPECT_EQ(fw::interaction().shownTexts(), expected.isEmpty() ? QStringList() : QStringList{expected})
            << c.numerator << "/" << c.denominator;
        EXPECT_EQ(sheet->GetActiveIndex(),
                  expected.isEmpty() ? CWizSheet::kDefaultProfilePage : CWizSheet::kUserUnitsPage);
    }
}

TEST_F(PageProfileTest, SpeedAndAccelerationAreSplitIntoTheirParameterPairs)
{
    struct Case
    {
        const char* speed;
        const char* speedHigh;
        const char* speedLow;
    };
    // 16842751 is 256 * 65536 + 65535, the largest speed the grid takes. The text 007 is stored as
    // 7, so the map receives the number and not the typed characters.
    for (const Case& c : {Case{"16842751", "256", "65535"}, Case{"65536", "1", "0"}, Case{"007", "0", "7"}}) {
        std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
        CVSFlexGrid& grid = sheet->m_pageDefaultProfile.Grid();
        typeIntoCell(grid, CPageDefaultProfile::kSpeedRow, CPageDefaultProfile::kValueCol, c.speed);
        typeIntoCell(grid, CPageDefaultProfile::kAccelerationRow, CPageDefaultProfile::kValueCol, c.speed);
        typeIntoCell(grid, CPageDefaultProfile::kJerkRow, CPageDefaultProfile::kValueCol, "0");
        // Called without pressing Next, as the split into pairs does not depend on leaving the
        // page.
        sheet->m_pageDefaultProfile.UpdateParameterMap();
        EXPECT_EQ(mapValue(host.map, "Pn2A3"), c.speedHigh) << c.speed;
        EXPECT_EQ(mapValue(host.map, "Pn2A2"), c.speedLow) << c.speed;
        EXPECT_EQ(mapValue(host.map, "Pn2A5"), c.speedHigh) << c.speed;
        EXPECT_EQ(mapValue(host.map, "Pn2A4"), c.speedLow) << c.speed;
        EXPECT_EQ(mapValue(host.map, "Pn2A6"), "0") << c.speed;
    }

    // The page built from the pair shows the 32-bit value again.
    host.defaults["Pn2A3"] = "1";
    host.defaults["Pn2A2"] = "0";
    std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
    EXPECT_EQ(profileCell(*sheet, CPageDefaultProfile::kSpeedRow), "65536");
}

TEST_F(PageProfileTest, ProfileCellsRefuseWhatIsNotAWholeNumberInRange)
{
    struct Case
    {
        long row;
        const char* typed;
        const char* kept; // the cell afterwards
    };
    // The rows keep their starting values 1000, 10000 and 0 when an entry is refused. One sheet
    // serves all cases, so the accepted jerk of 63999 must come after the refused 64000, which
    // expects the cell to be still 0.
    const Case cases[] = {
        {CPageDefaultProfile::kSpeedRow, "0", "1000"},
        {CPageDefaultProfile::kSpeedRow, "16842752", "1000"},
        {CPageDefaultProfile::kSpeedRow, "12x", "1000"},
        {CPageDefaultProfile::kSpeedRow, "-1", "1000"},
        {CPageDefaultProfile::kSpeedRow, "+5", "1000"},
        {CPageDefaultProfile::kSpeedRow, "4294968296", "1000"}, // 1000 in 32 bits
        {CPageDefaultProfile::kAccelerationRow, "", "10000"},
        {CPageDefaultProfile::kJerkRow, "64000", "0"},
        {CPageDefaultProfile::kJerkRow, "63999", "63999"},
    };
    std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
    CVSFlexGrid& grid = sheet->m_pageDefaultProfile.Grid();
    for (const Case& c : cases) {
        // The beep counter keeps running across the cases, so only the difference counts. It also
        // catches a number that was cut to 32 bits and accepted: 4294968296 would then leave 1000
        // in the cell, but without a beep.
        const int beeps = fw::interaction().beepCount();
        typeIntoCell(grid, c.row, CPageDefaultProfile::kValueCol, c.typed);
        EXPECT_EQ(profileCell(*sheet, c.row), c.kept) << c.typed;
        const bool refused = QString(c.typed) != c.kept;
        EXPECT_EQ(fw::interaction().beepCount() - beeps, refused ? 1 : 0) << c.typed;
    }
}

TEST_F(PageProfileTest, NextNeedsAMeaningfulProfile)
{
    struct Case
    {
        const char* speedLow;
        const char* jerk;
        bool goesOn;
    };
    // A zero speed cannot be typed but can come from the map; so can a jerk that is no number.
    for (const Case& c : {Case{"0", "0", false}, Case{"1", "0", true}, Case{"1", "", false}}) {
        fw::interaction().reset();
        // Only the low half is set, so the speed is the plain number in it as long as the high
        // half is 0.
        host.defaults["Pn2A2"] = c.speedLow;
        host.defaults["Pn2A6"] = c.jerk;
        std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
        EXPECT_EQ(sheet->PressButton(fw::PSBTN_NEXT), c.goesOn) << c.speedLow << " " << c.jerk;
        EXPECT_EQ(fw::interaction().shownTexts(), c.goesOn ? QStringList() : QStringList{kMeaningfulValues});
    }
}

TEST_F(PageProfileTest, AdvancedSettingStoresItsValuesAtOnceOnOk)
{
    std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
    runAdvancedSetting(*sheet, [&](CAdvancedSettingDlg& dialog) {
        EXPECT_TRUE(dialog.GetDlgItem(IDC_ADVANCED_SETTING_ROTATION_BASE)->isEnabled());
        typeIntoCell(dialog.Grid(), 0, CAdvancedSettingDlg::kValueCol, "5");
        // A refused cell does not block OK. The row keeps 10, and that is the value found under
        // Pn2C4 below.
        typeIntoCell(dialog.Grid(), 1, CAdvancedSettingDlg::kValueCol, "251"); // refused
        typeIntoCell(dialog.Grid(), 2, CAdvancedSettingDlg::kValueCol, "250");
        // 70000 does not fit in 16 bits and is stored as 1 * 65536 + 4464.
        typeInto(dialog, IDC_ADVANCED_SETTING_ROTATION_BASE, "70000");
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    // Read without Next or UpdateParameterMap in between, which proves that the dialog itself
    // wrote the values.
    EXPECT_EQ(mapValue(host.map, "Pn2C0"), "5");
    EXPECT_EQ(mapValue(host.map, "Pn2C4"), "10");
    EXPECT_EQ(mapValue(host.map, "Pn500"), "250");
    EXPECT_EQ(mapValue(host.map, "Pn2A1"), "1");
    EXPECT_EQ(mapValue(host.map, "Pn2A0"), "4464");

    // Opened again it shows what OK stored; Cancel stores nothing.
    runAdvancedSetting(*sheet, [&](CAdvancedSettingDlg& dialog) {
        EXPECT_EQ(dialog.Grid().GetCellText(0, CAdvancedSettingDlg::kValueCol), "5");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_ADVANCED_SETTING_ROTATION_BASE), "70000");
        typeIntoCell(dialog.Grid(), 0, CAdvancedSettingDlg::kValueCol, "9");
        dialog.GetDlgItemAs<QPushButton>(fw::IDCANCEL)->click();
    });
    // Still 5 and not 9, so the edit made before Cancel stayed in the dialog.
    EXPECT_EQ(mapValue(host.map, "Pn2C0"), "5");
}

TEST_F(PageProfileTest, AdvancedSettingRefusesARotationBaseBeyond31Bits)
{
    std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
    // Set inside the script, because the dialog is gone once runAdvancedSetting returns. Starting
    // with false makes the test fail if the script never runs.
    bool stillOpen = false;
    runAdvancedSetting(*sheet, [&](CAdvancedSettingDlg& dialog) {
        // 2147483648 is one more than the largest signed 32-bit number. Unlike the user units,
        // this field accepts 0.
        typeInto(dialog, IDC_ADVANCED_SETTING_ROTATION_BASE, "2147483648");
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
        stillOpen = dialog.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Please enter an integer between 0 and 2147483647."});
    EXPECT_EQ(mapValue(host.map, "Pn2A0"), "0");
    EXPECT_EQ(mapValue(host.map, "Pn2A1"), "0");
    EXPECT_EQ(mapValue(host.map, "Pn2C0"), "10");
}

TEST_F(PageProfileTest, BeforeBuild320TheRotationBaseIsNeitherShownNorStored)
{
    // The database must be opened before the sheet, so that the page and its dialog are built for
    // build 300.
    host.openDatabase("Quintaver_300.mdb", 300);
    std::unique_ptr<CWizSheet> sheet = openDefaultProfile();
    runAdvancedSetting(*sheet, [&](CAdvancedSettingDlg& dialog) {
        EXPECT_FALSE(dialog.GetDlgItem(IDC_ADVANCED_SETTING_ROTATION_BASE)->isEnabled());
        typeIntoCell(dialog.Grid(), 0, CAdvancedSettingDlg::kValueCol, "3");
        dialog.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    // The ordinary row is stored, so OK did work; the missing rotation base is due to the older
    // build alone.
    EXPECT_EQ(mapValue(host.map, "Pn2C0"), "3");
    EXPECT_EQ(mapValue(host.map, "Pn2A0"), "<none>");
    EXPECT_EQ(mapValue(host.map, "Pn2A1"), "<none>");
}

TEST_F(PageProfileTest, MessagesAndLabelsAreTranslatedBeforeTheNumbersGoIn)
{
    // The dictionary holds the message with its placeholders. If the numbers went in before the
    // lookup, the finished English sentence would match no entry and stay untranslated. The two
    // escaped bytes are the micro sign in UTF-8, as it stands in the grid label.
    translateWith("Please enter an integer between %1 and %2.\tZahl von %1 bis %2.\n"
                  "Jerk [\xC2\xB5sec]\tRuck\nUser Units\tEinheiten\n");
    std::unique_ptr<CWizSheet> sheet = openUserUnits();
    EXPECT_EQ(sheet->Banner().GetTitle(), "Einheiten");
    typeInto(sheet->m_pageUserUnits, IDC_USER_UNITS_SPEED_NUMERATOR, "0");
    EXPECT_FALSE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Zahl von 1 bis 1073741823."});
    // A valid numerator is needed to reach the profile page, whose grid labels are checked next.
    typeInto(sheet->m_pageUserUnits, IDC_USER_UNITS_SPEED_NUMERATOR, "1");
    ASSERT_TRUE(sheet->PressButton(fw::PSBTN_NEXT));
    EXPECT_EQ(profileCell(*sheet, CPageDefaultProfile::kJerkRow), "0");
    EXPECT_EQ(sheet->m_pageDefaultProfile.Grid().GetCellText(CPageDefaultProfile::kJerkRow, 0), "Ruck");
}
