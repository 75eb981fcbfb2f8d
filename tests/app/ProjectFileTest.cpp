// Project files: the build check of Open, the save and reopen round trip, interrupted saves, the
// recent files and the project information.
#include "app/StartupFixture.h"

#include "app/CatalogueCommands.h"
#include "app/MainFrame.h"
#include "app/ProjectInfoDlg.h"
#include "app/PropPageProj.h"
#include "app/WorkspaceFrame.h"
#include "cam/CamDoc.h"
#include "cam/CamPointGeneration.h"
#include "cam/CamProfile.h"
#include "comm/CommandCatalogue.h"
#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/DocTemplate.h"
#include "fw/PropertySheet.h"
#include "parameters/ParametersDoc.h"
#include "platform/PrivateProfile.h"
#include "program/ProgramDoc.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

constexpr int kMoveProfile = 67; // six arguments

// Makes a small project of one program line. A null build leaves out the Build key but keeps the
// [Versions] section; "320" gives "Build=320" below it. Tests that append one line therefore
// expect two.
QByteArray ProjectWithBuild(const char* build)
{
    QByteArray text = "[Versions]\r\n";
    if (build)
        text += QByteArray("Build=") + build + "\r\n";
    return text + "[Program]\r\n1=Servo,On\r\n";
}

// Runs the whole application on project files in a temporary folder. A test calls startWith()
// first and then opens, makes or saves projects; those that loop over cases take a fresh folder at
// the start of each round and call stop() at its end, so that no round sees the files or windows
// of another.
class ProjectFile : public StartupFixture
{
protected:
    // Starts the program for the given drive version, where 320 stands for 3.20, and drops the
    // interactions recorded during start-up so that the messages counted later belong to the test.
    void startWith(int build)
    {
        ASSERT_TRUE(start(choose(build)));
        frame = app->GetMainFrame();
        fw::interaction().reset();
    }
    // The program, parameters and cam documents of the open project.
    CProgramDoc* program() const
    {
        // Looked up on every call and never kept, because closing a project sets the frame to null
        // and opening another brings a new document. Without a frame the result is null.
        return frame->m_pProgramFrame
                   ? qobject_cast<CProgramDoc*>(frame->m_pProgramFrame->GetActiveDocument())
                   : nullptr;
    }
    CParametersDoc* parameters() const
    {
        return frame->m_pParametersFrame
                   ? qobject_cast<CParametersDoc*>(frame->m_pParametersFrame->GetActiveDocument())
                   : nullptr;
    }
    CCamDoc* cams() const
    {
        return frame->m_pCamFrame ? qobject_cast<CCamDoc*>(frame->m_pCamFrame->GetActiveDocument()) : nullptr;
    }
    // Builds a program line as the document holds it. Name and argument count come from the
    // command's definition and the values are filled in by position, so the count does not depend
    // on how many values are passed. There must not be more values than m_values has places.
    CProgramLine lineOf(int opCode, const QStringList& values) const
    {
        CProgramLine line;
        app->FindCommand(line.m_definition, opCode);
        line.m_nOpCode = std::int16_t(opCode);
        line.m_strName = line.m_definition.name;
        line.m_nArgumentCount = std::uint8_t(line.m_definition.argumentCount);
        for (int i = 0; i < values.size(); ++i)
            line.m_values[size_t(i)] = values[i];
        return line;
    }
    // Makes a profile of one straight segment whose master runs from 0 to points * 10 in steps of
    // 10. The start counts as well, so there is one point more than asked for: profile(6) gives 7.
    static std::unique_ptr<CCamProfile> profile(int points)
    {
        auto made = std::make_unique<CCamProfile>();
        auto segment = std::make_unique<CCamSegment>();
        segment->masterEnd = points * 10;
        segment->slaveEnd = 100;
        segment->masterStep = 10;
        segment->curveShape = QStringLiteral("Straight Line");
        // The points have to be calculated before the segment is moved into the profile, since the
        // local pointer is empty afterwards.
        cam::CalcSegmentPoints(*segment, nullptr);
        made->AppendSegment(std::move(segment));
        return made;
    }
    // A new project made as the wizard would, with the documents filled by the test.
    void newProject()
    {
        // Takes the place of the wizard's dialog and reports it as finished at once.
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        app->OnFileNewProject();
        // The state is 0 without a project, 1 for a new one and 2 for one opened from a file.
        ASSERT_EQ(app->m_nProjectState, 1);
        ASSERT_NE(program(), nullptr);
        ASSERT_NE(parameters(), nullptr);
        ASSERT_NE(cams(), nullptr);
    }

    CMainFrame* frame = nullptr;
};

// The build is kept as text so that values which are not proper numbers, such as "3x0", can be
// written into the file too.
struct BuildCase
{
    const char* build; // nullptr: no key
    int softwareBuild;
    const char* message; // nullptr: opens; otherwise the start of the message
};

// WithParamInterface adds the parameter alone. ProjectFile is a googletest fixture already, and
// TestWithParam would bring in a second Test base.
class ProjectBuildCheck : public ProjectFile, public ::testing::WithParamInterface<BuildCase>
{};

