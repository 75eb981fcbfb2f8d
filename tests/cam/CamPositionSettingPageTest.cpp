/*
 * Drives the segment table of the Electronic Cam dialog much as a user would and checks that the
 * table, the stored profile, the profile list and the change flag agree. A test opens the dialog
 * on a prepared profile, types into cells or presses buttons, then compares the rows shown with
 * the segments stored. A row stays pending until a shape is accepted for it, which turns it into a
 * segment. Messages, beeps and modal dialogs are recorded by fw::interaction(), so answers must be
 * queued before the action that asks, and reset() separates one step's record from the next.
 */
#include "CamEditorFixture.h"

#include "cam/CamProfileFile.h"
#include "res/ResourceIds.h"
#include "support/EventLoopWait.h"
#include "support/GridInput.h"
#include "support/UserInput.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

// Adds helpers that print the table and the stored segments in the same format, so that a test can
// tell a wrong display from a wrong profile.
class CamPositionSettingPageTest : public CamEditorTest
{
protected:
    // Opens the dialog on profile 1 with the given segments.
    void openOn(std::unique_ptr<CCamProfile> profile)
    {
        // The number is set before addProfile() reads it to file the profile in the document.
        profile->number = 1;
        addProfile(std::move(profile));
        openDialog();
    }

    void openOnEmptyProfile() { openOn(std::make_unique<CCamProfile>()); }

    // A chained profile of n straight segments of master length 10 and slave length 100.
    static std::unique_ptr<CCamProfile> straightSegments(int n)
    {
        // Step 5 gives each segment three points. Each one starts where the one before ends, in
        // master and slave, for example 10..20/100..200 after 0..10/0..100.
        auto profile = std::make_unique<CCamProfile>();
        for (int i = 0; i < n; ++i)
            profile->AppendSegment(
                camtest::generated("Straight Line", 10 * i, 10 * i + 10, 100 * i, 100 * i + 100, 5));
        return profile;
    }

    // "masterStart..masterEnd/slaveStart..slaveEnd" of each table row, "*" marking pending rows.
    QStringList rows()
    {
        // Row 0 is the header, so data rows count from 1. An empty Shape cell is what marks a row
        // as pending.
        QStringList texts;
        for (long row = 1; row <= tableRows(); ++row)
            texts << QStringLiteral("%1..%2/%3..%4%5")
                         .arg(cell(row, MStart), cell(row, MEnd), cell(row, SStart), cell(row, SEnd),
                              cell(row, Shape).isEmpty() ? "*" : "");
        return texts;
    }

    // Reads the profile and not the cells, so pending rows don't appear here.
    QStringList segments()
    {
        QStringList texts;
        for (const auto& s : profile().segments)
            texts << QStringLiteral("%1..%2/%3..%4")
                         .arg(s->masterStart)
                         .arg(s->masterEnd)
                         .arg(s->slaveStart)
                         .arg(s->slaveEnd);
        return texts;
    }

    // The list shows steps, not points: a segment of 11 points adds 10 to it.
    QString listedSize() { return profileList().GetCellText(1, CElectronicCamDlg::ColSize); }
};

