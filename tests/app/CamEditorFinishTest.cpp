// Finish, Cancel or the window's close in the electronic cam editor while a value is still in a segment
// cell's editor: a value the page takes is in the saved project; one it refuses leaves the project as
// it was, and keeps the editor open on Finish.
// Values typed into a row that has no curve shape yet are not left behind without asking, whether the
// user finishes, shows another profile, adds one or saves the profile to a file.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "fw/PropertySheet.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"
#include "support/GridInput.h"
#include "support/UserInput.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each case runs in an application and folder of its own: openProjectWithProfile starts them and
// stop ends them. The frame pointer is therefore good only from one to the other. Results are
// gathered inside the dialog handler, while the editor exists, and mostly checked after the
// command has returned.
class CamEditorFinish : public StartupFixture
{
protected:
    // A saved project whose profiles 1 and 2 have one straight segment each, opened again from its file.
    QString openProjectWithProfile()
    {
        // Cases in a loop would otherwise meet the project, profile file or link that the case
        // before left behind.
        freshFolder();
        // A function that returns a value cannot use ASSERT macros, so a failed step gives an
        // empty path and the caller asserts on that.
        if (!start(choose(320)))
            return {};
        frame = app->GetMainFrame();
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        const QString path = folder->filePath("Cam.VUZ");
        // Answers the file dialog of the first save; the answer for File > Open is set up
        // separately below.
        chooseFile(path);
        if (!frame->commandRouter().Execute(res::ID_FILE_NEW) ||
            !frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT))
            return {};
        // The profiles are put straight into the saved file, past the program, and reach it only
        // when File > Open reads the file again.
        WritePrivateProfileString("ECAM", "Profiles", "1,2,", path);
        for (const char* section : {"Profile_1", "Profile_2"})
            WritePrivateProfileSection(
                section, {"Segment1=0,100,0,100,20,Straight Line", "Points1=0,20,40,60,80,100"}, path);
        chooseFile(path);
        return frame->commandRouter().Execute(res::ID_FILE_OPEN) ? path : QString();
    }

    // The window manager's close request (the title bar's close button).
    static void closeWindow(QWidget& window)
    {
        QCloseEvent request;
        userinput::deliver(&window, request);
    }

    CMainFrame* frame = nullptr;
};

// Closes the editor without pressing Return first, so that closing itself has to take the value
// out of the cell. A valid and an invalid number are each tried with all three ways to close.
TEST_F(CamEditorFinish, TakesTheValueInTheOpenEditorAndOnlyFinishStaysWhenThePageRefusesIt)
{
    enum class Close { Finish, Cancel, Window };
    const struct
    {
        const char* typed;
        Close how;
        // Whether the editor stays open after the first attempt to close it.
        bool held;
        // Slave End is the fourth field: typing 70 turns 0,100,0,100 into 0,100,0,70, while the
        // refused 7q leaves 100.
        const char* saved; // Segment1 of the saved project
    } cases[] = {
        {"70", Close::Finish, false, "0,100,0,70,20,Straight Line"},
        {"7q", Close::Finish, true, "0,100,0,100,20,Straight Line"},
        {"70", Close::Cancel, false, "0,100,0,70,20,Straight Line"},
        {"7q", Close::Cancel, false, "0,100,0,100,20,Straight Line"},
        {"70", Close::Window, false, "0,100,0,70,20,Straight Line"},
        {"7q", Close::Window, false, "0,100,0,100,20,Straight Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << ", closed by " << int(c.how));
        const QString path = openProjectWithProfile();
        ASSERT_FALSE(path.isEmpty());
        fw::interaction().reset();

        bool openAfterClose = false;
        QString textAfterClose;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CVSFlexGrid& grid = *editor.GetSheet().GetPositionSettingPage().GetGrid();
            grid.SetCurrentRow(1);
            grid.SetCurrentCol(CCamPositionSettingPage::ColSlaveEnd);
            grid.setFocus();
            const QString typed = QString::fromLatin1(c.typed);
            userinput::keyClicks(&grid, typed.left(1)); // opens the editor with the key
            // After the first key the cell has an editor widget of its own, and the remaining keys
            // must go to that widget instead of the grid. Null here means that the key opened
            // nothing.
            QWidget* cell = grid.indexWidget(grid.currentIndex());
            ASSERT_NE(cell, nullptr);
            userinput::keyClicks(cell, typed.mid(1));
            auto* finish = editor.GetDlgItemAs<QPushButton>(fw::IDOK);
            if (c.how == Close::Window)
                closeWindow(editor);
            else
                userinput::mouseClick(
                    c.how == Close::Finish ? finish : editor.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
            // Lets the effects of the click or close request take place before the editor's state
            // is read.
            QApplication::processEvents();
            openAfterClose = editor.isVisible();
            textAfterClose = grid.isEditing() ? grid.GetEditText() : QString();
            // Only a held case is still editing. Escape drops the refused text and the second
            // Finish then closes the dialog; otherwise the command below would not return.
            if (grid.isEditing()) {
                userinput::keyClick(cell, Qt::Key_Escape);
                userinput::mouseClick(finish);
            }
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));

        EXPECT_EQ(openAfterClose, c.held);
        EXPECT_EQ(textAfterClose, c.held ? QString::fromLatin1(c.typed) : QString());
        // "7q" converts to 0, so one beep is expected for it, and none for 70. The count also
        // covers the Escape and the second Finish, so a repeated check of the same text would show
        // here.
        EXPECT_EQ(fw::interaction().beepCount(), QString::fromLatin1(c.typed).toInt() ? 0 : 1)
            << "a refused value is checked once";
        // Saved and read from the file, so that the check covers the stored profile and not just
        // the table.
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
        EXPECT_EQ(GetPrivateProfileString("Profile_1", "Segment1", "", 64, path), c.saved);
        // The next case starts another application, so this one must have ended first.
        stop();
    }
}