// Writes a project with the given build and opens it. An accepted file gives state 2, its one
// program line and no message; a refused one leaves state 0 and exactly one message.
TEST_P(ProjectBuildCheck, OpensOnlyThreeDigitBuildsTheSoftwareCanRead)
{
    const BuildCase& c = GetParam();
    startWith(c.softwareBuild);
    folder->writeFile("Project.VUZ", ProjectWithBuild(c.build));
    const bool opened = app->OpenProject(folder->filePath("Project.VUZ"));
    if (!c.message) {
        EXPECT_TRUE(opened);
        EXPECT_EQ(app->m_nProjectState, 2);
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
        ASSERT_NE(program(), nullptr);
        EXPECT_EQ(program()->m_lines.size(), 1);
        return;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(app->m_nProjectState, 0);
    ASSERT_EQ(fw::interaction().shownTexts().size(), 1);
    // Only the start is compared, so a case may leave out how its message goes on.
    EXPECT_TRUE(fw::interaction().shownTexts().front().startsWith(QString::fromLatin1(c.message)))
        << fw::interaction().shownTexts().front().toStdString();
}

const char* const kOld = "This project file has been made in an old software version";
// 290 and 291 mark the lower limit. "0291" has the same value as 291 but four digits and is
// refused, as are two digits, a letter and a missing key. Above the limit the software's own build
// decides: 320 opens in software for 320 but not in software for 300.
INSTANTIATE_TEST_SUITE_P(
    Builds, ProjectBuildCheck,
    ::testing::Values(
        BuildCase{"291", 320, nullptr}, BuildCase{"300", 320, nullptr}, BuildCase{"320", 320, nullptr},
        BuildCase{"0291", 320, kOld}, BuildCase{"29", 320, kOld}, BuildCase{"290", 320, kOld},
        BuildCase{nullptr, 320, kOld}, BuildCase{"3x0", 320, kOld},
        BuildCase{"321", 320, "The project file is compatible with drive version 3.21 .\nThis project"},
        BuildCase{"320", 300,
                  "The project file is compatible with drive version 3.20 and software has been set "
                  "for drive version 3.00."}));

// Fills every kind of document, saves, closes and opens again, then compares both the documents
// and the text of the file's sections.
TEST_F(ProjectFile, ASavedProjectOpensBackTheSame)
{
    startWith(320);
    newProject();
    // Six values of 31 characters make one very long line in the file, which would show any
    // cutting off on the way there or back.
    const QString longValue(31, u'7');
    // The last line ends with an empty value, to see that it comes back as an empty sixth argument
    // and does not shift the fifth.
    program()->m_lines = {
        lineOf(kServoCommand, {"On"}),
        lineOf(kMoveProfile, {longValue, longValue, longValue, longValue, longValue, longValue}),
        lineOf(kMoveProfile, {"1", "2", "3", "4", "5", ""})};
    parameters()->Table().SetValue(parameters()->Table().FindRow("Pn103"), "40");
    // Added out of order on purpose, so that the check for sorted profiles below means something.
    // The point count differs by number, which ties each profile to its own points.
    for (int number : {3, 1, 2})
        cams()->AddProfile(number, 0, profile(number + 3));
    frame->ProjectInfo()->m_strName = "Axis 1";
    // Holds the three things that need care on a single line of the file: a line break, the
    // semicolon that stands for one, and the backslash that escapes.
    frame->ProjectInfo()->m_strDescription = "first line\r\nsecond; with a semicolon\r\nback\\slash";
    const QString path = folder->filePath("Round.VUZ");
    // A new project has no path yet, so SaveProject asks for one in the file dialog; this sets the
    // answer.
    chooseFile(path);
    ASSERT_TRUE(app->SaveProject());
    EXPECT_EQ(app->GetProjectPath(), path);
    EXPECT_FALSE(frame->IsModified());

    // Both sections are read before the project is opened again, so the later comparison shows
    // that opening did not change the file.
    const QStringList programSection = GetPrivateProfileSection("Program", path);
    const QStringList parametersSection = GetPrivateProfileSection("Parameters", path);
    // Closing first makes sure that what is checked below was read from the file and is not left
    // over from the old documents.
    app->CloseProject();
    ASSERT_TRUE(app->OpenProject(path));
    ASSERT_EQ(program()->m_lines.size(), 3);
    EXPECT_EQ(program()->m_lines[1].m_values[5], longValue);
    EXPECT_EQ(program()->m_lines[2].m_values[5], "");
    EXPECT_EQ(program()->m_lines[2].m_values[4], "5");
    EXPECT_EQ(GetPrivateProfileSection("Program", path), programSection);
    EXPECT_EQ(parameters()->Table().Value(parameters()->Table().FindRow("Pn103")), "40");
    // Compares the lines the reopened document would write with those in the file, and so covers
    // all parameters, not just the one changed above.
    EXPECT_EQ(parameters()->ParameterSectionLines(), parametersSection);
    ASSERT_EQ(cams()->Profiles().size(), 3u);
    EXPECT_EQ(cams()->Profiles()[0]->number, 1) << "profiles come back sorted";
    EXPECT_EQ(cams()->Profiles()[2]->number, 3);
    // Profile 3 was made by profile(6): the master goes from 0 to 60 in steps of 10, which is 7
    // points.
    EXPECT_EQ(cams()->Profiles()[2]->pointTotal, 7);
    EXPECT_EQ(frame->ProjectInfo()->m_strName, "Axis 1");
    EXPECT_EQ(frame->ProjectInfo()->m_strDescription,
              "first line\r\nsecond; with a semicolon\r\nback\\slash");
    EXPECT_EQ(GetPrivateProfileString("Versions", "Build", "", 16, path), "320");
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// Saving through a temporary file must not leave the project readable by its owner only.
TEST_F(ProjectFile, ASavedProjectHasTheUsersPermissionsOrThoseOfTheFileItReplaces)
{
    startWith(320);
    newProject();
    const QString path = folder->filePath("Shared.VUZ");
    chooseFile(path);
    // The mask belongs to the whole process, so it is set to a known value for this one save and
    // put back before the ASSERT below can leave the test. With 022 a new file gets read and write
    // for the owner and read for everyone else.
    const mode_t mask = ::umask(022);
    const bool saved = app->SaveProject();
    ::umask(mask);
    ASSERT_TRUE(saved);
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Qt also reports the rights of the current user, which repeat the owner's bits here; they are
    // masked out so that only owner, group and others are compared.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), readable);

    // Differs from what a new file got above, so the second save can pass only if it takes over
    // the rights of the file it replaces.
    const auto groupOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, groupOnly));
    frame->SetModified(true);
    ASSERT_TRUE(app->SaveProject());
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), groupOnly);
}

