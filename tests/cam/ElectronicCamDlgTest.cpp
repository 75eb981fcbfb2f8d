/*
 * Exercises the cam editor's dialog as a whole: adding, sorting, choosing and deleting profiles,
 * and what that does to the pages beside the list. A test puts its profiles into the document
 * first, then calls openDialog, and acts through the dialog's handlers or through key and mouse
 * events. The result is read from several places that have to agree: the list, the document, the
 * current profile, the enabled controls and the recorded messages. Answers to questions are
 * registered before the action that asks them.
 */
#include "CamEditorFixture.h"

#include "support/EventLoopWait.h"
#include "support/UserInput.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class ElectronicCamDlgTest : public CamEditorTest
{
protected:
    // Reads the numbers in the order shown, starting below the header in row 0.
    QStringList listedNumbers()
    {
        QStringList numbers;
        for (long row = 1; row < profileList().GetRows(); ++row)
            numbers << profileList().GetCellText(row, CElectronicCamDlg::ColNumber);
        return numbers;
    }

    // setText replaces the whole field, so nothing of a number refused earlier mixes with the next
    // one.
    void typeAndAdd(const QString& text)
    {
        dialog->GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText(text);
        dialog->OnAddProfile();
    }

    bool enabled(int id) { return dialog->GetDlgItem(id)->isEnabled(); }
};