// Each way of leaving profile 1 must ask the same question once. No keeps the user at the
// unfinished row; Yes drops the row and carries out what was asked for.
TEST_F(CamEditorFinish, LeavingTheProfileAsksBeforeItDropsARowWithoutCurveShape)
{
    enum class Leave { Finish, Cancel, CloseWindow, OtherProfile, AddProfile };
    const struct
    {
        const char* name;
        Leave how;
        bool drop; // the answer Yes
        bool editorOpen;
        // Read after the attempt to leave: it changes only when Yes lets another profile be shown
        // or added.
        int profileShown;
        // Profile 5 may appear here only after Yes to Add Profile; with No the list stays 1,2,.
        const char* profilesSaved;
    } cases[] = {
        {"Finish, No", Leave::Finish, false, true, 1, "1,2,"},
        {"Finish, Yes", Leave::Finish, true, false, 1, "1,2,"},
        {"Cancel, No", Leave::Cancel, false, true, 1, "1,2,"},
        {"closing the window, Yes", Leave::CloseWindow, true, false, 1, "1,2,"},
        {"another profile, No", Leave::OtherProfile, false, true, 1, "1,2,"},
        {"another profile, Yes", Leave::OtherProfile, true, true, 2, "1,2,"},
        {"Add Profile, No", Leave::AddProfile, false, true, 1, "1,2,"},
        {"Add Profile, Yes", Leave::AddProfile, true, true, 5, "1,2,5,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = openProjectWithProfile();
        ASSERT_FALSE(path.isEmpty());
        fw::interaction().reset();

        bool editorOpen = false;
        QStringList asked;
        int profileShown = 0;
        QString typedAfter;
        long rowAfter = 0;
        long colAfter = 0;
        bool gridHasFocus = false;
        QString numberAfter;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CVSFlexGrid& grid = *editor.GetSheet().GetPositionSettingPage().GetGrid();
            // The row for the next segment gets a Master End, but no curve shape.
            gridinput::typeIntoCell(grid, 2, CCamPositionSettingPage::ColMasterEnd, "200");
            // Makes sure the value reached the cell; without it there would be nothing to ask
            // about and the case would fail for another reason.
            ASSERT_EQ(grid.GetCellText(2, CCamPositionSettingPage::ColMasterEnd), "200");
            // Set up before the click, because the question is asked and answered while the click
            // is still being handled.
            fw::interaction().answerNextMessageBox(c.drop ? fw::IDYES : fw::IDNO);
            auto* number = editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER);
            switch (c.how) {
            case Leave::Finish:
                userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
                break;
            case Leave::Cancel:
                userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
                break;
            case Leave::CloseWindow:
                closeWindow(editor);
                break;
            case Leave::OtherProfile:
                // Row 2 of the profile table is profile 2, the one that is not being shown.
                gridinput::clickCell(*editor.GetProfileGrid(), 2, CElectronicCamDlg::ColNumber);
                break;
            case Leave::AddProfile:
                // The number is typed as a user would, after leaving the segment table; 5 is not
                // yet in the project, so Add Profile has something to make.
                userinput::mouseClick(number);
                userinput::keyClicks(number, "5");
                userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE));
                break;
            }
            QApplication::processEvents();
            editorOpen = editor.isVisible();
            // Copied before the clean-up click on Cancel, so that a question raised there, with
            // the row still present, is not compared.
            asked = fw::interaction().shownTexts();
            profileShown = editor.GetCurrentProfile() ? editor.GetCurrentProfile()->number : 0;
            typedAfter = grid.GetCellText(2, CCamPositionSettingPage::ColMasterEnd);
            rowAfter = grid.GetCurrentRow();
            colAfter = grid.GetCurrentCol();
            gridHasFocus = grid.hasFocus();
            numberAfter = number->text();
            // After No, and after a switch to another profile, the editor is still running and has
            // to be closed for the command to return.
            if (editorOpen)
                userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));

        // One entry only: asking twice for a single attempt to leave would fail here.
        EXPECT_EQ(asked, QStringList{"Segment 2 has no curve shape, so it is not part of the profile.\n"
                                     "Discard the values typed into it?"});
        EXPECT_EQ(editorOpen, c.editorOpen);
        EXPECT_EQ(profileShown, c.profileShown);
        // No has to put the user back where the row can be completed: value kept, focus in the
        // table and the curve-shape cell current.
        if (!c.drop) {
            EXPECT_EQ(typedAfter, "200");
            EXPECT_EQ(rowAfter, 2);
            EXPECT_EQ(colAfter, CCamPositionSettingPage::ColCurveShape) << "where the shape is chosen";
            EXPECT_TRUE(gridHasFocus);
        }
        if (c.how == Leave::AddProfile) {
            // The number field is emptied once the profile has been added; after No it keeps the
            // 5, so that Add can simply be pressed again.
            EXPECT_EQ(numberAfter, c.drop ? QString() : QStringLiteral("5"));
        }
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
        EXPECT_EQ(GetPrivateProfileString("ECAM", "Profiles", "", 64, path), c.profilesSaved);
        // The whole section is compared, so a Segment2 made from the unfinished row would show.
        // Download=TRUE was not in the section the test wrote; it comes with the program's save.
        EXPECT_EQ(GetPrivateProfileSection("Profile_1", path),
                  (QStringList{"Download=TRUE", "Segment1=0,100,0,100,20,Straight Line",
                               "Points1=0,20,40,60,80,100"}));
        stop();
    }
}

