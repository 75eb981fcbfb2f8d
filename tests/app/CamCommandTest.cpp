// Tools > Electronic Cam from the main frame: the editor opens on the project's cam document and
// what it adds is in the cam list and in the saved project.
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "cam/CamDoc.h"
#include "cam/CamPropertySheet.h"
#include "cam/CamView.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/Chart2D.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/PropertySheet.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Starts the application on database build 320 for each test and reads the cams from two sides:
// the document behind the cam frame and the rows shown in the cam list. Comparing both shows
// whether the view followed the document.
class CamCommand : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        // Drops what the start-up recorded, so that counts and texts belong to the test alone.
        fw::interaction().reset();
    }

    QAction* electronicCam()
    {
        // The action's enabled state is brought up to date first; otherwise it could still be that
        // of the project state before.
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(res::ID_TOOLS_ELECTRONIC_CAM);
    }

    CCamDoc* cams() const
    {
        // Null while there is no cam frame or its document is of another type, so a test that
        // opens a project asserts on it before using the profiles.
        return frame->m_pCamFrame ? qobject_cast<CCamDoc*>(frame->m_pCamFrame->GetActiveDocument()) : nullptr;
    }
    CVSFlexGrid* camList() const
    {
        auto* view = frame->m_pCamListFrame ? qobject_cast<CCamView*>(frame->m_pCamListFrame->GetActiveView())
                                            : nullptr;
        return view ? view->GetGrid() : nullptr;
    }
    QStringList listedNumbers() const
    {
        QStringList numbers;
        // The header rows are skipped, so the list holds profile numbers only, in the order shown.
        for (long row = CCamView::HeaderRows; row < camList()->GetRows(); ++row)
            numbers << camList()->GetCellText(row, CCamView::ColNumber);
        return numbers;
    }
    QStringList documentNumbers() const
    {
        QStringList numbers;
        for (const auto& profile : cams()->Profiles())
            numbers << QString::number(profile->number);
        return numbers;
    }

    // A project file with profile 3 of one straight segment and profile 12 without segments, opened with
    // File > Open.
    void openCamProject()
    {
        // Master 0 to 100 in steps of 20 makes five steps and therefore the six values of Points1.
        // Profile_12 has an empty section: it exists, but has no segment.
        folder->writeFile("Cams.VUZ", "[Versions]\r\nBuild=320\r\n[ECAM]\r\nProfiles=3,12,\r\n"
                                      "[Profile_3]\r\nSegment1=0,100,0,100,20,Straight Line\r\n"
                                      "Points1=0,20,40,60,80,100\r\n[Profile_12]\r\n");
        // The answer is set up before the command, because Execute returns only after the file
        // dialog has closed.
        chooseFile(folder->filePath("Cams.VUZ"));
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
    }

    CMainFrame* frame = nullptr;
};

// Checks the disabled action and also the command run directly, which must be refused without a
// dialog.
TEST_F(CamCommand, WithoutAProjectTheEditorCannotOpen)
{
    EXPECT_FALSE(electronicCam()->isEnabled());
    EXPECT_FALSE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));
    EXPECT_EQ(fw::interaction().modalRunCount(), 0);
}

TEST_F(CamCommand, ProfilesAddedInTheEditorAreListedAndSavedWithTheProject)
{
    // Stands in for the wizard and reports Finish, so that the new project is made without running
    // its pages.
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    app->OnFileNewProject();
    ASSERT_NE(cams(), nullptr);
    ASSERT_NE(camList(), nullptr);
    // Cleared so that the modified flag checked after the editor closes can only come from the
    // added profiles.
    frame->SetModified(false);

    CCamDoc* editedDocument = nullptr;
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        editedDocument = editor.GetDocument();
        // Entered as 12, then 3, but expected as 3, 12 below: profiles are ordered by number, not
        // by the order of entry.
        for (const char* number : {"12", "3"}) {
            editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText(number);
            editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE)->click();
        }
        editor.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
    });
    ASSERT_TRUE(electronicCam()->isEnabled());
    electronicCam()->trigger();

    EXPECT_EQ(fw::interaction().modalRunCount(), 1);
    EXPECT_EQ(editedDocument, cams());
    EXPECT_EQ(documentNumbers(), (QStringList{"3", "12"}));
    EXPECT_EQ(listedNumbers(), (QStringList{"3", "12"}));
    EXPECT_TRUE(frame->IsModified());

    const QString path = folder->filePath("Cams.VUZ");
    fw::interaction().answerNextModal([path](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        files.selectFile(path);
        // QFileDialog's own accept is protected; called through QDialog it is accessible, and
        // being virtual it still runs the file dialog's version.
        static_cast<QDialog&>(files).accept();
    });
    ASSERT_TRUE(app->SaveProject());
    // Closing and opening again makes the checks below read what the file holds, not what was left
    // in memory.
    app->CloseProject();
    EXPECT_FALSE(electronicCam()->isEnabled());
    ASSERT_TRUE(app->OpenProject(path));
    ASSERT_NE(cams(), nullptr);
    EXPECT_EQ(documentNumbers(), (QStringList{"3", "12"}));
    EXPECT_EQ(listedNumbers(), (QStringList{"3", "12"}));

    // The editor opens on the reopened project's profiles.
    QStringList inEditor;
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        // Taken anew, since the earlier pointer belonged to the document of the project that was
        // closed.
        editedDocument = editor.GetDocument();
        for (long row = 1; row < editor.GetProfileGrid()->GetRows(); ++row)
            inEditor << editor.GetProfileGrid()->GetCellText(row, CElectronicCamDlg::ColNumber);
    });
    electronicCam()->trigger();
    EXPECT_EQ(editedDocument, cams());
    EXPECT_EQ(inEditor, (QStringList{"3", "12"}));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