// Builds three segments through the table, then edits one of them at a time to see what moves in
// those after it.
TEST_F(CamPositionSettingPageTest, EnteredSegmentsChainTheirMasterAndSlaveStarts)
{
    openOnEmptyProfile();
    enterSegment(1, 100, 1000, 10);
    enterSegment(2, 150, 1500, 10, 2); // sin(-90 to 90)
    enterSegment(3, 300, 900, 50);
    EXPECT_EQ(rows(),
              (QStringList{"0..100/0..1000", "100..150/1000..1500", "150..300/1500..900", "300../900..*"}));
    EXPECT_EQ(segments(), (QStringList{"0..100/0..1000", "100..150/1000..1500", "150..300/1500..900"}));
    // 100 by 10 gives 11 points, 50 by 10 gives 6 and 150 by 50 gives 4, so 21 points in total;
    // the list shows one less per segment, 18.
    EXPECT_EQ(profile().pointTotal, 11 + 6 + 4);
    EXPECT_EQ(listedSize(), "18");
    EXPECT_EQ(cell(2, Shape), "sin(-90 to 90)");
    const QRect shapeCell = segmentGrid().visualRect(segmentGrid().model()->index(2, Shape));
    EXPECT_GE(controls::GridDelegate::cellButtonRect(shapeCell).left() - shapeCell.left(),
              segmentGrid().fontMetrics().horizontalAdvance(cell(2, Shape)))
        << "the shape's name is shown whole beside the cell's button";
    EXPECT_EQ(segmentGrid().GetCurrentRow(), 4); // the new pending row's Master End
    EXPECT_EQ(segmentGrid().GetCurrentCol(), MEnd);
    EXPECT_TRUE(host->modified);

    // A longer first segment moves the others on, each keeping its length.
    host->modified = false;
    // The end moves by 20, so 100..150 becomes 120..170 and 150..300 becomes 170..320, while the
    // slave values stay.
    ASSERT_TRUE(enter(1, MEnd, "120"));
    EXPECT_EQ(rows(),
              (QStringList{"0..120/0..1000", "120..170/1000..1500", "170..320/1500..900", "320../900..*"}));
    EXPECT_EQ(segments(), (QStringList{"0..120/0..1000", "120..170/1000..1500", "170..320/1500..900"}));
    // A new slave end of the second segment is where the third starts.
    ASSERT_TRUE(enter(2, SEnd, "2000"));
    EXPECT_EQ(segments(), (QStringList{"0..120/0..1000", "120..170/1000..2000", "170..320/2000..900"}));
    // The points must be calculated again along with the new start; a stale first point would
    // still be 1500.
    EXPECT_EQ(profile().segments[2]->points[0], 2000);
    // The last segment's edit counts as a change of the project too.
    host->modified = false;
    ASSERT_TRUE(enter(3, Step, "10"));
    // Master length 150 in steps of 10 gives 15 steps and so 16 points.
    EXPECT_EQ(profile().segments[2]->nPoints, 16);
    EXPECT_EQ(listedSize(), "32"); // 12 + 5 + 15 steps
    EXPECT_TRUE(host->modified);
}

// Types good and bad values into a stored segment and into a pending row. A refused one must give
// one beep, the right message or none, and leave the segments alone.
TEST_F(CamPositionSettingPageTest, EditsAreCheckedBeforeTheyAreTaken)
{
    openOn(straightSegments(1)); // 0..10/0..100, step 5, and the pending row from 10/100
    struct Case
    {
        long row;
        int col;
        const char* typed;
        bool taken;
        const char* message; // empty: a bare beep when refused
    };
    const char* const points256 =
        "The setting combination of segment 'Master End' and 'Master Step' requires more than 256 points";
    const char* const steps =
        "The difference between two slave positions is out of range (-32,768 to 32,767)";
    const char* const next =
        "The change is forbidden because it requires a change in two slave positions in the "
        "next segment, and the difference is out of range (-32,768 to 32,767)";
    // The order matters, as each accepted value stays for the cases after it. Row 2 starts at
    // master 10 and has step 1 by the time its end is tried, so 267 means 257 steps and 266 means
    // 256. Row 1 is cut to 0..5 with step 1, so a slave end of 200000 is split into five steps.
    const Case cases[] = {
        {2, Step, "0", false, ""},         {2, Step, "65536", false, ""},
        {2, Step, "x1", false, ""},        {2, Step, "65535", true, ""},
        {2, Step, "1", true, ""},          {2, MEnd, "10", false, ""},         // not above its start
        {2, SEnd, "300", true, ""},        {2, MEnd, "267", false, points256}, // 258 points
        {2, MEnd, "266", true, ""},                                            // 257 points
        {1, MEnd, "10", true, ""},         {1, MEnd, "5", true, ""},
        {1, MEnd, "0", false, ""},         {1, Step, "1", true, ""},
        {1, SEnd, "200000", false, steps}, // 40000 a step
        {1, SEnd, "100000", true, ""},     {1, SEnd, "-200000", false, steps},
        {1, SEnd, "-100000", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.row) + " column " +
                     std::to_string(c.col));
        // Beeps and messages are counted per case, so the record must be empty before each edit.
        fw::interaction().reset();
        const QStringList before = segments();
        EXPECT_EQ(enter(c.row, c.col, c.typed), c.taken);
        EXPECT_EQ(fw::interaction().beepCount(), c.taken ? 0 : 1);
        EXPECT_EQ(fw::interaction().shownTexts(), *c.message ? QStringList{c.message} : QStringList{});
        if (!c.taken) {
            EXPECT_EQ(segments(), before);
        }
    }
    // A following segment that cannot start at the new slave end refuses the edit.
    auto steep = std::make_unique<CCamProfile>();
    // The second segment climbs 29900 in a single step. Starting from -5000 it would have to climb
    // 35000, above 32767, although the first segment's own step of -5000 is fine.
    steep->AppendSegment(camtest::generated("Straight Line", 0, 10, 0, 100, 10));
    steep->AppendSegment(camtest::generated("Straight Line", 10, 11, 100, 30000, 1));
    steep->number = 2;
    addProfile(std::move(steep));
    // The helpers read the dialog's current profile, so profile 2 must be selected before its
    // table is edited.
    dialog->SelectProfile(2);
    fw::interaction().reset();
    EXPECT_FALSE(enter(1, SEnd, "-5000"));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{next});
    EXPECT_EQ(segments(), (QStringList{"0..10/0..100", "10..11/100..30000"}));
}