// Saving to a file leaves out the unfinished row but, unlike leaving the profile, never removes it
// from the table. The same is expected whether the value was already entered or is still being
// typed.
TEST_F(CamEditorFinish, SavingAProfileFileAsksBeforeItLeavesOutARowWithoutCurveShape)
{
    const struct
    {
        const char* name;
        bool returnPressed; // else the value is still in the cell's editor when Save is clicked
        bool saveWithout;   // the answer Yes
    } cases[] = {
        {"typed, No", true, false},
        {"typed, Yes", true, true},
        {"in the editor, No", false, false},
        {"in the editor, Yes", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(openProjectWithProfile().isEmpty());
        fw::interaction().reset();
        // Not created beforehand, so that its existence afterwards shows whether something was
        // written.
        const QString file = folder->filePath("Profile.QCP");

        QStringList asked;
        int fileDialogs = 0;
        QString typedAfter;
        long rowAfter = 0;
        long colAfter = 0;
        bool gridHasFocus = false;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CCamPositionSettingPage& page = editor.GetSheet().GetPositionSettingPage();
            CVSFlexGrid& grid = *page.GetGrid();
            // The row for the next segment gets a Master End, but no curve shape.
            if (c.returnPressed) {
                gridinput::typeIntoCell(grid, 2, CCamPositionSettingPage::ColMasterEnd, "200");
            } else {
                gridinput::clickCell(grid, 2, CCamPositionSettingPage::ColMasterEnd);
                userinput::keyClicks(&grid, "2"); // opens the editor with the key
                // With the first key this makes 200, left in the open cell editor without Return.
                userinput::keyClicks(gridinput::keyTarget(grid), "00");
                // If editing had already ended, this case would only repeat the one with Return.
                ASSERT_TRUE(grid.isEditing());
            }
            fw::interaction().answerNextMessageBox(c.saveWithout ? fw::IDYES : fw::IDNO);
            // With No there must be no file dialog, so no answer is set up that a later dialog
            // could use up.
            if (c.saveWithout)
                chooseFile(file);
            // The editor itself is already in the count, so the difference after the click gives
            // the file dialogs that Save opened; the question is a message box and is checked
            // through its text.
            const int modalsBefore = fw::interaction().modalRunCount();
            userinput::mouseClick(page.GetDlgItemAs<QPushButton>(res::IDC_CAM_SAVE_PROFILE));
            QApplication::processEvents();
            fileDialogs = fw::interaction().modalRunCount() - modalsBefore;
            // Taken before the closing Cancel, which asks about the same row in other words.
            asked = fw::interaction().shownTexts();
            typedAfter = grid.GetCellText(2, CCamPositionSettingPage::ColMasterEnd);
            rowAfter = grid.GetCurrentRow();
            colAfter = grid.GetCurrentCol();
            gridHasFocus = grid.hasFocus();
            fw::interaction().answerNextMessageBox(fw::IDYES); // Cancel drops the row
            userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));

        const QString question =
            QStringLiteral("Segment 2 has no curve shape, so it is not part of the profile.\n");
        EXPECT_EQ(asked, QStringList{question + "Save the profile without it?"});
        EXPECT_EQ(typedAfter, "200") << "the row is kept in the table either way";
        if (c.saveWithout) {
            EXPECT_EQ(fileDialogs, 1);
            // Only the finished segment and its points are in the file; Master End 200 of row 2
            // appears nowhere.
            EXPECT_EQ(GetPrivateProfileSection("Profile", file),
                      (QStringList{"Segment1=0,100,0,100,20,Straight Line", "Points1=0,20,40,60,80,100"}));
        } else {
            EXPECT_EQ(fileDialogs, 0);
            EXPECT_FALSE(QFile::exists(file)) << "nothing is written";
            // As after No on leaving the profile, the user is taken to the cell that lacks its
            // value.
            EXPECT_EQ(rowAfter, 2);
            EXPECT_EQ(colAfter, CCamPositionSettingPage::ColCurveShape) << "where the shape is chosen";
            EXPECT_TRUE(gridHasFocus);
        }
        stop();
    }
}