// Saves once, adds a line, and then makes each step of the next save fail in turn. After every
// failure the file must be byte for byte the same, and once nothing fails any more the same change
// must still be savable.
TEST_F(ProjectFile, ASaveThatFailsAtAnyStepLeavesTheOldFileWhole)
{
    startWith(320);
    newProject();
    program()->m_lines = {lineOf(kServoCommand, {"On"})};
    const QString path = folder->filePath("Kept.VUZ");
    chooseFile(path);
    ASSERT_TRUE(app->SaveProject());
    const QByteArray before = folder->readFile("Kept.VUZ");

    // Makes the program differ from the file, so that a save which got through would change the
    // bytes.
    program()->m_lines.append(lineOf(kServoCommand, {"Off"}));
    for (int failingStep = 0; failingStep < 6; ++failingStep) {
        SCOPED_TRACE(failingStep);
        fw::interaction().reset();
        frame->SetModified(true);
        // The hook is asked at each step, and its false makes that step fail. With failingStep 2,
        // steps 0 and 1 go through and the save breaks off at 2.
        frame->m_fnSaveStepHook = [failingStep](int step) { return step != failingStep; };
        EXPECT_FALSE(app->SaveProject());
        EXPECT_EQ(folder->readFile("Kept.VUZ"), before);
        EXPECT_TRUE(frame->IsModified()) << "a failed save keeps the project modified";
        EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
    }
    frame->m_fnSaveStepHook = nullptr;
    // The pattern finds names that go on after "Kept.VUZ.", hidden ones included; the project file
    // itself does not match, as nothing follows its ending.
    EXPECT_EQ(QDir(folder->path()).entryList({"*Kept.VUZ.*"}, QDir::Files | QDir::Hidden), QStringList{})
        << "no half-written file is left behind";
    EXPECT_TRUE(app->SaveProject());
    EXPECT_EQ(GetPrivateProfileSection("Program", path).size(), 2);
}

