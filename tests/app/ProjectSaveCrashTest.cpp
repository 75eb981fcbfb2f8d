// Project saves killed in the middle: the project file is always one whole version.
#include "app/StartupFixture.h"

#include "app/CatalogueCommands.h"
#include "app/MainFrame.h"
#include "app/ProjectInfoDlg.h"
#include "fw/ChildFrame.h"
#include "fw/PropertySheet.h"
#include "program/ProgramDoc.h"
#include "support/KilledWriter.h"

namespace {

// Holds what the process that is to be killed needs: newProject fills frame, and the
// DISABLED_Project test then saves through it.
class ProjectSaveWriter : public StartupFixture
{
protected:
    // A new project with a long program, made as the wizard would.
    bool newProject()
    {
        if (!start(choose(320)))
            return false;
        frame = app->GetMainFrame();
        // The wizard's answer has to be in place before OnFileNewProject, which would otherwise
        // have nothing to stand for the user's Finish.
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        app->OnFileNewProject();
        auto* program = frame->m_pProgramFrame
                            ? qobject_cast<CProgramDoc*>(frame->m_pProgramFrame->GetActiveDocument())
                            : nullptr;
        if (!program || !frame->ProjectInfo())
            return false;
        CProgramLine line;
        app->FindCommand(line.m_definition, kServoCommand);
        line.m_nOpCode = kServoCommand;
        line.m_strName = line.m_definition.name;
        line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
        line.m_values[0] = QStringLiteral("On");
        program->m_lines = QList<CProgramLine>(1000, line);
        return true;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(ProjectSaveWriter, DISABLED_Project)
{
    // Without the variable no project is made and frame stays null, so the save callback below may
    // only run in a process that has it set.
    if (qEnvironmentVariableIsSet("QUINTAVER_KILLED_WRITER_FILE")) {
        ASSERT_TRUE(newProject());
    }
    killed_writer::RunWriter([this](const QString& path, int version) {
        frame->ProjectInfo()->m_strName = QStringLiteral("Version %1").arg(version);
        // Version 0 has an empty description and the others "second", so the versions differ in
        // more than the digit in the name.
        frame->ProjectInfo()->m_strDescription = version ? QStringLiteral("second") : QString();
        return frame->SaveProject(path);
    });
}

// The first argument is the GoogleTest name of the writer, fixture and test, and must change with
// them. The DISABLED_ prefix keeps the writer out of ordinary runs.
TEST(ProjectSaveCrash, KilledSavesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills("ProjectSaveWriter.DISABLED_Project", "Project.VUZ",
                                         killed_writer::kKillsInCi);
}

TEST(ProjectSaveCrash, DISABLED_HundredKilledSavesLeaveAWholeFile)
{
    killed_writer::ExpectWholeAfterKills("ProjectSaveWriter.DISABLED_Project", "Project.VUZ",
                                         killed_writer::kKillsInLongRun);
}

} // namespace