// Save Cam Profile answered with the open project's file (by its name or through a link): the profile
// file would replace the whole project, so it is refused and the project file stays as it was.
TEST_F(CamEditorFinish, AProfileFileIsNotSavedOverTheProjectsFile)
{
    // The third case shows that only the project's file is refused, not saving into its folder.
    const struct
    {
        const char* name;
        const char* chosen; // in the project's folder
        bool saved;
    } cases[] = {
        {"the project's file", "Cam.VUZ", false},
        {"a link to it", "Link.QCP", false},
        {"another file", "Profile.QCP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = openProjectWithProfile();
        ASSERT_FALSE(project.isEmpty());
        // Made in each case, which needs the fresh folder: a link cannot be created where one of
        // that name already exists.
        ASSERT_TRUE(QFile::link(project, folder->filePath("Link.QCP")));
        // Read before the editor opens and compared byte by byte at the end, so any write to the
        // project shows, even one that keeps its profiles.
        const QByteArray before = folder->readFile("Cam.VUZ");
        const QString chosen = folder->filePath(c.chosen);
        fw::interaction().reset();
        QStringList told;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CCamPositionSettingPage& page = editor.GetSheet().GetPositionSettingPage();
            // Set up inside the editor's handler, so that it answers the file dialog Save opens
            // and not the editor itself.
            fw::interaction().answerNextModal([chosen](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                files.setOption(QFileDialog::DontConfirmOverwrite); // the user agreed to replace it
                files.selectFile(chosen);
                static_cast<QDialog&>(files).accept();
            });
            userinput::mouseClick(page.GetDlgItemAs<QPushButton>(res::IDC_CAM_SAVE_PROFILE));
            QApplication::processEvents();
            // Read before Cancel so that it holds just what Save had to say.
            told = fw::interaction().shownTexts();
            userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));

        EXPECT_EQ(folder->readFile("Cam.VUZ"), before);
        // The link must still be a link: saving may neither write through it nor put an ordinary
        // file in its place.
        EXPECT_TRUE(QFileInfo(folder->filePath("Link.QCP")).isSymLink());
        if (c.saved) {
            EXPECT_EQ(told, QStringList{});
            EXPECT_EQ(GetPrivateProfileSection("Profile", chosen),
                      (QStringList{"Segment1=0,100,0,100,20,Straight Line", "Points1=0,20,40,60,80,100"}));
        } else {
            // The message names the path the user chose, so through the link it says Link.QCP and
            // not Cam.VUZ.
            EXPECT_EQ(told, QStringList{chosen + " is the project's file; the cam profile was not saved."});
        }
        stop();
    }
}

} // namespace