// Save Project, and Exit answered Yes, when the project's file was made read-only, deleted, or its folder
// replaced by a file since it was last saved: a file that cannot be replaced stays as it was, the project
// stays modified and open, and the user is told why.
TEST_F(ProjectFile, ASaveWhereTheFileCannotBeReplacedKeepsTheOldFileAndTheChanges)
{
    // Each case changes the disk after a first good save. Only the deleted file can be saved
    // again, because a new one can be made in its place.
    const struct
    {
        const char* name;
        std::function<void(const QString& folderPath)> spoil;
        bool saved;
        QString reason; // the message's line after the path
    } cases[] = {
        {"the file is read-only",
         [](const QString& dir) {
             // The folder stays writable, and on Unix that is enough to rename another file over
             // this one. The refusal therefore has to come from looking at the file's own rights.
             ASSERT_TRUE(QFile::setPermissions(dir + "/Kept.VUZ", QFile::ReadOwner | QFile::ReadGroup));
         },
         false, "\nThe file is read-only."},
        {"the file was deleted", [](const QString& dir) { ASSERT_TRUE(QFile::remove(dir + "/Kept.VUZ")); },
         true, ""},
        {"the folder is a file now",
         [](const QString& dir) {
             // A plain file now has the folder's name, so neither the project file nor a temporary
             // one can be made under that path.
             ASSERT_TRUE(QDir(dir).removeRecursively());
             QFile file(dir);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false, ""},
    };
    for (const bool exit : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (exit ? ", Exit" : ", Save Project"));
            freshFolder();
            startWith(320);
            newProject();
            // Shown so that isVisible() can tell below whether Exit really closed the window.
            frame->show();
            program()->m_lines = {lineOf(kServoCommand, {"On"})};
            // The project gets a folder of its own, so that a case can remove it without taking
            // away the fixture's folder.
            ASSERT_TRUE(QDir(folder->path()).mkdir("axis"));
            const QString dir = folder->filePath("axis");
            const QString path = dir + "/Kept.VUZ";
            chooseFile(path);
            // This first save gives the project its path; the one after the damage then writes
            // there without asking for a name.
            ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
            const QByteArray before = folder->readFile("axis/Kept.VUZ");
            ASSERT_FALSE(before.isEmpty());

            c.spoil(dir);
            program()->m_lines.append(lineOf(kServoCommand, {"Off"}));
            frame->SetModified(true);
            // Forgets the first save, so that the texts compared below are only those of the
            // command under test.
            fw::interaction().reset();
            if (exit) {
                fw::interaction().answerNextMessageBox(fw::IDYES);
                ASSERT_TRUE(frame->commandRouter().Execute(res::ID_APP_EXIT));
            } else {
                ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
            }
            // The expected texts in order: Exit asks first, Save Project does not, and a failed
            // save adds its message after that.
            QStringList told = exit ? QStringList{"Save changes in Kept ?"} : QStringList{};
            if (!c.saved)
                told << "The project could not be saved: " + path + c.reason;
            EXPECT_EQ(fw::interaction().shownTexts(), told);
            EXPECT_EQ(frame->IsModified(), !c.saved);
            // The window closes in one combination only: Exit with a save that worked.
            EXPECT_EQ(frame->isVisible(), !(exit && c.saved))
                << "the program goes on while the changes are unsaved";
            // When the folder has become a file there is nothing left to compare, so the old bytes
            // are checked only while the folder exists.
            if (c.saved) {
                EXPECT_EQ(GetPrivateProfileSection("Program", path).size(), 2);
            } else if (QFileInfo(dir).isDir()) {
                EXPECT_EQ(folder->readFile("axis/Kept.VUZ"), before);
            }
            if (QFileInfo(dir).isDir()) {
                // Lists hidden files too and expects the project file alone; in the case of the
                // deleted file this also shows that it is back.
                EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"Kept.VUZ"})
                    << "no temporary file is left";
            }
            frame->SetModified(false);
            stop();
        }
    }
}

