/*
 * Drives the parameters view through its own methods and through the edit and click helpers of the
 * fixture, from filling the grid to importing values and opening the edit window. Results are read
 * back from shared state: the grid cells, the messages and beeps recorded by fw::interaction(),
 * the flags and reads in drive(), and the main frame. Messages and beeps add up within a test, so
 * the tests compare counts, expect the whole list or reset it first.
 */
#include "ParametersWindowFixture.h"

#include "fw/Dialog.h"
#include "parameters/ParameterTable.h"
#include "platform/Database.h"
#include "res/DatabaseKey.h"

#include <QStatusBar>

namespace {

const QString kRestartMessage =
    "This parameter becomes active only after it has been downloaded and the drive has been reset";

} // namespace

TEST_F(ParametersWindowTest, TheCatalogueFillsOneRowPerParameterWithHexRowsInTheirForm)
{
    openProject();
    EXPECT_EQ(grid->GetRows(), 131); // header and the 130 parameters of build 320
    EXPECT_EQ(grid->GetCols(), 13);
    // The title is looked up exactly as the catalogue spells it, with the space at its end.
    EXPECT_EQ(view->FindColumn("Units(Rotary/Linear) "), 6);
    EXPECT_EQ(view->FindColumn("NeedReastart"), 2);
    for (const int hidden : {2, 9, 10, 11, 12})
        EXPECT_TRUE(grid->isColumnHidden(hidden)) << hidden;
    EXPECT_EQ(cell("Pn000", CParametersView::ColDefault), "0x00D0");
    EXPECT_EQ(cell("Pn000", CParametersView::ColMax), "0xFFFF");
    EXPECT_EQ(cell("Pn000", CParametersView::ColHex), "TRUE");
    EXPECT_EQ(cell("Pn40B", CParametersView::ColMin), "-1000");
    EXPECT_EQ(cell("Pn103", CParametersView::ColMark), "*");
    EXPECT_EQ(mainFrame->statusBar()->currentMessage(), "Loaded 130 of 130 total records");
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{});
}

TEST_F(ParametersWindowTest, MoreParametersThanTheCapLoadTheCapAndSayHowMany)
{
    QString rows;
    // The keys run from Pn100 to Pn1F9. toUpper() is there for the hexadecimal digits, as in 10a,
    // but also turns the prefix into PN, which the last replacement puts right.
    for (int i = 0; i < 250; ++i)
        rows += QString("INSERT INTO Parameters VALUES ('Pn%1', 0, 1, 0, 10, NULL, 'd', 0, 'G', 0, 0);\n")
                    .arg(0x100 + i, 3, 16, QLatin1Char('0'))
                    .toUpper()
                    .replace("PN", "Pn");
    buildDatabase("Big.mdb", rows);
    platform::Database db;
    db.Open(folder->filePath("Big.mdb"), false, true, QString::fromLatin1(res::kDatabaseConnect));
    // Drops what was recorded so far, so that the list below holds just the messages of the second
    // view.
    fw::interaction().reset();

    // Declared after db, so it is destroyed first and its pointer to the database stays valid for
    // its whole life.
    CParametersView big(&db);
    ASSERT_TRUE(big.OnCreate());
    // The header and the 200 rows that were loaded.
    EXPECT_EQ(big.GetGrid()->GetRows(), 201); // no empty rows after the loaded ones
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Loaded 200 of 250 total records"});
    EXPECT_EQ(mainFrame->statusBar()->currentMessage(), "Loaded 200 of 250 total records");
}

TEST_F(ParametersWindowTest, EditsAreCheckedAgainstTheFormatAndTheLimits)
{
    openProject();
    struct Case
    {
        const char* key;
        const char* text;
        bool accepted;
        const char* stored; // the cell afterwards
        bool marked;
    };
    // The limits belong to the range: Pn40B has a Min of -1000, so -1001 is refused. An accepted
    // text is marked only if its number differs from the default, so 0x00d0 stores 0x00D0 without
    // a mark.
    const Case cases[] = {
        {"Pn000", "10", false, "0x00D0", false}, // hexadecimal needs its prefix
        {"Pn000", "0x0010", true, "0x0010", true},
        {"Pn000", "0x10", true, "0x0010", true},    // one to four digits, stored as four
        {"Pn000", "0x00d0", true, "0x00D0", false}, // the same number is no change
        {"Pn000", "0x10000", false, "0x00D0", false},
        {"Pn103", "250", true, "250", true},
        {"Pn103", "10001", false, "100", false}, // above Max
        {"Pn103", "12a", false, "100", false},
        {"Pn103", "", false, "100", false},
        {"Pn40B", "-5", true, "-5", true}, // signed row
        {"Pn40B", "-1001", false, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.text);
        grid->SetCellText(rowOf(c.key), CParametersView::ColValue, cell(c.key, CParametersView::ColDefault));
        // Pn103 carries a mark as soon as the project is open, and earlier cases can leave one, so
        // it is cleared to tie the result to this case.
        grid->SetCellText(rowOf(c.key), CParametersView::ColMark, "");
        const int beeps = fw::interaction().beepCount();
        // enter() has to return true for refused texts too, so whether a text was accepted is
        // judged by the cell, the mark and the beep.
        ASSERT_TRUE(enter(c.key, c.text));
        EXPECT_EQ(value(c.key), c.stored);
        EXPECT_EQ(cell(c.key, CParametersView::ColMark), c.marked ? "*" : "");
        EXPECT_EQ(fw::interaction().beepCount() > beeps, !c.accepted);
    }
}