// The drive takes profiles 1 to 255: the editor makes no other.
TEST_F(ElectronicCamDlgTest, ProfileNumbersFrom1To255NotYetListedAreAdded)
{
    addProfile(camtest::chainedProfile(5));
    openDialog();
    const QString outOfRange = "Invalid profile number\nThe drive takes cam profiles numbered 1 to 255.";
    struct Case
    {
        const char* typed;
        bool added;
        const char* listed; // the numbers afterwards
        // Selects the short message, without the sentence on the allowed range, for a number that
        // is valid but already listed.
        bool listedAlready = false;
    };
    // The cases build on each other, so their order matters: 5 is there from the start, and each
    // list includes what earlier cases added. "007" is read as 7, which makes the later "7" a
    // duplicate. 257 is 1 in its low eight bits and 1 is still free at that point, so a number cut
    // to a byte would show up as a wrongly added profile.
    const Case cases[] = {
        {"007", true, "5,7"},      {"0", false, "5,7"},      {"257", false, "5,7"},
        {"7", false, "5,7", true}, {"256", false, "5,7"},    {"255", true, "5,7,255"},
        {"abc", false, "5,7,255"}, {"-3", false, "5,7,255"}, {"1", true, "1,5,7,255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fw::interaction().reset();
        // Cleared in each round, so that the flag below tells whether this entry alone changed the
        // document.
        host->modified = false;
        typeAndAdd(c.typed);
        EXPECT_EQ(listedNumbers().join(','), c.listed);
        EXPECT_EQ(fw::interaction().shownTexts(), c.added           ? QStringList()
                                                  : c.listedAlready ? QStringList{"Invalid profile number"}
                                                                    : QStringList{outOfRange});
        EXPECT_EQ(fw::interaction().beepCount(), c.added ? 0 : 1);
        EXPECT_EQ(host->modified, c.added);
        // An added profile becomes the current one and its row the current row, although sorting
        // may put it anywhere: 1 lands above 5. The input field is emptied for the next number.
        if (c.added) {
            const int number = QString(c.typed).toInt();
            ASSERT_NE(dialog->GetCurrentProfile(), nullptr);
            EXPECT_EQ(dialog->GetCurrentProfile()->number, number);
            EXPECT_EQ(profileList().GetCellText(profileList().GetCurrentRow(), CElectronicCamDlg::ColNumber),
                      QString::number(number));
            EXPECT_TRUE(dialog->GetDlgItemText(res::IDC_CAM_PROFILE_NUMBER).isEmpty());
        }
    }
    // The document holds them in the same order, numerically.
    QStringList inDocument;
    for (const auto& profile : document->Profiles())
        inDocument << QString::number(profile->number);
    EXPECT_EQ(inDocument, listedNumbers());
    EXPECT_TRUE(profileList().isColumnHidden(CElectronicCamDlg::ColType));
}

// Sorted as text the order would be 10, 100, 2, 9.
TEST_F(ElectronicCamDlgTest, TheListSortsByNumberNotByText)
{
    openDialog();
    for (const char* number : {"10", "2", "100", "9"})
        typeAndAdd(number);
    EXPECT_EQ(listedNumbers(), (QStringList{"2", "9", "10", "100"}));
}

// With no profile the sheet is disabled and shows the flow chart, and Delete is off. The first
// profile added turns the sheet and Delete on without reopening the dialog.
TEST_F(ElectronicCamDlgTest, WithoutProfilesOnlyAddingIsPossible)
{
    openDialog();
    EXPECT_FALSE(sheet().isEnabled());
    EXPECT_FALSE(enabled(res::IDC_CAM_DELETE_PROFILE));
    EXPECT_EQ(sheet().GetActiveIndex(), CCamPropertySheet::FlowChartPage);
    EXPECT_FALSE(enabled(res::IDC_CAM_PRINT)); // the flow chart prints nothing

    typeAndAdd("3");
    EXPECT_TRUE(sheet().isEnabled());
    EXPECT_TRUE(enabled(res::IDC_CAM_DELETE_PROFILE));
    // The new profile's table offers its first segment from master 0, slave 0.
    EXPECT_EQ(tableRows(), 1);
    EXPECT_EQ(cell(1, MStart), "0");
    EXPECT_EQ(cell(1, SStart), "0");
    EXPECT_EQ(cell(1, Shape), "");
}

TEST_F(ElectronicCamDlgTest, TheProfileShownFirstIsTheOneAskedFor)
{
    addProfile(camtest::chainedProfile(1));
    addProfile(camtest::chainedProfile(4));
    // The argument counts profiles from 0, while list rows count from 1 below the header: index 1
    // is profile 4 in row 2.
    openDialog(1);
    EXPECT_EQ(dialog->GetCurrentProfile()->number, 4);
    EXPECT_EQ(profileList().GetCurrentRow(), 2);
    EXPECT_EQ(sheet().GetActiveIndex(), CCamPropertySheet::PositionSettingPage);
    EXPECT_TRUE(enabled(res::IDC_CAM_PRINT));
    EXPECT_EQ(tableRows(), 4); // three segments and the pending row
    EXPECT_EQ(profileList().GetCellText(2, CElectronicCamDlg::ColSize), "17");

    // Moving in the list changes the profile of the pages.
    profileList().SetCurrentRow(1);
    EXPECT_EQ(dialog->GetCurrentProfile()->number, 1);
}

TEST_F(ElectronicCamDlgTest, DeletingAsksAndTheLastOneDisablesTheSheet)
{
    addProfile(camtest::chainedProfile(1));
    addProfile(camtest::chainedProfile(2));
    openDialog();
    profileList().SetCurrentRow(2);

    // Answering No has to leave both the document and its modified flag alone. The flag can be
    // checked here because the profiles were added directly, before the dialog opened.
    fw::interaction().answerNextMessageBox(fw::IDNO);
    dialog->OnDeleteProfile();
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Are you sure you want to delete profile 2 ?"});
    EXPECT_EQ(document->Profiles().size(), 2u);
    EXPECT_FALSE(host->modified);

    fw::interaction().answerNextMessageBox(fw::IDYES);
    dialog->OnDeleteProfile();
    EXPECT_EQ(listedNumbers(), QStringList{"1"});
    // The deleted profile was the current one; the remaining profile takes its place.
    EXPECT_EQ(dialog->GetCurrentProfile()->number, 1);
    EXPECT_TRUE(host->modified);

    // The Delete key released in the list does the same.
    fw::interaction().answerNextMessageBox(fw::IDYES);
    // The list acts on the release of the key, so a key press event would not do here.
    QKeyEvent deleteKey(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&profileList(), &deleteKey);
    EXPECT_TRUE(document->Profiles().empty());
    // With the last profile gone there is no current one: code that calls GetCurrentProfile has to
    // expect a null pointer.
    EXPECT_EQ(dialog->GetCurrentProfile(), nullptr);
    EXPECT_EQ(sheet().GetActiveIndex(), CCamPropertySheet::FlowChartPage);
    EXPECT_FALSE(sheet().isEnabled());
    EXPECT_FALSE(enabled(res::IDC_CAM_DELETE_PROFILE));
}

// A value the page refuses is still in the segment editor when the user deletes the last profile:
// the editor goes with the profile, and Finish closes.
TEST_F(ElectronicCamDlgTest, DeletingTheLastProfileTakesARefusedValueInTheEditorWithIt)
{
    addProfile(camtest::chainedProfile(1));
    openDialog();
    sheet().SetActivePage(CCamPropertySheet::PositionSettingPage);
    dialog->activateWindow();
    // The test needs real keyboard focus in the grid, and a widget gets that only in the active
    // window, which the window system may grant with a delay.
    ASSERT_TRUE(waitFor([this] { return dialog->isActiveWindow(); }));
    CVSFlexGrid& grid = segmentGrid();
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(Step);
    grid.setFocus();
    // Typing opens the cell editor with the 0 in it. The value is not committed, so it is still
    // waiting there when Delete is clicked.
    userinput::keyClicks(&grid, "0"); // a Master Step of 0 is refused
    ASSERT_TRUE(grid.isEditing());

    fw::interaction().answerNextMessageBox(fw::IDYES);
    // A real click instead of a call to OnDeleteProfile, so that the open editor meets the same
    // events as under a user's hand.
    userinput::mouseClick(dialog->GetDlgItemAs<QPushButton>(res::IDC_CAM_DELETE_PROFILE));
    QApplication::processEvents();

    EXPECT_TRUE(document->Profiles().empty());
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(sheet().GetActiveIndex(), CCamPropertySheet::FlowChartPage);
    EXPECT_FALSE(sheet().isEnabled());
    // The refused 0 must no longer hold the dialog back: it closes with the result of OK, not of
    // Cancel.
    userinput::mouseClick(dialog->GetDlgItemAs<QPushButton>(fw::IDOK));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), fw::IDOK);
}

// The key goes to a page inside the sheet and still has to end the whole dialog as Cancel.
TEST_F(ElectronicCamDlgTest, EscapeInsideAPageClosesTheDialog)
{
    addProfile(camtest::chainedProfile(1));
    openDialog();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet().GetPage(CCamPropertySheet::DataListPage), &escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), fw::IDCANCEL);
    // isVisibleTo ignores that the dialog itself is hidden, so this proves that Escape did not
    // hide the sheet on its own.
    EXPECT_TRUE(sheet().isVisibleTo(dialog.get()));
}

} // namespace