// Print or another page with a refused value in the open editor: the check once, no printer asked
// for, the page kept, the text kept.
TEST_F(CamPositionSettingPageTest, ARefusedValueInTheOpenEditorHoldsPrintAndTheOtherPagesBack)
{
    const struct
    {
        int col;
        const char* typed;
        const char* message; // empty: a bare beep
    } cases[] = {
        {Step, "0", ""},
        {MEnd, "2000", // 400 points at step 5
         "The setting combination of segment 'Master End' and 'Master Step' requires more than 256 points"},
    };
    // Each combination gets a fresh document and dialog, so nothing from an earlier refusal
    // carries over.
    for (const bool print : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.typed << (print ? ", Print" : ", Data List"));
            // The dialog goes first because it was given a plain pointer to the document that the
            // next line replaces.
            dialog.reset();
            document = std::make_unique<CCamDoc>();
            openOn(straightSegments(1));
            sheet().SetActivePage(CCamPropertySheet::PositionSettingPage);
            dialog->activateWindow();
            // Qt gives keyboard focus to a widget only in the active window, so the grid can't
            // take the keys before this holds.
            ASSERT_TRUE(waitFor([this] { return dialog->isActiveWindow(); }));
            CVSFlexGrid& grid = segmentGrid();
            grid.SetCurrentRow(1);
            grid.SetCurrentCol(c.col);
            grid.setFocus();
            const QStringList before = segments();
            fw::interaction().reset();

            const QString typed = QString::fromLatin1(c.typed);
            // The first character is sent to the grid and the rest to the editor it opened. For
            // "0" there is no rest and the second call types nothing.
            userinput::keyClicks(&grid, typed.left(1)); // opens the editor with the key
            QWidget* editor = grid.indexWidget(grid.currentIndex());
            ASSERT_NE(editor, nullptr);
            userinput::keyClicks(editor, typed.mid(1));
            if (print)
                userinput::mouseClick(dialog->GetDlgItemAs<QPushButton>(res::IDC_CAM_PRINT));
            else
                ASSERT_TRUE(userinput::clickTab(sheet().findChild<QTabBar*>(), "Data List"));
            QApplication::processEvents();

            // Exactly one beep: leaving the editor must not run the check a second time.
            EXPECT_EQ(fw::interaction().beepCount(), 1);
            EXPECT_EQ(fw::interaction().shownTexts(), *c.message ? QStringList{c.message} : QStringList{});
            EXPECT_EQ(fw::interaction().modalRunCount(), 0); // no print dialog
            EXPECT_EQ(sheet().GetActiveIndex(), CCamPropertySheet::PositionSettingPage);
            ASSERT_TRUE(grid.isEditing());
            // The refused text stays in the editor for the user to correct, while the stored
            // segments keep their old values.
            EXPECT_EQ(grid.GetEditText(), typed);
            EXPECT_EQ(segments(), before);
            // Gives the refused edit up, so that no editor is still open when the next pass
            // destroys the dialog.
            userinput::keyClick(editor, Qt::Key_Escape);
        }
    }
}