TEST_F(ParametersWindowTest, AChangeOfARestartParameterSaysSoAndEveryChangeMarksTheProject)
{
    openProject();
    // Confirming the value that is already there counts as no change, so there is neither a
    // message nor a modified project.
    ASSERT_TRUE(enter("Pn201", "2048")); // unchanged default: nothing to say
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
    EXPECT_FALSE(drive().modified);

    ASSERT_TRUE(enter("Pn201", "4096"));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{kRestartMessage});
    EXPECT_TRUE(drive().modified);

    // Back to the default is a change of the project's value too: closing must not lose it.
    drive().modified = false;
    ASSERT_TRUE(enter("Pn201", "2048"));
    EXPECT_TRUE(drive().modified);
    // Cleared again because the flag stays set once a change was made; otherwise the next check
    // could not tell the two edits apart.
    drive().modified = false;
    ASSERT_TRUE(enter("Pn201", "2048")); // the same value again
    EXPECT_FALSE(drive().modified);
}

TEST_F(ParametersWindowTest, PasswordRowsAreEditedOnlyWhileWritingIsUnlocked)
{
    openProject();
    EXPECT_EQ(openEditor("Pn192"), nullptr);
    EXPECT_EQ(value("Pn192"), "2500");

    // The lock is looked at when an editor is opened, so unlocking works at once on the open
    // window.
    drive().unlocked = true;
    ASSERT_TRUE(enter("Pn192", "2000"));
    EXPECT_EQ(value("Pn192"), "2000");
}

