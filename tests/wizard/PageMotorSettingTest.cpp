/*
 * Drives the motor setting page inside a CWizMotorSheet, from typing into its two grids to the
 * files written when the sheet is finished. Each test goes through runNewMotor, which queues a
 * script, opens the sheet modally and returns the dialog result, so checks on the page sit inside
 * the script and checks on written files follow after it. Scripts pass results out through
 * captured variables, and fw::interaction() records the messages shown. That record outlasts a
 * single sheet, so the loops that check messages call reset() at the start of each case.
 */
#include "GoldenMotorFile.h"
#include "WizardFixture.h"
#include "controls/GridModel.h"
#include "wizard/WizMotorSheet.h"

#include <QDir>

#include <functional>

using namespace res;
using namespace wizard;

namespace {

constexpr long kValueCol = CPageMotorSetting::kValueCol;

// Cell state such as loaded, changed by the user or out of range is visible to the tests only as a
// background colour, so this returns the raw number for comparison with literals.
long backColor(CVSFlexGrid& grid, long row, long col)
{
    return long(grid.gridModel().cell(int(row), int(col)).backColor);
}

} // namespace

class PageMotorSettingTest : public WizardFixture
{
protected:
    // A new motor of series QRS; the script runs while the sheet is open.
    int runNewMotor(int motorKind, const std::function<void(CWizMotorSheet&, CPageMotorSetting&)>& script,
                    const QString& startFrom = {})
    {
        CWizMotorSheet sheet(host, "Motor Setting");
        sheet.SetWizardMode();
        sheet.m_nMotorKind = motorKind;
        sheet.m_strSeriesName = "QRS";
        sheet.m_strDestination = folder.filePath("Motors/QRS/QRS-900.zbm");
        // Given a path, the grids start with the values of that file, as the checks for 8192 and
        // 3000 below rely on.
        sheet.m_strMotorFile = startFrom;
        // The script must be queued before DoModal, which does not return until the sheet ends.
        // The captures by reference hold because sheet and script both outlive that call.
        fw::interaction().answerNextModal([&](QDialog&) { script(sheet, sheet.m_pageMotorSetting); });
        return sheet.DoModal();
    }

    // Collects the row numbers that are not hidden, in ascending order, so a test can compare the
    // whole layout with one list. Counting starts at 1 because row 0 is the header and would
    // appear in every result.
    static QList<long> shownRows(CVSFlexGrid& grid)
    {
        QList<long> rows;
        for (long row = 1; row < grid.GetRows(); ++row) {
            if (!grid.GetRowHidden(row))
                rows << row;
        }
        return rows;
    }

    // Unlike shownRows this starts at 0, so a leading column that became visible by mistake would
    // show up in the comparison.
    static QList<long> shownCols(CVSFlexGrid& grid)
    {
        QList<long> cols;
        for (long col = 0; col < grid.GetCols(); ++col) {
            if (!grid.isColumnHidden(int(col)))
                cols << col;
        }
        return cols;
    }
};

TEST_F(PageMotorSettingTest, RowsAndColumnsFollowTheMotorKind)
{
    struct Case
    {
        int kind;
        QList<long> rows;
        QList<long> cols;
        const char* countsName;
        const char* countsUnit;
    };
    // The two kinds differ in both directions: kind 1 hides rows 1 and 2, kind 2 hides row 7, and
    // both hide row 13. Name and unit have separate columns per kind, 2 and 5 for kind 1 against 1
    // and 3 for kind 2, while column 7 is shared.
    const Case cases[] = {
        {1, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}, {2, 5, 7}, "Encoder Resolution", "Counts/Rev"},
        {2,
         {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16},
         {1, 3, 7},
         "Counts per Scale Pitch",
         "Counts/Scale Pitch"},
    };
    for (const Case& c : cases) {
        runNewMotor(c.kind, [&](CWizMotorSheet& sheet, CPageMotorSetting& page) {
            CVSFlexGrid& grid = page.MotorGrid();
            EXPECT_EQ(shownRows(grid), c.rows) << c.kind;
            EXPECT_EQ(shownCols(grid), c.cols) << c.kind;
            const long nameCol = c.kind == 2 ? 1 : 2;
            EXPECT_EQ(grid.GetCellText(kCountsRow, nameCol), c.countsName);
            EXPECT_EQ(grid.GetCellText(kCountsRow, c.kind == 2 ? 3 : 5), c.countsUnit);
            EXPECT_EQ(grid.GetCellText(kOverSpeedRow, kValueCol), "10");
            EXPECT_EQ(grid.GetCellText(kRatedSpeedRow, kValueCol), "1");
            CVSFlexGrid& overload = page.OverloadGrid();
            EXPECT_EQ(overload.GetCellText(1, 1), "Infinite");
            EXPECT_EQ(backColor(overload, 1, 1), 0x8000000F);
            EXPECT_EQ(overload.GetCellText(2, 1), "10");
            EXPECT_EQ(overload.GetCellText(3, 2), "250");
            EXPECT_EQ(sheet.GetDlgItemText(fw::ID_WIZFINISH), "Done");
            EXPECT_FALSE(sheet.GetDlgItem(fw::IDCANCEL)->isHidden());
            EXPECT_TRUE(page.GetDlgItem(IDC_MOTOR_SETTING_TYPE_GROUP)->isHidden());
            // Kinds count from 1 and combo box entries from 0, so kind 2 must have selected index
            // 1.
            EXPECT_EQ(page.GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_TYPE)->currentIndex(), c.kind - 1);
        });
    }
}