TEST_F(CamPositionSettingPageTest, TheStartColumnsAreSkippedAndNotEdited)
{
    openOn(straightSegments(1));
    segmentGrid().SetCurrentRow(1);
    segmentGrid().SetCurrentCol(MEnd);
    // The skip follows the direction of travel: coming from Master End the cursor lands on Slave
    // End, and coming back from there it lands on Master End.
    segmentGrid().SetCurrentCol(SStart);
    QApplication::processEvents();
    EXPECT_EQ(segmentGrid().GetCurrentCol(), SEnd);
    segmentGrid().SetCurrentCol(SStart);
    QApplication::processEvents();
    EXPECT_EQ(segmentGrid().GetCurrentCol(), MEnd);
    // enter() asks for the editor of the exact cell, so the cursor skipping a column doesn't hide
    // one that could be edited. Row 1 is a stored segment and row 2 the pending one.
    for (const int col : {MStart, SStart, Shape}) {
        EXPECT_FALSE(enter(1, col, "5")) << col;
        EXPECT_FALSE(enter(2, col, "5")) << col;
    }
    EXPECT_EQ(cell(2, MStart), "10");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// Master End and Master Step set how many points a segment has, and an array's values were
// supplied for a fixed number of them.
TEST_F(CamPositionSettingPageTest, OnAnArraySegmentOnlyTheSlaveEndAndTheShapeChange)
{
    auto withArray = std::make_unique<CCamProfile>();
    // Master 0 to 30 by 10 needs four points: the three values given here and the slave end.
    withArray->AppendSegment(camtest::generated("Array", 0, 30, 0, 100, 10, {0, 20, 90}));
    openOn(std::move(withArray));
    for (const int col : {MEnd, Step}) {
        fw::interaction().reset();
        EXPECT_FALSE(enter(1, col, "40"));
        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{"This attribute can't be changed for the Array type segment"});
    }
    fw::interaction().reset();
    // The new slave end replaces the last point; the array's own values 0, 20 and 90 stay.
    ASSERT_TRUE(enter(1, SEnd, "120"));
    EXPECT_EQ(camtest::usedPoints(*profile().segments[0]), (std::vector<int>{0, 20, 90, 120}));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

TEST_F(CamPositionSettingPageTest, TheSixteenthSegmentLeavesNoPendingRowAndDeletingOneBringsItBack)
{
    // 15 segments and the pending row fill the 16 rows.
    openOn(straightSegments(15));
    ASSERT_EQ(tableRows(), 16);
    EXPECT_EQ(cell(16, MStart), "150");
    EXPECT_EQ(cell(16, SStart), "1500");
    enterSegment(16, 160, 1600, 5);
    // The pending row became the last segment and no 17th row was added.
    EXPECT_EQ(tableRows(), 16);
    EXPECT_EQ(profile().segments.size(), 16u);
    EXPECT_EQ(cell(16, Shape), "Straight Line");

    segmentGrid().SetCurrentRow(4);
    positionPage().OnInsertSegment();
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Only 16 segments are allowed"});
    EXPECT_EQ(tableRows(), 16);

    segmentGrid().SetCurrentRow(4);
    // Removes 30..40/300..400. Its successor 40..50/400..500 takes over the start 30/300 and keeps
    // its master length and its slave end 500.
    positionPage().OnDeleteSegment();
    EXPECT_EQ(tableRows(), 16);
    EXPECT_EQ(profile().segments.size(), 15u);
    // The one after the deleted segment took its place, keeping its slave end; the others moved on.
    EXPECT_EQ(cell(4, MStart), "30");
    EXPECT_EQ(segments()[3], "30..40/300..500");
    // Later master positions move back by 10, but slave ends don't shift, so the pending row
    // starts at 150 with slave 1600.
    EXPECT_EQ(rows().last(), "150../1600..*");
}

TEST_F(CamPositionSettingPageTest, InsertedRowsBecomeSegmentsInsideTheChain)
{
    openOn(straightSegments(2));
    // The new row goes in above the current one and takes its start from the segment before it,
    // here 10/100. The segment below is untouched while the row is pending.
    segmentGrid().SetCurrentRow(2);
    positionPage().OnInsertSegment();
    EXPECT_EQ(rows(), (QStringList{"0..10/0..100", "10../100..*", "10..20/100..200", "20../200..*"}));
    // Only one pending row may stand between segments.
    positionPage().OnInsertSegment();
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    // The pending last row cannot be deleted.
    segmentGrid().SetCurrentRow(4);
    positionPage().OnDeleteSegment();
    // The count runs on from the refused insert above, as nothing resets it in between.
    EXPECT_EQ(fw::interaction().beepCount(), 2);
    EXPECT_EQ(tableRows(), 4);

    // The new segment ends at 15/150, so the one after it moves to 15..25. It keeps its master
    // length 10 and its slave end 200, and so now climbs 50 and not 100.
    enterSegment(2, 15, 150, 5);
    EXPECT_EQ(rows(), (QStringList{"0..10/0..100", "10..15/100..150", "15..25/150..200", "25../200..*"}));
    EXPECT_EQ(segments(), (QStringList{"0..10/0..100", "10..15/100..150", "15..25/150..200"}));
    EXPECT_EQ(profile().pointTotal, 3 + 2 + 3);
    EXPECT_EQ(tableRows(), 4);

    // A pending row inside the table is simply removed.
    segmentGrid().SetCurrentRow(2);
    // Removing a row that never became a segment must not touch the chain.
    positionPage().OnInsertSegment();
    segmentGrid().SetCurrentRow(2);
    positionPage().OnDeleteSegment();
    EXPECT_EQ(segments(), (QStringList{"0..10/0..100", "10..15/100..150", "15..25/150..200"}));
    EXPECT_EQ(tableRows(), 4);
}

TEST_F(CamPositionSettingPageTest, DeletingBeforeASegmentThatCannotFollowAsks)
{
    // The second segment cannot start at slave 0: its step would be 62000.
    auto profile = std::make_unique<CCamProfile>();
    // The steps are legal as built: 3000 each in the first segment and a single one of 32000 in
    // the second.
    profile->AppendSegment(camtest::generated("Straight Line", 0, 10, 0, 30000, 1));
    profile->AppendSegment(camtest::generated("Straight Line", 10, 11, 30000, 62000, 1));
    openOn(std::move(profile));
    segmentGrid().SetCurrentRow(1);

    // Answering No must leave the segments and the project's change flag as they were.
    fw::interaction().answerNextMessageBox(fw::IDNO);
    positionPage().OnDeleteSegment();
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    EXPECT_TRUE(
        fw::interaction().shownTexts().front().startsWith("Can't set the next segment automatically."));
    EXPECT_EQ(segments(), (QStringList{"0..10/0..30000", "10..11/30000..62000"}));
    EXPECT_FALSE(host->modified);

    fw::interaction().answerNextMessageBox(fw::IDYES);
    // After Yes the deletion goes ahead without joining the slave positions: the successor moves
    // to master 0..1 but still runs from 30000 to 62000.
    positionPage().OnDeleteSegment();
    // The successor stays as it was, for the user to set, moved to the deleted one's master start.
    EXPECT_EQ(segments(), (QStringList{"0..1/30000..62000"}));
    EXPECT_EQ(rows(), (QStringList{"0..1/30000..62000", "1../62000..*"}));
    // The cursor is left on the successor's Master Step.
    EXPECT_EQ(segmentGrid().GetCurrentRow(), 1);
    EXPECT_EQ(segmentGrid().GetCurrentCol(), Step);
    EXPECT_TRUE(host->modified);

    // The only segment deleted: the table offers the first segment again from slave 0.
    fw::interaction().reset();
    positionPage().OnDeleteSegment();
    // The local variable named profile hides the fixture's method, and it was moved from above,
    // hence this->.
    EXPECT_TRUE(this->profile().segments.empty());
    EXPECT_EQ(rows(), QStringList{"0../0..*"});
    EXPECT_EQ(this->profile().pointTotal, 0);
}

TEST_F(CamPositionSettingPageTest, AShapeThatBreaksTheStepLimitKeepsTheSegmentAsItWas)
{
    auto profile = std::make_unique<CCamProfile>();
    profile->AppendSegment(camtest::generated("Straight Line", 0, 4, 0, 100000, 1)); // 25000 a step
    openOn(std::move(profile));
    // A quarter of the way along, the half wave stands at 14644 and at the middle at 50000, a step
    // of 35356 where the straight line needs 25000.
    chooseShape(1, 2); // sin(-90 to 90) needs a step of 35356
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The difference between two slave positions is out of range (-32,768 to 32,767)"});
    EXPECT_EQ(cell(1, Shape), "Straight Line");
    EXPECT_EQ(camtest::usedPoints(*this->profile().segments[0]),
              (std::vector<int>{0, 25000, 50000, 75000, 100000}));
    EXPECT_EQ(tableRows(), 2);

    // A new row with the same numbers stays pending.
    fw::interaction().reset();
    // The three numbers are accepted one by one; it is the choice of shape that fails, so the row
    // keeps its numbers and stays pending.
    enterSegment(2, 8, 200000, 1, 2);
    EXPECT_EQ(cell(2, Shape), "");
    EXPECT_EQ(this->profile().segments.size(), 1u);
    EXPECT_EQ(tableRows(), 2);
}

TEST_F(CamPositionSettingPageTest, TheShapeButtonNeedsEveryNumberOfTheRow)
{
    openOnEmptyProfile();
    ASSERT_TRUE(enter(1, MEnd, "100"));
    // Slave End and Master Step are still empty, so the button beeps and the shape dialog isn't
    // opened.
    segmentGrid().emitCellButtonClick(1, Shape);
    EXPECT_EQ(fw::interaction().beepCount(), 1);
    EXPECT_EQ(fw::interaction().modalRunCount(), 0);
    // Cancel leaves the row pending.
    ASSERT_TRUE(enter(1, SEnd, "100"));
    ASSERT_TRUE(enter(1, Step, "10"));
    // A shape is picked before Cancel, so the test shows that the choice is dropped and not just
    // that none was made.
    pressCurveShapeButton(1, [](CCurveShapeDlg& shapes) {
        shapes.GetShapeList()->setCurrentIndex(0);
        shapes.OnCancel();
    });
    EXPECT_EQ(cell(1, Shape), "");
    EXPECT_TRUE(profile().segments.empty());
}

TEST_F(CamPositionSettingPageTest, AProfileSavedToAFileOpensBackTheSame)
{
    openOn(camtest::chainedProfile());
    const QString path = folder.filePath("Saved.QCP");
    chooseFile(path);
    positionPage().OnSave();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    // A copy is kept because profile() will mean another profile once one has been added.
    const std::unique_ptr<CCamProfile> saved = profile().Clone();

    // Opened on a new profile (no question: it has no segments).
    dialog->GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText("2");
    dialog->OnAddProfile();
    host->modified = false;
    // No answer to a question is queued; one asked here would show up in the recorded texts.
    chooseFile(path);
    positionPage().OnOpen();
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    // The copy takes the new profile's number, so that the comparison is about what came from the
    // file.
    saved->number = 2;
    EXPECT_TRUE(profile().HasSameContents(*saved));
    EXPECT_EQ(tableRows(), 4);
    EXPECT_EQ(cell(2, Shape), "Array");
    EXPECT_EQ(profileList().GetCellText(2, CElectronicCamDlg::ColSize), "17");
    EXPECT_TRUE(host->modified);
}

TEST_F(CamPositionSettingPageTest, OpeningAsksFirstAndABadFileChangesNothing)
{
    openOn(camtest::chainedProfile());
    const std::unique_ptr<CCamProfile> before = profile().Clone();
    const QString good = folder.filePath("Good.QCP");
    QString error;
    ASSERT_TRUE(cam::WriteProfileFile(good, *camtest::chainedProfile(), error));

    // The question comes before anything is replaced, and No must keep the present segments.
    fw::interaction().answerNextMessageBox(fw::IDNO);
    chooseFile(good);
    positionPage().OnOpen();
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"The current profile setting is going to be deleted.\nContinue ? "});
    EXPECT_TRUE(profile().HasSameContents(*before));

    // A file with a broken segment is refused whole, after the question.
    const QString bad = folder.filePath("Bad.QCP");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Segment1 is well formed and Segment2 has a word where its slave end belongs. Had the file
    // been taken in part, the profile would now hold Segment1.
    file.write(
        "[Profile]\nSegment1=0,10,0,10,5,Straight Line\nPoints1=0,5,10\nSegment2=10,20,10,abc,5,Array\n");
    file.close();
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDYES);
    chooseFile(bad);
    positionPage().OnOpen();
    // The first text is the question and the second the refusal, which names the broken entry.
    ASSERT_EQ(fw::interaction().shownTexts().size(), 2);
    EXPECT_TRUE(fw::interaction().shownTexts()[1].contains("Segment2"));
    EXPECT_TRUE(profile().HasSameContents(*before));
    EXPECT_EQ(tableRows(), 4);
    EXPECT_FALSE(host->modified);
}

