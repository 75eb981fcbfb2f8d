// The set-up wizard makes project data: after File > New Project or File > Edit Wizard the project
// is modified, and leaving it asks to save, so the wizard's values reach the project file. File > New
// Project asks for the open project's changes before the wizard runs.
#include "ParameterWindowDriveFixture.h"

#include "controls/VSFlexGrid.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "wizard/WizardFixture.h"

#include <QComboBox>

namespace {

// The sample motor series copied into the application folder.
struct ProjectMotorStore : WizardFixture
{
    using WizardFixture::copyMotorSeries;
};

class ProjectWizardDrive : public ParameterWindowDrive
{
protected:
    void SetUp() override
    {
        ParameterWindowDrive::SetUp();
        ProjectMotorStore::copyMotorSeries(TestAppFolder::buildAppFolder() + "/Motors",
                                           folder->filePath("Motors"));
        startWith({"--build", "320", "--database", folder->filePath("Quintaver.mdb")}, {}, 320);
        ASSERT_TRUE(goOnLine());
        fw::interaction().reset();
    }

    // Runs the wizard the command opens to its Finish with the motor and the control mode.
    void runWizard(int commandId, int mode)
    {
        bool finished = false;
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CWizSheet&>(dialog);
            WizardFixture::chooseMotor(sheet, "QRS", "QRS-200");
            ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
            WizardFixture::chooseComboData(
                sheet.m_pageDriverMode.GetDlgItemAs<QComboBox>(res::IDC_DRIVER_CONTROL_MODE), mode);
            while (!sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden())
                ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT)) << "on page " << sheet.GetActiveIndex();
            finished = sheet.PressButton(fw::PSBTN_FINISH);
        });
        command(commandId);
        ASSERT_TRUE(finished);
    }

    // The wizard the command opens: a motor chosen on its first page, then Cancel.
    void cancelWizardAfterTheMotor(bool& opened)
    {
        fw::interaction().answerNextModal([&opened](QDialog& dialog) {
            opened = true;
            auto& sheet = dynamic_cast<CWizSheet&>(dialog);
            WizardFixture::chooseMotor(sheet, "QRS", "QRS-200");
            ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT));
            sheet.PressButton(fw::PSBTN_CANCEL);
        });
    }

    // Pn000 as the parameters window shows it.
    QString shownPn000() const
    {
        auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
        return doc ? doc->m_pGrid->GetCellText(doc->m_pGrid->FindRow("Pn000", 1, CParametersView::ColId),
                                               CParametersView::ColValue)
                   : QString();
    }
    QString storedPn000(const QString& path) const
    {
        return GetPrivateProfileString("Parameters", "Pn000", "", 64, path);
    }
};

TEST_F(ProjectWizardDrive, TheWizardsValuesReachTheFileThroughTheSavePrompt)
{
    const QString path = folder->filePath("Axis.VUZ");

    // New Project, then Close Project: Yes and the Save As dialog write the new project.
    runWizard(res::ID_FILE_NEW, CWizSheet::kOptionBoardMode);
    ASSERT_TRUE(frame->IsModified());
    const QString optionBoard = shownPn000();
    fw::interaction().answerNextMessageBox(fw::IDYES);
    chooseFile(path);
    command(res::ID_FILE_CLOSE_PROJECT);
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Untitled ?"});
    EXPECT_EQ(app->m_nProjectState, 0);
    EXPECT_EQ(storedPn000(path), optionBoard);

    // Edit Wizard on the saved project, then Exit: Yes writes the changed set-up.
    fw::interaction().reset();
    chooseFile(path);
    command(res::ID_FILE_OPEN);
    ASSERT_FALSE(frame->IsModified());
    runWizard(res::ID_FILE_EDIT_WIZARD, CWizSheet::kProgrammingMode);
    ASSERT_TRUE(frame->IsModified());
    const QString programming = shownPn000();
    ASSERT_NE(programming, optionBoard);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Axis ?"});
    EXPECT_EQ(storedPn000(path), programming);
}