TEST_F(PageMotorSettingTest, EntriesMustBePositiveNumbersShorterThanSixteen)
{
    struct Case
    {
        const char* text;
        bool motorData;
        bool overload;
    };
    // The motor grid takes decimals and the overload grid only whole numbers up to 2147483647.
    // This is why 1.5 and 3000000000 pass in the first and fail in the second. The 15 digit number
    // passes the length limit but is still too large for the overload grid, and the 16 digit one
    // fails in both.
    const Case cases[] = {
        {"1.5", true, false},
        {"200", true, true},
        {"0", false, false},
        {"-1", false, false},
        {"abc", false, false},
        {".", false, false},
        {"123456789012345", true, false},
        {"2147483647", true, true},
        {"1234567890123456", false, false},
        {"0.001", true, false},
        {"3000000000", true, false},
    };
    runNewMotor(1, [&](CWizMotorSheet&, CPageMotorSetting& page) {
        for (const Case& c : cases) {
            // Puts back a known value before each entry. A refused entry leaves 7 in the cell, and
            // since no case types 7, comparing the cell with the typed text tells acceptance from
            // refusal.
            page.MotorGrid().SetCellText(kRatedSpeedRow, kValueCol, "7");
            typeIntoCell(page.MotorGrid(), kRatedSpeedRow, kValueCol, c.text);
            EXPECT_EQ(page.MotorGrid().GetCellText(kRatedSpeedRow, kValueCol) == c.text, c.motorData)
                << c.text;
            page.OverloadGrid().SetCellText(2, 2, "7");
            typeIntoCell(page.OverloadGrid(), 2, 2, c.text);
            EXPECT_EQ(page.OverloadGrid().GetCellText(2, 2) == c.text, c.overload) << c.text;
        }
        // Refused entries tell nothing (leaving the changed sheet then asks).
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    });
}

TEST_F(PageMotorSettingTest, TheBaseTimeIsNeverEditedAndUserChangesAreMarked)
{
    folder.writeFile("start.zbm", goldenRotaryMotorFile());
    runNewMotor(
        1,
        [&](CWizMotorSheet&, CPageMotorSetting& page) {
            CVSFlexGrid& grid = page.MotorGrid();
            EXPECT_EQ(grid.GetCellText(kCountsRow, kValueCol), "8192");
            EXPECT_EQ(backColor(grid, kCountsRow, kValueCol), 0x80000005); // loaded, not changed
            // The same cell is read before and after typing, so the new colour can only come from
            // the edit and not from loading the file.
            typeIntoCell(grid, kCountsRow, kValueCol, "4096");
            EXPECT_EQ(backColor(grid, kCountsRow, kValueCol), 0x80000018);

            CVSFlexGrid& overload = page.OverloadGrid();
            overload.SetCurrentRow(1);
            overload.SetCurrentCol(1);
            // Asks the view directly to open an editor on the base time cell. Typing alone would
            // not show whether an editor had opened, so isEditing is checked as well as the text.
            overload.edit(overload.model()->index(1, 1));
            EXPECT_FALSE(overload.isEditing());
            EXPECT_EQ(overload.GetCellText(1, 1), "Infinite");
            typeIntoCell(overload, 3, 1, "4");
            EXPECT_EQ(backColor(overload, 3, 1), 0x80000018);
        },
        folder.filePath("start.zbm"));
}

TEST_F(PageMotorSettingTest, AValueOutOfRangeTurnsRedAndKeepsTheSheetOpen)
{
    struct Case
    {
        const char* name;
        // A pointer to the member function that returns the grid lets one table cover both grids;
        // it is called on the page of the sheet opened for that case.
        CVSFlexGrid& (CPageMotorSetting::*grid)() const;
        long row;
        long col;
        const char* text;
    };
    const Case cases[] = {
        {"rotary speed of 25600 rpm", &CPageMotorSetting::MotorGrid, kMaximumSpeedRow, kValueCol, "25600"},
        {"a stored text that is not a number", &CPageMotorSetting::MotorGrid, kInertiaRow, kValueCol, "x"},
        {"overload Medium time", &CPageMotorSetting::OverloadGrid, 2, 1, "0"},
    };
    for (const Case& c : cases) {
        fw::interaction().reset();
        // Starts as true so that the check after the loop body's sheet fails if the script never
        // ran.
        bool closed = true;
        runNewMotor(1, [&](CWizMotorSheet& sheet, CPageMotorSetting& page) {
            CVSFlexGrid& grid = (page.*c.grid)();
            // Writes the text straight into the cell, past the checks made while typing, which
            // would refuse both x and 0. Only the check made on finishing is left to catch it.
            grid.SetCellText(c.row, c.col, c.text);
            closed = sheet.PressButton(fw::PSBTN_FINISH);
            EXPECT_EQ(backColor(grid, c.row, c.col), 255) << c.name;
        });
        EXPECT_FALSE(closed) << c.name;
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Invalid number"}) << c.name;
        // Neither file may exist after a refusal, so the range check has to come before the first
        // write.
        EXPECT_FALSE(appFileExists("Wizard.zbw")) << c.name;
        EXPECT_FALSE(appFileExists("Motors/QRS/QRS-900.zbm")) << c.name;
    }
}