// A profile without segments whose first row has values typed in is not replaced by a file unasked.
TEST_F(CamPositionSettingPageTest, OpeningOnValuesTypedIntoARowWithoutShapeAsksFirst)
{
    openOnEmptyProfile();
    sheet().SetActivePage(CCamPropertySheet::PositionSettingPage);
    const QString good = folder.filePath("Good.QCP");
    QString error;
    ASSERT_TRUE(cam::WriteProfileFile(good, *camtest::chainedProfile(), error));
    // The value is typed but no shape is chosen, so the profile itself still has no segments; the
    // question must depend on the table's row as well.
    gridinput::typeIntoCell(segmentGrid(), 1, MEnd, "50");
    ASSERT_EQ(cell(1, MEnd), "50");
    auto* open = positionPage().GetDlgItemAs<QPushButton>(res::IDC_CAM_OPEN_PROFILE);

    // No comes first because it leaves the typed value in place, so the second pass starts from
    // the same state and has to ask again.
    for (const int answer : {fw::IDNO, fw::IDYES}) {
        SCOPED_TRACE(answer == fw::IDYES ? "Yes" : "No");
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(answer);
        chooseFile(good);
        userinput::mouseClick(open);
        QApplication::processEvents();
        EXPECT_EQ(fw::interaction().shownTexts(),
                  QStringList{"The current profile setting is going to be deleted.\nContinue ? "});
        if (answer == fw::IDNO) {
            EXPECT_TRUE(profile().segments.empty());
            EXPECT_EQ(cell(1, MEnd), "50");
        }
    }
    EXPECT_TRUE(profile().HasSameContents(*camtest::chainedProfile()));
}

