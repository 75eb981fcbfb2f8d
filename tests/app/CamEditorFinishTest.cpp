// Finish in the electronic cam editor while a value is still in a segment cell's editor: a value the
// page takes is in the saved project; one it refuses keeps the editor open and the project as it was.
// Values typed into a row that has no curve shape yet are not left behind without asking.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "cam/CamPositionSettingPage.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/CommandRouter.h"
#include "platform/PrivateProfile.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QPushButton>

namespace {

class CamEditorFinish : public StartupFixture
{
protected:
    // A saved project whose profile 1 has one straight segment, opened again from its file.
    QString openProjectWithProfile()
    {
        freshFolder();
        if (!start(choose(320)))
            return {};
        frame = app->GetMainFrame();
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        const QString path = folder->filePath("Cam.VUZ");
        chooseFile(path);
        if (!frame->commandRouter().Execute(res::ID_FILE_NEW) ||
            !frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT))
            return {};
        WritePrivateProfileString("ECAM", "Profiles", "1,", path);
        WritePrivateProfileSection(
            "Profile_1", {"Segment1=0,100,0,100,20,Straight Line", "Points1=0,20,40,60,80,100"}, path);
        chooseFile(path);
        return frame->commandRouter().Execute(res::ID_FILE_OPEN) ? path : QString();
    }

    CMainFrame* frame = nullptr;
};

TEST_F(CamEditorFinish, TakesTheValueInTheOpenEditorOrStaysOpenWhenThePageRefusesIt)
{
    const struct
    {
        const char* typed;
        bool held;
        const char* saved; // Segment1 of the saved project
    } cases[] = {
        {"70", false, "0,100,0,70,20,Straight Line"},
        {"7q", true, "0,100,0,100,20,Straight Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = openProjectWithProfile();
        ASSERT_FALSE(path.isEmpty());
        fw::interaction().reset();

        bool openAfterFinish = false;
        QString textAfterFinish;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CVSFlexGrid& grid = *editor.GetSheet().GetPositionSettingPage().GetGrid();
            grid.SetCurrentRow(1);
            grid.SetCurrentCol(CCamPositionSettingPage::ColSlaveEnd);
            grid.setFocus();
            const QString typed = QString::fromLatin1(c.typed);
            userinput::keyClicks(&grid, typed.left(1)); // opens the editor with the key
            QWidget* cell = grid.indexWidget(grid.currentIndex());
            ASSERT_NE(cell, nullptr);
            userinput::keyClicks(cell, typed.mid(1));
            auto* finish = editor.GetDlgItemAs<QPushButton>(fw::IDOK);
            userinput::mouseClick(finish);
            QApplication::processEvents();
            openAfterFinish = editor.isVisible();
            textAfterFinish = grid.isEditing() ? grid.GetEditText() : QString();
            if (grid.isEditing()) {
                userinput::keyClick(cell, Qt::Key_Escape);
                userinput::mouseClick(finish);
            }
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));

        EXPECT_EQ(openAfterFinish, c.held);
        EXPECT_EQ(textAfterFinish, c.held ? QString::fromLatin1(c.typed) : QString());
        EXPECT_EQ(fw::interaction().beepCount(), c.held ? 1 : 0);
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
        EXPECT_EQ(GetPrivateProfileString("Profile_1", "Segment1", "", 64, path), c.saved);
        stop();
    }
}

TEST_F(CamEditorFinish, AsksBeforeItLeavesARowWithoutCurveShapeBehind)
{
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "Yes" : "No");
        const QString path = openProjectWithProfile();
        ASSERT_FALSE(path.isEmpty());
        fw::interaction().reset();

        bool openAfterFinish = false;
        QStringList asked;
        long rowAfter = 0;
        long colAfter = 0;
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            CVSFlexGrid& grid = *editor.GetSheet().GetPositionSettingPage().GetGrid();
            grid.SetCurrentRow(2); // the row for the next segment
            grid.SetCurrentCol(CCamPositionSettingPage::ColMasterEnd);
            grid.setFocus();
            userinput::keyClicks(&grid, "2");
            QWidget* cell = grid.indexWidget(grid.currentIndex());
            ASSERT_NE(cell, nullptr);
            userinput::keyClicks(cell, "00");
            userinput::keyClick(cell, Qt::Key_Return);
            QApplication::processEvents(); // the editor commits after the key
            ASSERT_EQ(grid.GetCellText(2, CCamPositionSettingPage::ColMasterEnd), "200");
            fw::interaction().answerNextMessageBox(leave ? fw::IDYES : fw::IDNO);
            userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
            QApplication::processEvents();
            openAfterFinish = editor.isVisible();
            asked = fw::interaction().shownTexts();
            rowAfter = grid.GetCurrentRow();
            colAfter = grid.GetCurrentCol();
            if (openAfterFinish)
                userinput::mouseClick(editor.GetDlgItemAs<QPushButton>(fw::IDCANCEL));
        });
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));

        EXPECT_EQ(asked, QStringList{"Segment 2 has no curve shape, so it is not part of the profile.\n"
                                     "Close the editor without it?"});
        EXPECT_EQ(openAfterFinish, !leave);
        if (!leave) {
            EXPECT_EQ(rowAfter, 2);
            EXPECT_EQ(colAfter, CCamPositionSettingPage::ColCurveShape) << "where the shape is chosen";
        }
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
        EXPECT_EQ(GetPrivateProfileSection("Profile_1", path),
                  (QStringList{"Download=TRUE", "Segment1=0,100,0,100,20,Straight Line",
                               "Points1=0,20,40,60,80,100"}));
        stop();
    }
}

} // namespace