// File > New Project over a project with changes: "Save changes in Project ?" comes before the wizard,
// so that no answer throws the wizard's work away. What the answer and the wizard's end leave: which
// project is open, whether its changes are still asked for, and whether the next Download Parameters
// unlocks the drive for wizard values (only a finished wizard's new project has them).
struct NewOverChanges
{
    const char* name;
    int answer;          // to the save question
    bool wizardFinishes; // else it is cancelled after a motor was chosen
    bool newProject;     // the wizard's project replaced the open one
};

class NewProjectOverChangesDrive : public ProjectWizardDrive,
                                   public ::testing::WithParamInterface<NewOverChanges>
{};

TEST_P(NewProjectOverChangesDrive, AsksBeforeTheWizardAndUnlocksOnlyForTheWizardsProject)
{
    const NewOverChanges& c = GetParam();
    openProject("[Parameters]\r\nPn109=0\r\n");
    typeValue("Pn109", "5");
    ASSERT_TRUE(frame->IsModified());
    fw::interaction().reset();

    fw::interaction().answerNextMessageBox(c.answer);
    if (c.answer == fw::IDYES)
        fw::interaction().answerNextMessageBox(fw::IDYES); // to the conversion into the software's version
    bool wizardOpened = false;
    QStringList askedBeforeTheWizard;
    if (c.wizardFinishes) {
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            wizardOpened = true;
            askedBeforeTheWizard = fw::interaction().shownTexts();
            auto& sheet = dynamic_cast<CWizSheet&>(dialog);
            WizardFixture::chooseMotor(sheet, "QRS", "QRS-200");
            while (!sheet.GetDlgItem(fw::ID_WIZNEXT)->isHidden())
                ASSERT_TRUE(sheet.PressButton(fw::PSBTN_NEXT)) << "on page " << sheet.GetActiveIndex();
            sheet.PressButton(fw::PSBTN_FINISH);
        });
    } else {
        cancelWizardAfterTheMotor(wizardOpened);
    }
    command(res::ID_FILE_NEW);
    if (c.answer == fw::IDCANCEL) {
        EXPECT_FALSE(wizardOpened) << "Cancel at the question runs no wizard";
    } else {
        ASSERT_TRUE(wizardOpened);
    }
    if (wizardOpened && c.wizardFinishes) {
        EXPECT_EQ(askedBeforeTheWizard.value(0), "Save changes in Project ?");
    }
    const QStringList asked = fw::interaction().shownTexts();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.front(), "Save changes in Project ?");
    EXPECT_EQ(asked.count("Save changes in Project ?"), 1) << asked.join('|').toStdString();

    EXPECT_EQ(app->GetProjectName(), c.newProject ? "Untitled" : "Project");
    EXPECT_EQ(app->m_nProjectState, c.newProject ? 1 : 2);
    // The old project's changes are asked for again unless they were saved or given up for a new one.
    EXPECT_EQ(frame->IsModified(), c.newProject || c.answer != fw::IDYES);
    if (c.answer == fw::IDYES) {
        EXPECT_EQ(GetPrivateProfileString("Parameters", "Pn109", "", 16, folder->filePath("Project.VUZ")),
                  "5");
    }

    auto* doc = qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    takeDocument(*doc);
    fw::interaction().reset();
    command(res::ID_FILE_DOWNLOAD_PARAMETERS);
    ASSERT_TRUE(downloadEnds());
    const QStringList written = writes();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.front() == "20049153", c.newProject) << written.front().toStdString();
    EXPECT_EQ(dumped("lock"), "locked");
    EXPECT_TRUE(frame->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, NewProjectOverChangesDrive,
                         ::testing::Values(NewOverChanges{"CancelRunsNoWizard", fw::IDCANCEL, true, false},
                                           NewOverChanges{"NoThenWizardCancelled", fw::IDNO, false, false},
                                           NewOverChanges{"YesThenWizardCancelled", fw::IDYES, false, false},
                                           NewOverChanges{"NoThenFinish", fw::IDNO, true, true},
                                           NewOverChanges{"YesThenFinish", fw::IDYES, true, true}),
                         [](const ::testing::TestParamInfo<NewOverChanges>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
