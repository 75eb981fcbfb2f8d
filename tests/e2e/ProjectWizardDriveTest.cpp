// The set-up wizard makes project data: after File > New Project or File > Edit Wizard the project
// is modified, and leaving it asks to save, so the wizard's values reach the project file.
#include "ParameterTransferFixture.h"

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

class ProjectWizardDrive : public ParameterTransfer
{
protected:
    void SetUp() override
    {
        ParameterTransfer::SetUp();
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

} // namespace