namespace {

// A row for the next segment keeps what was typed into it while the segment before it changes: its Master
// Start follows that segment's Master End. When the row no longer makes a segment, its curve-shape button
// says why instead of a curve-shape dialog whose OK only beeps.
TEST_F(CamEditorFinish, ARowTheChainHasMadeUnusableSaysWhyAtItsCurveShapeButton)
{
    // Row 2 starts at Master Start 100 and is usable at first. In the first case 100 to 150 in
    // steps of 10 is valid until the start moves to 200, past the end. In the second, 100 to 300
    // in steps of 1 makes 201 points; from 20 it makes 281, over the limit.
    const struct
    {
        const char* name;
        const char* typed[3]; // Master End, Slave End, Master Step of row 2
        // 200 and 20 are both multiples of segment 1's step of 20, so segment 1 itself stays valid
        // and only row 2 is upset.
        const char* firstEnd; // then the Master End of segment 1
        const char* told;
    } cases[] = {
        {"Master End below the moved Master Start",
         {"150", "150", "10"},
         "200",
         "The Master End of segment 2 (150) is not greater than its Master Start (200). Enter a greater "
         "Master "
         "End first."},
        {"more than 257 points from the moved Master Start",
         {"300", "150", "1"},
         "20",
         "The setting combination of segment 'Master End' and 'Master Step' requires more than 256 points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = openProjectWithProfile();
        ASSERT_FALSE(path.isEmpty());
        fw::interaction().reset();

        QString masterStart;
        QStringList told;
        bool shapeDialogShown = false;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CVSFlexGrid& grid = *editor.GetSheet().GetPositionSettingPage().GetGrid();
            // In the same order as the values in typed, since one index runs over both.
            const long columns[] = {CCamPositionSettingPage::ColMasterEnd,
                                    CCamPositionSettingPage::ColSlaveEnd,
                                    CCamPositionSettingPage::ColMasterStep};
            for (int i = 0; i < 3; ++i)
                gridinput::typeIntoCell(grid, 2, columns[i], c.typed[i]);
            // Changed last, when row 2 is already filled, since the move of its Master Start is
            // what makes it unusable.
            gridinput::typeIntoCell(grid, 1, CCamPositionSettingPage::ColMasterEnd, c.firstEnd);
            masterStart = grid.GetCellText(2, CCamPositionSettingPage::ColMasterStart);
            // Expected to stay unused. Should the curve-shape dialog open after all, this records
            // it and closes it, so that the test fails instead of waiting.
            fw::interaction().answerNextModal([&shapeDialogShown](QDialog& dialog) {
                shapeDialogShown = true;
                dialog.reject();
            });
            const QRect cell =
                grid.visualRect(grid.model()->index(2, CCamPositionSettingPage::ColCurveShape));
            // Three pixels inside the right edge, where the cell's button is; the middle of the
            // cell would not press it.
            userinput::click(grid.viewport(), QPoint(cell.right() - 3, cell.center().y()));
            QApplication::processEvents();
            // Copied before Finish, whose question about dropping the row is not part of what the
            // button says.
            told = fw::interaction().shownTexts();
            fw::interaction().answerNextMessageBox(fw::IDYES); // the row is dropped at Finish
            userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));
        // Confirms that row 2 really followed segment 1, without which the messages below would
        // have no cause.
        EXPECT_EQ(masterStart, c.firstEnd);
        EXPECT_FALSE(shapeDialogShown);
        EXPECT_EQ(told, QStringList{c.told});
        fw::interaction().reset(); // the curve-shape dialog's answer, not asked for
        stop();
    }
}

} // namespace