// A project opened through a symbolic link is saved into the file the link leads to; the link stays.
TEST_F(ProjectFile, SavingThroughALinkWritesTheFileItLeadsTo)
{
    startWith(320);
    ASSERT_TRUE(QDir(folder->path()).mkdir("shared"));
    folder->writeFile("shared/Axis.VUZ", ProjectWithBuild("320"));
    const QString link = folder->filePath("Axis.VUZ");
    ASSERT_TRUE(QFile::link(folder->filePath("shared/Axis.VUZ"), link));
    // The project is opened by the link's name, so the program has to find the real file by itself
    // when it saves.
    chooseFile(link);
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
    program()->m_lines.append(lineOf(kServoCommand, {"Off"}));
    frame->SetModified(true);

    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_SAVE_PROJECT));
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
    EXPECT_FALSE(frame->IsModified());
    // Renaming a new file onto the link's own name would put a plain file in its place and leave
    // the shared one unchanged.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(GetPrivateProfileSection("Program", folder->filePath("shared/Axis.VUZ")).size(), 2);
    EXPECT_EQ(QDir(folder->filePath("shared")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Axis.VUZ"});
}

// The file says 300 and the software runs for 320, so saving would raise the file's build. No must
// leave the bytes alone and make SaveProject return false; Yes writes the file with 320.
TEST_F(ProjectFile, SavingAnOlderDriveVersionAsksFirst)
{
    startWith(320);
    folder->writeFile("Old.VUZ", ProjectWithBuild("300"));
    ASSERT_TRUE(app->OpenProject(folder->filePath("Old.VUZ")));
    const QByteArray before = folder->readFile("Old.VUZ");
    fw::interaction().answerNextMessageBox(fw::IDNO);
    EXPECT_FALSE(app->SaveProject());
    EXPECT_EQ(folder->readFile("Old.VUZ"), before);
    fw::interaction().answerNextMessageBox(fw::IDYES);
    EXPECT_TRUE(app->SaveProject());
    EXPECT_EQ(GetPrivateProfileString("Versions", "Build", "", 16, folder->filePath("Old.VUZ")), "320");
}

// Tries a file of a newer build and then one that does not exist. Both must fail before the open
// project is given up, so its state, its path and its single program document stay.
TEST_F(ProjectFile, AProjectThatCannotBeOpenedLeavesTheOpenOneAlone)
{
    startWith(320);
    folder->writeFile("Open.VUZ", ProjectWithBuild("320"));
    ASSERT_TRUE(app->OpenProject(folder->filePath("Open.VUZ")));
    folder->writeFile("Newer.VUZ", ProjectWithBuild("321"));
    EXPECT_FALSE(app->OpenProject(folder->filePath("Newer.VUZ")));
    EXPECT_FALSE(app->OpenProject(folder->filePath("Missing.VUZ")));
    EXPECT_EQ(fw::interaction().shownTexts().size(), 2) << "each failure is told once";
    EXPECT_EQ(app->m_nProjectState, 2);
    EXPECT_TRUE(app->GetProjectPath().endsWith("Open.VUZ"));
    EXPECT_EQ(app->GetProgramTemplate()->GetDocumentCount(), 1u);
}

// Opens five projects in turn. The list runs from the newest to the oldest and holds four, so it
// reads E, D, C, B and A has dropped out.
TEST_F(ProjectFile, TheRecentFilesKeepFourAcrossRestartsAndAskToSaveFirst)
{
    startWith(320);
    for (const char* name : {"A.VUZ", "B.VUZ", "C.VUZ", "D.VUZ", "E.VUZ"}) {
        folder->writeFile(name, ProjectWithBuild("320"));
        ASSERT_TRUE(app->OpenProject(folder->filePath(name)));
    }
    // The list has to survive the end of the program: after this restart it can come only from
    // what was stored.
    stop();
    startWith(320);
    const QStringList files = app->GetRecentFileList().GetFiles();
    ASSERT_EQ(files.size(), 4);
    EXPECT_TRUE(files.front().endsWith("E.VUZ"));
    EXPECT_TRUE(files.back().endsWith("B.VUZ"));

    // A project whose name differs only in letter case is another file: both stay listed.
    folder->writeFile("d.VUZ", ProjectWithBuild("320"));
    chooseFile(folder->filePath("d.VUZ"));
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
    EXPECT_EQ(app->GetRecentFileList().GetFiles(),
              (QStringList{folder->filePath("d.VUZ"), folder->filePath("E.VUZ"), folder->filePath("D.VUZ"),
                           folder->filePath("C.VUZ")}));
    // The menu texts are brought up to date by this call. Commands count from 0 and the shown
    // numbers from 1, so entry 2 reads "&3".
    frame->commandRouter().UpdateAllCommands();
    EXPECT_EQ(frame->commandRouter().action(res::ID_FILE_MRU_FILE1 + 2)->text(),
              "&3 " + folder->filePath("D.VUZ"));

    // Entry 1 is E.VUZ here. Opening it moves it to the top, so the same command further down
    // means d.VUZ, and Cancel at the prompt has to stop that one from replacing E.VUZ.
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_MRU_FILE1 + 1));
    ASSERT_TRUE(app->GetProjectPath().endsWith("E.VUZ"));
    frame->SetModified(true);
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDCANCEL);
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(fw::interaction().shownTexts().size(), 1) << "the save prompt";
    EXPECT_TRUE(app->GetProjectPath().endsWith("E.VUZ")) << "Cancel keeps the open project";
}

// A recent file that is gone is named in its message and leaves the list; one that exists but is refused
// stays.
TEST_F(ProjectFile, ARecentFileThatIsGoneLeavesTheListAfterItsMessage)
{
    const struct
    {
        const char* name;
        bool removed; // the file is deleted; otherwise it is rewritten for a newer build
        const char* message;
    } cases[] = {
        {"gone", true, "Can't open file %1.(Error = 2)"},
        {"refused", false, "The project file is compatible with drive version 3.21 ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        startWith(320);
        // Opened in this order, Second.VUZ heads the list and First.VUZ is entry 1, the one chosen
        // below.
        for (const char* name : {"First.VUZ", "Second.VUZ"}) {
            folder->writeFile(name, ProjectWithBuild("320"));
            ASSERT_TRUE(app->OpenProject(folder->filePath(name)));
        }
        const QString first = folder->filePath("First.VUZ");
        // Changed only after it has been opened, because a file gets into the list by being
        // opened.
        if (c.removed)
            QFile::remove(first);
        else
            folder->writeFile("First.VUZ", ProjectWithBuild("321"));
        fw::interaction().reset();

        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_MRU_FILE1 + 1));
        ASSERT_FALSE(fw::interaction().shownTexts().isEmpty());
        EXPECT_TRUE(
            fw::interaction().shownTexts().front().startsWith(QString(c.message).replace("%1", first)))
            << fw::interaction().shownTexts().front().toStdString();
        EXPECT_TRUE(app->GetProjectPath().endsWith("Second.VUZ"));
        // Compares only the head of the list: one entry when First.VUZ must be gone, two when it
        // must stay. Older entries behind them do not matter; contains() searches the whole list
        // for First.VUZ.
        const auto listed = [&] {
            const QStringList files = app->GetRecentFileList().GetFiles();
            return files.mid(0, c.removed ? 1 : 2);
        };
        const QStringList expected = c.removed ? QStringList{folder->filePath("Second.VUZ")}
                                               : QStringList{folder->filePath("Second.VUZ"), first};
        EXPECT_EQ(listed(), expected);
        EXPECT_EQ(app->GetRecentFileList().GetFiles().contains(first), !c.removed);

        // The next start lists the same.
        stop();
        // Checks the stored list and not just the one in memory, so an entry that was removed must
        // not come back.
        startWith(320);
        EXPECT_EQ(listed(), expected);
        EXPECT_EQ(app->GetRecentFileList().GetFiles().contains(first), !c.removed);
        stop();
    }
}