// In English and with the German dictionary: the cause is told in the user's language.
TEST_F(PageMotorSettingTest, AFailedWriteIsReportedAndKeepsTheSheetOpen)
{
    struct Case
    {
        const char* language;
        const char* before; // the message up to the error number, around the file's path
        const char* after;
    };
    const Case cases[] = {
        {"ENG", "Can't open file ", ", error = "},
        {"DEU", "Die Datei ", " kann nicht geöffnet werden, Fehler = "},
    };
    // Creates a folder under the very name the wizard file needs, with a subfolder inside it.
    // Opening Wizard.zbw for writing then fails on any platform.
    QDir().mkpath(folder.filePath("Wizard.zbw/blocked"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        fw::interaction().reset();
        // The English case has to stay first, because nothing in this loop takes the dictionary
        // off again once it is loaded.
        if (QString(c.language) == "DEU")
            translateWith(folder.readFile("RIDurDEU.dic"));
        bool closed = true;
        runNewMotor(1, [&](CWizMotorSheet& sheet, CPageMotorSetting&) {
            closed = sheet.PressButton(fw::PSBTN_FINISH);
        });
        EXPECT_FALSE(closed);
        // An ASSERT, since first() below must not be called on an empty list.
        ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
        const QString shown = fw::interaction().shownTexts().first();
        // Only the text around the error number is compared; the number comes from the system and
        // may differ between platforms.
        EXPECT_TRUE(shown.startsWith(c.before + folder.filePath("Wizard.zbw") + c.after))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("\n"));
        // The failed wizard file also has to prevent the motor file from being written.
        EXPECT_FALSE(appFileExists("Motors/QRS/QRS-900.zbm"));
    }
}

TEST_F(PageMotorSettingTest, MotorFileKeysStayEnglishUnderATranslation)
{
    // Each dictionary line is the English text, a tab and the translation. The words chosen here
    // are also keys or units in the motor file, so a translated key would break both loading and
    // saving.
    translateWith("Rated Speed\tNenndrehzahl\nrpm\tU/min\nMotor Inertia\tTraegheit\n");
    folder.writeFile("start.zbm", goldenRotaryMotorFile());

    const int result = runNewMotor(
        1,
        [&](CWizMotorSheet& sheet, CPageMotorSetting& page) {
            EXPECT_EQ(page.MotorGrid().GetCellText(kRatedSpeedRow, 2), "Nenndrehzahl");
            EXPECT_EQ(page.MotorGrid().GetCellText(kRatedSpeedRow, 5), "U/min");
            EXPECT_EQ(page.MotorGrid().GetCellText(kRatedSpeedRow, kValueCol),
                      "3000"); // read under its English key
            sheet.PressButton(fw::PSBTN_FINISH);
        },
        folder.filePath("start.zbm"));
    EXPECT_EQ(result, fw::ID_WIZFINISH);
    // The file is loaded and saved without any edit, so the result must equal the starting file
    // byte for byte, even though the page showed German labels.
    EXPECT_EQ(appFile("Motors/QRS/QRS-900.zbm"), goldenRotaryMotorFile());
}

TEST_F(PageMotorSettingTest, TheEncoderChoiceIsToldByItsPlace)
{
    translateWith("Quarvel Serial\tSeriell\nA quad B\tA/B\n");

    runNewMotor(2, [&](CWizMotorSheet& sheet, CPageMotorSetting& page) {
        auto* encoder = page.GetDlgItemAs<QComboBox>(IDC_MOTOR_SETTING_ENCODER);
        EXPECT_EQ(encoder->itemText(1), "Seriell");
        // Picks the entry by index. The label reads Seriell by now, so code that looked for the
        // English text would no longer recognise the choice.
        chooseComboIndex(encoder, 1);
        sheet.PressButton(fw::PSBTN_FINISH);
    });
    const QByteArray written = appFile("Motors/QRS/QRS-900.zbm");
    EXPECT_TRUE(written.contains("Pn190=0x0003\r\n"));
    EXPECT_TRUE(written.contains("PnF03=0x4408\r\n"));
    // Finishing writes the same bytes to the wizard file and to the destination in
    // m_strDestination.
    EXPECT_EQ(written, appFile("Wizard.zbw"));
}