TEST_F(CamPositionSettingPageTest, OfAFileWithMoreThanSixteenSegmentsTheFirstSixteenAreReadAndTheUserTold)
{
    openOnEmptyProfile();
    const QString path = folder.filePath("Long.QCP");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Profile]\n");
    // Writes 18 segments of master length 10 and step 5, two more than a profile holds. Each has
    // three points, which fits its two steps.
    for (int k = 1; k <= 18; ++k)
        file.write(QStringLiteral("Segment%1=%2,%3,0,0,5,Array\nPoints%1=0,0,0\n")
                       .arg(k)
                       .arg(10 * (k - 1))
                       .arg(10 * k)
                       .toLatin1());
    file.close();

    chooseFile(path);
    positionPage().GetDlgItemAs<QPushButton>(res::IDC_CAM_OPEN_PROFILE)->click();
    // The message names Segment17, the first one left out; Segment18 isn't listed separately.
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Only the first 16 segments of " + path +
                          " were read:\n[Profile] Segment17: a profile holds at most 16 segments"});
    ASSERT_EQ(profile().segments.size(), 16u);
    EXPECT_EQ(profile().segments.back()->masterEnd, 160);
    EXPECT_EQ(tableRows(), 16) << "no pending row after the 16th segment";
    EXPECT_EQ(cell(16, MEnd), "160");
    // 16 segments of 2 steps each make 32.
    EXPECT_EQ(profileList().GetCellText(1, CElectronicCamDlg::ColSize), "32");
    EXPECT_TRUE(host->modified);
}

TEST_F(CamPositionSettingPageTest, AFileThatCannotBeCreatedIsReported)
{
    openOn(camtest::chainedProfile());
    // The subfolder is never created, so the file can't be opened for writing.
    const QString path = folder.filePath("missing/Saved.QCP");
    // Typed into the dialog, as a folder that does not exist cannot be browsed to.
    fw::interaction().answerNextModal([this](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        files.setDirectory(folder.path());
        files.selectFile("missing/Saved.QCP");
        static_cast<QDialog&>(files).accept();
    });
    positionPage().OnSave();
    // The message gives the full path, although the name was entered relative to the dialog's
    // folder.
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{QStringLiteral("Can't create file %1.").arg(path)});
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