// "No" at the save prompt lets another project replace this one; when none does, the changes stay marked.
TEST_F(ProjectFile, AnOpenThatDoesNotHappenAfterNoKeepsTheChangesMarked)
{
    // The three ways in which no other project gets opened after No: the file dialog is cancelled,
    // the chosen file is refused, or the recent file no longer exists.
    enum class Open { Cancelled, Refused, RecentGone };
    const struct
    {
        const char* name;
        Open open;
        int command;
    } cases[] = {
        {"Open, dialog cancelled", Open::Cancelled, res::ID_FILE_OPEN},
        {"Open, a file of a newer build", Open::Refused, res::ID_FILE_OPEN},
        {"recent file no longer there", Open::RecentGone, res::ID_FILE_MRU_FILE1 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        startWith(320);
        fw::CommandRouter& router = frame->commandRouter();
        // Gone.VUZ is opened first and deleted only after Kept.VUZ has followed it, which makes it
        // entry 1 of the recent files while Kept.VUZ is the open project.
        folder->writeFile("Gone.VUZ", ProjectWithBuild("320"));
        ASSERT_TRUE(app->OpenProject(folder->filePath("Gone.VUZ")));
        folder->writeFile("Kept.VUZ", ProjectWithBuild("320"));
        ASSERT_TRUE(app->OpenProject(folder->filePath("Kept.VUZ")));
        QFile::remove(folder->filePath("Gone.VUZ"));
        folder->writeFile("Newer.VUZ", ProjectWithBuild("321"));
        program()->m_lines.append(lineOf(kServoCommand, {"Off"}));
        frame->SetModified(true);

        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(fw::IDNO);
        // The recent file gets no answer here because its path comes from the menu and no file
        // dialog opens.
        if (c.open == Open::Cancelled)
            fw::interaction().answerNextModal([](QDialog& dialog) { dialog.reject(); });
        else if (c.open == Open::Refused)
            chooseFile(folder->filePath("Newer.VUZ"));
        ASSERT_TRUE(router.Execute(c.command));
        // Only the first text is compared, as a refused or missing file has a message of its own
        // after the prompt.
        EXPECT_EQ(fw::interaction().shownTexts().front(), "Save changes in Kept ?");
        EXPECT_TRUE(app->GetProjectPath().endsWith("Kept.VUZ"));
        EXPECT_EQ(program()->m_lines.size(), 2);
        EXPECT_TRUE(frame->IsModified()) << "the changes are still only in the windows";

        // Exit must ask again. If No had cleared the mark, the program would now end without a
        // question and the added line would be lost.
        fw::interaction().reset();
        fw::interaction().answerNextMessageBox(fw::IDCANCEL);
        ASSERT_TRUE(router.Execute(res::ID_APP_EXIT));
        EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in Kept ?"});
        EXPECT_TRUE(frame->isVisible());
        frame->SetModified(false);
        stop();
    }
}

// Goes through three attempts on one open project: a cancelled wizard, a finished wizard whose
// save prompt is cancelled, and a real close. Only the last may end the project.
TEST_F(ProjectFile, ClosingEndsTheProjectAndACancelledWizardKeepsIt)
{
    startWith(320);
    folder->writeFile("P.VUZ", ProjectWithBuild("320"));
    ASSERT_TRUE(app->OpenProject(folder->filePath("P.VUZ")));
    app->m_fnRunWizard = [] { return int(fw::IDCANCEL); };
    app->OnFileNewProject();
    EXPECT_EQ(app->m_nProjectState, 2) << "a cancelled wizard changes nothing";

    // A finished wizard, then Cancel at the open project's save prompt: the open project stays as it was.
    program()->m_lines.append(lineOf(kServoCommand, {"Off"}));
    frame->SetModified(true);
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    fw::interaction().reset();
    fw::interaction().answerNextMessageBox(fw::IDCANCEL);
    ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_NEW));
    EXPECT_EQ(fw::interaction().shownTexts(), QStringList{"Save changes in P ?"});
    EXPECT_EQ(app->m_nProjectState, 2);
    EXPECT_TRUE(app->GetProjectPath().endsWith("P.VUZ"));
    EXPECT_EQ(program()->m_lines.size(), 2);
    EXPECT_TRUE(frame->IsModified());
    frame->SetModified(false);

    // The mark was cleared just above, so this close has no changes to ask about. It must leave no
    // project information, no program frame and no path in the title.
    app->OnFileCloseProject();
    EXPECT_EQ(app->m_nProjectState, 0);
    EXPECT_EQ(frame->ProjectInfo(), nullptr);
    EXPECT_EQ(frame->m_pProgramFrame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Quintaver");
}