// A double click in the cam list opens the editor on the profile of the row clicked; the header rows and
// the empty area below the profiles open nothing.
TEST_F(CamCommand, OnlyAProfilesRowOpensTheEditorOnADoubleClick)
{
    openCamProject();
    ASSERT_NE(camList(), nullptr);
    // Cell positions and clicks need a list on screen, so the command is run only when the list is
    // hidden.
    if (!camList()->isVisible()) {
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_VIEW_CAM_LIST));
    }
    CVSFlexGrid& list = *camList();
    ASSERT_TRUE(list.isVisible());
    // Lets pending layout work finish before cell positions are measured.
    QApplication::processEvents();
    ASSERT_EQ(listedNumbers(), (QStringList{"3", "12"}));

    const auto cellCentre = [&list](long row) {
        return list.visualRect(list.model()->index(int(row), CCamView::ColNumber)).center();
    };
    // Ten pixels under the last profile's row, in the same column, so that only the height differs
    // from a click on a profile.
    const QPoint belowRows(cellCentre(CCamView::HeaderRows + 1).x(),
                           list.visualRect(list.model()->index(CCamView::HeaderRows + 1, 0)).bottom() + 10);
    ASSERT_LT(belowRows.y(), list.viewport()->height()) << "the list has room below its rows";
    const struct
    {
        const char* name;
        QPoint at;
        int opened; // the profile the editor shows; 0 when it does not open
    } cases[] = {
        {"first profile", cellCentre(CCamView::HeaderRows), 3},
        {"download size header", cellCentre(0), 0},
        {"column header", cellCentre(1), 0},
        {"below the rows", belowRows, 0},
        {"second profile", cellCentre(CCamView::HeaderRows + 1), 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that opens nothing leaves its dialog answer unused; without the reset it would
        // still be waiting in the next case.
        fw::interaction().reset();
        int shown = 0;
        fw::interaction().answerNextModal([&shown](QDialog& dialog) {
            const CCamProfile* profile = dynamic_cast<CElectronicCamDlg&>(dialog).GetCurrentProfile();
            // -1 means the editor opened without a current profile, which differs from 0, where it
            // did not open at all.
            shown = profile ? profile->number : -1;
            dialog.reject();
        });
        userinput::doubleClick(list.viewport(), c.at);
        QApplication::processEvents();
        EXPECT_EQ(fw::interaction().modalRunCount(), c.opened ? 1 : 0);
        EXPECT_EQ(shown, c.opened);
    }
}

// The drive takes cam profiles 1 to 255 (its profile field has two hexadecimal digits): the editor makes no
// profile that could never be downloaded, and says why.
TEST_F(CamCommand, TheEditorMakesOnlyProfilesTheDriveTakes)
{
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_NEW));
    fw::interaction().reset();
    fw::interaction().answerNextModal([](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        // The two sides of the limit: 256 is 0x100 and needs a third digit, 255 is 0xFF. The
        // second one also shows that the editor goes on working after a refusal.
        for (const char* number : {"256", "255"}) {
            userinput::retype(editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER), number);
            userinput::click(editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE));
        }
        userinput::click(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
    });
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Invalid profile number\nThe drive takes cam profiles numbered 1 to 255."});
    EXPECT_EQ(documentNumbers(), QStringList{"255"});
    EXPECT_EQ(listedNumbers(), QStringList{"255"});
}

// A profile without segments shows its one point (1, 10) on the Data Graph page, not empty axes.
TEST_F(CamCommand, TheDataGraphOfAProfileWithoutSegmentsShowsItsPoint)
{
    openCamProject();
    // An ASSERT inside the handler leaves only the handler, so -1 remains when the pixels were
    // never counted and the last check fails too.
    int marked = -1;
    fw::interaction().answerNextModal([&marked](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        CVSFlexGrid& profiles = *editor.GetProfileGrid();
        // Row 0 is the header, so row 2 is the second profile, number 12.
        userinput::click(
            profiles.viewport(),
            profiles.visualRect(profiles.model()->index(2, CElectronicCamDlg::ColNumber)).center());
        ASSERT_EQ(editor.GetCurrentProfile()->number, 12);
        editor.GetSheet().SetActivePage(CCamPropertySheet::DataGraphPage);
        QApplication::processEvents();
        auto* chart = editor.GetSheet().GetDataGraphPage().findChild<CChart2D*>();
        ASSERT_NE(chart, nullptr);
        long x = 0;
        long y = 0;
        // x and y receive the place of the data point (1, 10) in the chart's pixels, which is
        // where the image is examined.
        chart->GetChartGroups().GetItem(1).Method10(1.0, 10.0, &x, &y);
        const QImage image = chart->grab().toImage();
        const QRect around(int(x) - 5, int(y) - 5, 11, 11);
        // The 11 by 11 square must lie inside the image, because the loop reads each of its
        // pixels.
        ASSERT_TRUE(image.rect().contains(around));
        // The corner, five pixels from the point both ways, serves as background, so the marker
        // must not reach it. Of the 121 pixels, those with another colour are counted.
        const QRgb background = image.pixel(around.topLeft());
        marked = 0;
        for (int py = around.top(); py <= around.bottom(); ++py)
            for (int px = around.left(); px <= around.right(); ++px)
                marked += image.pixel(px, py) != background ? 1 : 0;
        userinput::click(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
    });
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));
    EXPECT_GE(marked, 12) << "a point a user can see, not a dot of a pixel or two";
}

} // namespace
