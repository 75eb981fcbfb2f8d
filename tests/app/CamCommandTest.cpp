// Tools > Electronic Cam from the main frame: the editor opens on the project's cam document and
// what it adds is in the cam list and in the saved project.
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "cam/CamDoc.h"
#include "cam/CamView.h"
#include "cam/ElectronicCamDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CamCommand : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        fw::interaction().reset();
    }

    QAction* electronicCam()
    {
        frame->commandRouter().UpdateAllCommands();
        return frame->commandRouter().action(res::ID_TOOLS_ELECTRONIC_CAM);
    }

    CCamDoc* cams() const
    {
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

    CMainFrame* frame = nullptr;
};

TEST_F(CamCommand, WithoutAProjectTheEditorCannotOpen)
{
    EXPECT_FALSE(electronicCam()->isEnabled());
    EXPECT_FALSE(frame->commandRouter().Execute(res::ID_TOOLS_ELECTRONIC_CAM));
    EXPECT_EQ(fw::interaction().modalRunCount(), 0);
}

TEST_F(CamCommand, ProfilesAddedInTheEditorAreListedAndSavedWithTheProject)
{
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    app->OnFileNewProject();
    ASSERT_NE(cams(), nullptr);
    ASSERT_NE(camList(), nullptr);
    frame->SetModified(false);

    CCamDoc* editedDocument = nullptr;
    fw::interaction().answerNextModal([&](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        editedDocument = editor.GetDocument();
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
        static_cast<QDialog&>(files).accept();
    });
    ASSERT_TRUE(app->SaveProject());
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

} // namespace