// A project fresh from the wizard, or run through it again, counts as changed although nobody
// typed anything. Each case leaves it by closing, opening another or exiting, and must meet the
// save prompt first. Yes is tried with closing and Cancel with the other two.
TEST_F(ProjectFile, ANewOrReEditedProjectAsksToBeSavedBeforeItIsLeft)
{
    enum class Made { New, EditWizard };
    const struct
    {
        const char* name;
        Made made;
        int command;
        int answer;
    } cases[] = {
        {"new, closed", Made::New, res::ID_FILE_CLOSE_PROJECT, fw::IDYES},
        {"new, another opened", Made::New, res::ID_FILE_OPEN, fw::IDCANCEL},
        {"new, exit", Made::New, res::ID_APP_EXIT, fw::IDCANCEL},
        {"re-edited, closed", Made::EditWizard, res::ID_FILE_CLOSE_PROJECT, fw::IDYES},
        {"re-edited, another opened", Made::EditWizard, res::ID_FILE_OPEN, fw::IDCANCEL},
        {"re-edited, exit", Made::EditWizard, res::ID_APP_EXIT, fw::IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        startWith(320);
        fw::CommandRouter& router = frame->commandRouter();
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        QString path = folder->filePath("New.VUZ");
        if (c.made == Made::EditWizard) {
            path = folder->filePath("Saved.VUZ");
            folder->writeFile("Saved.VUZ", ProjectWithBuild("320"));
            chooseFile(path);
            ASSERT_TRUE(router.Execute(res::ID_FILE_OPEN));
            // Rules out that opening alone marks the project, so the mark checked after the wizard
            // has to come from the wizard.
            ASSERT_FALSE(frame->IsModified());
            ASSERT_TRUE(router.Execute(res::ID_FILE_EDIT_WIZARD));
        } else {
            ASSERT_TRUE(router.Execute(res::ID_FILE_NEW));
        }
        EXPECT_TRUE(frame->IsModified());
        // Kept for the Yes cases, where a change in the file's bytes proves that the save took
        // place.
        const QByteArray before = folder->readFile(QFileInfo(path).fileName());

        fw::interaction().reset();
        // The Cancel cases with Open set no file to choose, since the prompt comes before the file
        // dialog and Cancel ends the command there.
        fw::interaction().answerNextMessageBox(c.answer);
        if (c.answer == fw::IDYES && c.made == Made::New)
            chooseFile(path); // Save As: the project has no file yet
        ASSERT_TRUE(router.Execute(c.command));
        ASSERT_FALSE(fw::interaction().shownTexts().isEmpty());
        EXPECT_EQ(fw::interaction().shownTexts().front(),
                  QString("Save changes in %1 ?").arg(c.made == Made::New ? "Untitled" : "Saved"));
        if (c.answer == fw::IDYES) {
            EXPECT_EQ(app->m_nProjectState, 0);
            EXPECT_NE(folder->readFile(QFileInfo(path).fileName()), before) << "saved";
            EXPECT_EQ(GetPrivateProfileString("Versions", "Build", "", 16, path), "320");
        } else {
            EXPECT_NE(app->m_nProjectState, 0) << "Cancel keeps the project";
            EXPECT_NE(frame->m_pProgramFrame, nullptr);
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(frame->IsModified());
        }
        frame->SetModified(false);
        stop();
    }
}

// Saving must not put the file's name into the titles of the windows inside the main one; only the
// main window shows the path. The program window's title ends with a space, which the comparison
// includes.
TEST_F(ProjectFile, ASavedProjectsWindowsKeepTheirTitles)
{
    const struct
    {
        const char* name;
        int command;
        const char* savedAs; // the file chosen in the Save As dialog
    } cases[] = {
        {"Save Project", res::ID_FILE_SAVE_PROJECT, "Titles.VUZ"},
        {"Save Project As", res::ID_FILE_SAVE_PROJECT_AS, "Other.VUZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        startWith(320);
        folder->writeFile("Titles.VUZ", ProjectWithBuild("320"));
        chooseFile(folder->filePath("Titles.VUZ"));
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));
        // Save Project writes back to the file that was opened and asks nothing; only Save Project
        // As needs a file chosen for its dialog.
        const QString path = folder->filePath(c.savedAs);
        if (c.command == res::ID_FILE_SAVE_PROJECT_AS)
            chooseFile(path);
        ASSERT_TRUE(frame->commandRouter().Execute(c.command));
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(frame->m_pProgramFrame->windowTitle(), "Program ");
        EXPECT_EQ(frame->m_pParametersFrame->windowTitle(), "Parameters");
        EXPECT_EQ(frame->m_pCamFrame->windowTitle(), "Cam");
        EXPECT_EQ(frame->windowTitle(), "Quintaver - " + path);
        EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
        stop();
    }
}