TEST_F(ParametersWindowTest, OnlyTheValueColumnIsEdited)
{
    openProject();
    // Pn103 is a row whose value can be edited, so it is the column alone that keeps the editor
    // closed.
    grid->SetCurrentRow(rowOf("Pn103"));
    grid->SetCurrentCol(CParametersView::ColId);
    view->OnDblClick();
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(ParametersWindowTest, GroupsFilterTheRowsAndAreRemembered)
{
    openProject();
    // Reads the grid anew at each call and keeps its order, so the comparisons below also check
    // the order of the rows.
    const auto shownKeys = [this] {
        QStringList keys;
        for (long row = 1; row < grid->GetRows(); ++row)
            if (!grid->GetRowHidden(row))
                keys << grid->GetCellText(row, CParametersView::ColId);
        return keys;
    };
    view->SelectGroup("Motor Data");
    const QStringList motorData = shownKeys();
    EXPECT_TRUE(motorData.contains("Pn192"));
    EXPECT_FALSE(motorData.contains("Pn000"));
    // The cursor moves to the first row that the filter leaves in sight.
    EXPECT_EQ(grid->GetCurrentRow(), rowOf(motorData.front()));
    EXPECT_EQ(mainFrame->m_strParameterGroup, "Motor Data");

    const long current = grid->GetCurrentRow();
    view->SelectGroup("No Such Group");
    EXPECT_TRUE(shownKeys().isEmpty());
    // With no row left to go to, the cursor stays where it was, although that row is now hidden.
    EXPECT_EQ(grid->GetCurrentRow(), current);

    view->SelectGroup("ALL");
    EXPECT_EQ(shownKeys().size(), 130);

    view->ShowAutoTuningParameters();
    EXPECT_EQ(shownKeys(),
              (QStringList{"Pn1A4", "Pn1A5", "Pn1A9", "Pn1AA", "Pn1AB", "Pn1AC", "Pn1BB", "Pn1BD"}));
}

TEST_F(ParametersWindowTest, TheWizardFileAndTheParameterMapFillTheValues)
{
    openProject();
    // One entry of each kind: a valid value, an empty one and a text that is no number.
    folder->writeFile("Wizard.zbw", "[Parameters]\r\nPn201=4096\r\nPn202=\r\nPn203=zz\r\n");
    // Written in lower case on purpose: the entry still has to reach the row Pn000.
    mainFrame->m_parameterMap.SetAt("pn000", "0x00C0");
    mainFrame->m_parameterMap.SetAt("Pn999", "1");  // no such row
    mainFrame->m_parameterMap.SetAt("Pn080", "0x"); // values the drive cannot take
    mainFrame->m_parameterMap.SetAt("Pn103", "12a");

    app->m_bMotorFilePending = 0;
    view->ImportWizardFile();
    EXPECT_EQ(value("Pn201"), "2048"); // no motor file pending

    app->m_bMotorFilePending = 1;
    // Reads the file only while the flag is set and leaves the flag alone. The map import clears
    // it, so the wizard file has to come first; the other way round it would be passed over.
    view->ImportWizardFile();
    EXPECT_EQ(app->m_bMotorFilePending, 1);
    view->ImportParameterMap();
    EXPECT_EQ(app->m_bMotorFilePending, 0);
    EXPECT_EQ(value("Pn201"), "4096");
    // The empty entry leaves the default in place and, unlike zz in Pn203, is not named in the
    // message.
    EXPECT_EQ(value("Pn202"), "4");
    const parameters::ParameterTable& rows = view->table();
    // The table uses the same row numbers as the grid, so rowOf() serves both.
    EXPECT_TRUE(rows.Row(rowOf("Pn201")).edited) << "not on the drive until downloaded";
    EXPECT_FALSE(rows.Row(rowOf("Pn103")).edited);
    EXPECT_EQ(value("Pn203"), "1"); // not a value: named, not taken
    // Each import gives one message for all its refused values; Pn999, which has no row, is not
    // named.
    EXPECT_EQ(fw::interaction().shownTexts(),
              (QStringList{"These parameter values are not valid and were not taken: Pn203",
                           "These parameter values are not valid and were not taken: Pn080, Pn103"}));
    EXPECT_EQ(value("Pn000"), "0x00C0");
    EXPECT_EQ(value("Pn080"), "0x0000");
    EXPECT_EQ(value("Pn103"), "100");

    // A hexadecimal value comes back without its 0x prefix, a decimal one as it stands in the
    // cell, and an unknown key gives an empty text.
    EXPECT_EQ(view->GetParameterValue("Pn000"), "00C0");
    EXPECT_EQ(view->GetParameterValue("Pn201"), "4096");
    EXPECT_EQ(view->GetParameterValue("Pn999"), "");
}

TEST_F(ParametersWindowTest, ARightClickReadsTheRowFromTheDriveOnlyOnLine)
{
    openProject();
    frame->resize(900, 700);
    view->SelectGroup("ALL");

    // Off line, the click gives a beep and neither reads from the drive nor creates the edit
    // window.
    rightClick("Pn50A");
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_TRUE(drive().reads.isEmpty());
    EXPECT_EQ(view->GetEditDialog(), nullptr);

    drive().onLine = true;
    rightClick("Pn50A");
    EXPECT_EQ(grid->GetCurrentRow(), rowOf("Pn50A"));
    CParamEditDlg* editDialog = view->GetEditDialog();
    ASSERT_NE(editDialog, nullptr);
    EXPECT_TRUE(editDialog->isVisible());
    EXPECT_EQ(mainFrame->m_pParamEditDlg, editDialog) << "the main frame knows the open edit window";
    // Placed on the screen at the top of the parameters window, not at its place inside the area.
    EXPECT_EQ(editDialog->pos(),
              QPoint(frame->frameGeometry().width() / 2, frame->mapToGlobal(QPoint(0, 0)).y()));
    rightClick("Pn192"); // needs the password, writing locked
    // The reads are recorded by register address, so Pn50A appears as 050A. The locked row added
    // none, and the window that was open for the row before is hidden.
    EXPECT_EQ(drive().reads, QStringList{"050A"});
    EXPECT_FALSE(editDialog->isVisible());

    drive().unlocked = true;
    rightClick("Pn192");
    EXPECT_EQ(drive().reads, (QStringList{"050A", "0192"}));
    // Still the one beep from the click made off line: the refused password row was passed over
    // silently.
    EXPECT_EQ(fw::interaction().beepCount(), 1);
}

TEST_F(ParametersWindowTest, TheEditWindowGoesWithItsView)
{
    openProject();
    drive().onLine = true;
    frame->resize(900, 700);
    rightClick("Pn50A");
    // A QPointer becomes null when its object is deleted; a plain pointer would dangle and could
    // not be checked after the frame is gone.
    QPointer<CParamEditDlg> editDialog = view->GetEditDialog();
    ASSERT_FALSE(editDialog.isNull());
    frame->DestroyFrame();
    QApplication::processEvents();
    EXPECT_TRUE(editDialog.isNull());
    // The main frame keeps its own pointer to the window, which has to be cleared too or it would
    // point to a deleted object.
    EXPECT_EQ(mainFrame->m_pParamEditDlg, nullptr);
}