// Opens the information dialog by mouse from the Project page, types a new name and leaves with OK
// or Cancel. Then it closes the project and looks in the file for the name that should be there.
TEST_F(ProjectFile, ProjectInformationFromTheTreeShowsTheFilesDateAndOKMarksTheProjectModified)
{
    const struct
    {
        const char* name;
        bool ok;
    } cases[] = {{"OK", true}, {"Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        startWith(320);
        folder->writeFile("Info.VUZ", "[Versions]\r\nBuild=320\r\n[ProjectInfo]\r\nProjectName=Axis\r\n");
        const QString path = folder->filePath("Info.VUZ");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The single digits show how the dialog writes them: day before month and with zeros,
        // "05/12/2006", but the time without, "7:8:9". Qt sets the time only through an open file,
        // hence the open above.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2006, 12, 5), QTime(7, 8, 9)),
                                     QFileDevice::FileModificationTime));
        file.close();
        chooseFile(path);
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_OPEN));

        // The user picks the Project page and double-clicks the information item.
        CPropSheet* sheet = frame->m_pWorkspaceFrame->Sheet();
        frame->m_pWorkspaceFrame->show();
        QTabBar* tabs = sheet->tabBar();
        userinput::click(tabs, tabs->tabRect(CWorkspaceFrame::kProjectPage).center());
        ASSERT_EQ(sheet->GetActiveIndex(), CWorkspaceFrame::kProjectPage);
        QTreeWidget* tree = frame->m_pWorkspaceFrame->ProjectPage()->Tree();
        // The item numbers start at 1 and a tree item's children at 0, hence the minus one.
        QTreeWidgetItem* item = tree->topLevelItem(0)->child(CPropPageProj::ProjectInformation - 1);
        QString date;
        QString time;
        fw::interaction().answerNextModal([&](QDialog& dialog) {
            auto& information = dynamic_cast<CProjectInfoDlg&>(dialog);
            date = information.GetDlgItemText(res::IDC_PROJECT_DATE);
            time = information.GetDlgItemText(res::IDC_PROJECT_TIME);
            auto* name = information.GetDlgItemAs<QLineEdit>(res::IDC_PROJECT_NAME);
            // Selects the old name so that typing replaces it; otherwise "Axis 2" would be added
            // to "Axis".
            name->selectAll();
            userinput::type(name, "Axis 2");
            information.GetDlgItemAs<QPushButton>(c.ok ? fw::IDOK : fw::IDCANCEL)->click();
        });
        const QPoint centre = tree->visualItemRect(item).center();
        userinput::doubleClick(tree->viewport(), centre);
        // Choosing the project file was a modal dialog too and there was no reset since, so the
        // information dialog is the second.
        EXPECT_EQ(fw::interaction().modalRunCount(), 2) << "the file dialog, then the information";
        EXPECT_EQ(date, "05/12/2006");
        EXPECT_EQ(time, "7:8:9");
        EXPECT_EQ(frame->IsModified(), c.ok);

        // Used only in the OK case. After Cancel the project is unchanged and closes without a
        // prompt, and the file keeps "Axis".
        fw::interaction().answerNextMessageBox(fw::IDYES);
        ASSERT_TRUE(frame->commandRouter().Execute(res::ID_FILE_CLOSE_PROJECT));
        EXPECT_EQ(GetPrivateProfileString("ProjectInfo", "ProjectName", "", 64, path),
                  c.ok ? "Axis 2" : "Axis");
        stop();
    }
}

struct DescriptionCase
{
    const char* text;
    const char* stored;
};

// The functions under test are static and need no running program, so this suite does without the
// start-up fixture.
class ProjectDescription : public ::testing::TestWithParam<DescriptionCase>
{};

// Checks both directions. A line break is stored as ";", a real semicolon as "\;" and a backslash
// as "\\", so the text fits on one line of the file and can be told apart again when it is read.
TEST_P(ProjectDescription, IsKeptWholeOnOneLine)
{
    const DescriptionCase& c = GetParam();
    EXPECT_EQ(CProjectInfoDlg::EncodeDescription(QString::fromLatin1(c.text)), QString::fromLatin1(c.stored));
    // Brings the expected text to CR LF line ends. The first replacement turns "one\r\ntwo" into
    // "one\r\r\ntwo" and the second takes the doubled CR out again; a lone "\n" would become
    // "\r\n".
    EXPECT_EQ(CProjectInfoDlg::DecodeDescription(QString::fromLatin1(c.stored)),
              QString::fromLatin1(c.text).replace("\n", "\r\n").replace("\r\r\n", "\r\n"));
}

// The backslashes are doubled by C++: "a\\;b" is a\;b in the file. Two line breaks alone give
// ";;", so blank lines are kept, and an empty text stays empty.
INSTANTIATE_TEST_SUITE_P(Texts, ProjectDescription,
                         ::testing::Values(DescriptionCase{"one\r\ntwo", "one;two"},
                                           DescriptionCase{"a;b", "a\\;b"},
                                           DescriptionCase{"c:\\x", "c:\\\\x"},
                                           DescriptionCase{"\r\n\r\n", ";;"}, DescriptionCase{"", ""}));

// A semicolon without a backslash before it is always read as a line break, so a file whose
// semicolons were never escaped shows its description split at each of them.
TEST(ProjectDescriptionOfOldFiles, ASemicolonIsALineBreak)
{
    EXPECT_EQ(CProjectInfoDlg::DecodeDescription("first;second"), "first\r\nsecond");
}

} // namespace
