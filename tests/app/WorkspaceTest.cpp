/*
 * Drives the workspace window with its Command and Project pages through a started application.
 * The command tree is filled from the catalogue; the work mode then decides each command's picture
 * and whether a double click passes its op code on or beeps. The project tree follows the open
 * project, and its items bring up the windows of the project's parts. Both trees feed one
 * description pane. The last tests run whole projects through opening, saving and closing, where
 * the trees, the layout and the file have to stay in step.
 */
#include "LayoutFixture.h"

#include "app/PropPageCmnd.h"
#include "app/PropPageProj.h"
#include "app/ScreenLayout.h"
#include "app/WorkspaceFrame.h"
#include "comm/CommandCatalogue.h"
#include "comm/InfoDlg.h"
#include "comm/ReplyDispatcher.h"
#include "comm/TerminalEngine.h"
#include "fw/CommandRouter.h"
#include "fw/Document.h"
#include "fw/Interaction.h"
#include "fw/PropertySheet.h"
#include "fw/ShowWindow.h"
#include "fw/WindowTag.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTreeWidget>

#include <set>
#include <vector>

namespace {

class WorkspaceTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        ASSERT_TRUE(start(pressOK));
        workspace = frame().m_pWorkspaceFrame;
        commands = workspace->CommandPage();
        // Takes the place of the real command editor: the op code of each command passed on is
        // recorded, and no existing program line may come with it.
        workspace->m_fnEditCommand = [this](int opCode, CProgramLine* line) {
            edited.push_back(opCode);
            EXPECT_EQ(line, nullptr);
        };
    }

    // The first command of the tree whose catalogue entry passes the test.
    QTreeWidgetItem* findCommand(const std::function<bool(const comm::CommandDefinition&)>& test)
    {
        // A tree item carries only the op code, so the flags are looked up in the catalogue. The
        // tree must have been filled before; the result is null when no command passes the test.
        QTreeWidget* tree = commands->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
                QTreeWidgetItem* item = tree->topLevelItem(i)->child(j);
                comm::CommandDefinition entry;
                if (comm::FindCommand(*app->m_pCommandList, entry,
                                      item->data(0, CPropPageCmnd::OpCodeRole).toInt()) &&
                    test(entry))
                    return item;
            }
        }
        return nullptr;
    }

    // The handler takes no item and works on the current one, so the item has to be selected
    // before the call.
    void doubleClick(QTreeWidgetItem* item)
    {
        item->treeWidget()->setCurrentItem(item);
        commands->OnDblClickTree();
    }

    CWorkspaceFrame* workspace = nullptr;
    CPropPageCmnd* commands = nullptr;
    std::vector<int> edited; // (QList of Qt 6.4 compares empty lists with a null memcmp)
};

TEST_F(WorkspaceTest, TheCommandTreeGroupsTheCatalogue)
{
    frame().FillCommandTree();
    QTreeWidget* tree = commands->Tree();
    ASSERT_GT(tree->topLevelItemCount(), 0);
    int commandItems = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        EXPECT_EQ(group->data(0, CPropPageCmnd::ImageRole).toInt(), CPropPageCmnd::kGroupImage);
        QStringList names;
        for (int j = 0; j < group->childCount(); ++j) {
            names << group->child(j)->text(0);
            comm::CommandDefinition entry;
            ASSERT_TRUE(comm::FindCommand(*app->m_pCommandList, entry,
                                          group->child(j)->data(0, CPropPageCmnd::OpCodeRole).toInt()));
            EXPECT_EQ(entry.group, group->text(0));
        }
        // Catalogue order, which is name order.
        QStringList sorted = names;
        // The names are compared without regard to case, so "Move" and "MOVE" count as equal and
        // "abs" comes before "MOVE".
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(names, sorted);
        commandItems += group->childCount();
    }
    // Catalogue entries whose group has no item in the tree are left out of the count. For the
    // others the totals must agree, so a command that is dropped or listed twice shows up.
    std::set<QString> groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups.insert(tree->topLevelItem(i)->text(0));
    int grouped = 0;
    for (const comm::CommandDefinition& entry : *app->m_pCommandList)
        grouped += groups.count(entry.group) ? 1 : 0;
    EXPECT_EQ(commandItems, grouped);
}

TEST_F(WorkspaceTest, CommandPicturesAndDoubleClicksFollowTheWorkMode)
{
    frame().FillCommandTree();
    const struct
    {
        int mode;
        // A pointer to the member, so that one loop can test a different flag in each mode through
        // e.*c.allowed.
        int comm::CommandDefinition::*allowed; // the flag that allows the command in the mode
    } cases[] = {
        {2, &comm::CommandDefinition::immediate},
        {3, &comm::CommandDefinition::sequential},
        {4, &comm::CommandDefinition::program},
        // Polling, a request outstanding, a variables transfer: nothing is allowed, whatever the flags.
        {1, &comm::CommandDefinition::immediate},
        {6, &comm::CommandDefinition::program},
        {5, &comm::CommandDefinition::immediate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Only modes 2, 3 and 4 have a flag of their own in the catalogue; in the other modes
        // listed here even a command with its flag set is refused.
        const bool listedMode = c.mode >= 2 && c.mode <= 4;
        commands->UpdateCommandImages(c.mode);
        EXPECT_EQ(commands->WorkMode(), c.mode);
        QTreeWidgetItem* allowed =
            findCommand([&](const comm::CommandDefinition& e) { return e.*c.allowed != 0; });
        QTreeWidgetItem* refused =
            findCommand([&](const comm::CommandDefinition& e) { return e.*c.allowed == 0; });
        ASSERT_NE(allowed, nullptr);
        ASSERT_NE(refused, nullptr);

        // Cleared for each case, since both the recorded op codes and the beeps are counted from
        // zero below.
        edited.clear();
        fw::interaction().reset();
        fw::interaction().setScripted(true);
        doubleClick(allowed);
        doubleClick(refused);
        EXPECT_EQ(allowed->data(0, CPropPageCmnd::ImageRole).toInt(),
                  listedMode ? CPropPageCmnd::kAvailableImage : CPropPageCmnd::kUnavailableImage);
        EXPECT_EQ(refused->data(0, CPropPageCmnd::ImageRole).toInt(), CPropPageCmnd::kUnavailableImage);
        const int opCode = allowed->data(0, CPropPageCmnd::OpCodeRole).toInt();
        EXPECT_EQ(edited, listedMode ? std::vector<int>{opCode} : std::vector<int>{});
        // In modes 2 to 4 only the refused command beeps, which makes one. In the others both
        // double clicks are refused, which makes two.
        EXPECT_EQ(fw::interaction().beepCount(), listedMode ? 1 : 2);
    }
}

TEST_F(WorkspaceTest, EnterActsLikeADoubleClickAndKeepsTheFocusInTheTree)
{
    frame().FillCommandTree();
    // In mode 2 the immediate flag decides, so the command looked up next by that flag is one that
    // may be edited.
    commands->UpdateCommandImages(2);
    QTreeWidget* tree = commands->Tree();
    QTreeWidgetItem* immediate =
        findCommand([](const comm::CommandDefinition& e) { return e.immediate != 0; });
    ASSERT_NE(immediate, nullptr);
    const struct
    {
        QTreeWidgetItem* item;
        std::vector<int> edited; // (QList of Qt 6.4 compares empty lists with a null memcmp)
    } cases[] = {
        {immediate, {immediate->data(0, CPropPageCmnd::OpCodeRole).toInt()}},
        {tree->topLevelItem(0), {}}, // a group: nothing
    };
    for (const auto& c : cases) {
        edited.clear();
        tree->setCurrentItem(c.item);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent returns after the key has been handled, yet the edit must not have happened by
        // then. It runs from the event queue, which processEvents empties.
        QApplication::sendEvent(tree, &enter);
        EXPECT_TRUE(edited.empty()); // posted: not yet
        QApplication::processEvents();
        EXPECT_EQ(edited, c.edited);
    }
}

// A group differs from a refused command: it neither passes anything on nor beeps, whether it has
// commands below it or not.
TEST_F(WorkspaceTest, GroupsAndEmptyGroupsDoNothingOnADoubleClick)
{
    comm::CommandDefinition move;
    move.name = "MOVE";
    move.opCode = 12;
    move.group = "Motion";
    // The flags count as set when they are not zero, so -1 allows the command just as 1 would.
    move.immediate = -1;
    // The items at the top come from the list of group names, not from the commands, so "Empty"
    // gets an item although no command belongs to it.
    commands->FillCommandTree({"Motion", "Empty"}, {move}, 2);
    QTreeWidget* tree = commands->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
    fw::interaction().setScripted(true);
    for (int i = 0; i < 2; ++i)
        doubleClick(tree->topLevelItem(i));
    EXPECT_TRUE(edited.empty());
    EXPECT_EQ(fw::interaction().beepCount(), 0);
}

TEST_F(WorkspaceTest, TheDescriptionPaneShowsTheSelectedItem)
{
    comm::CommandDefinition move;
    move.name = "MOVE";
    move.opCode = 12;
    move.group = "Motion";
    move.description = "Moves the axis";
    commands->FillCommandTree({"Motion"}, {move}, 4);
    QTreeWidget* tree = commands->Tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(workspace->Description(), "Moves the axis");
    tree->setCurrentItem(tree->topLevelItem(0));
    // A group has no description of its own, so the pane shows its name.
    EXPECT_EQ(workspace->Description(), "Motion");

    // The Project page writes to the same pane, so selecting one of its items replaces the text
    // left by the Command page.
    frame().UpdateProjectTree("/projects/Line.VUZ");
    QTreeWidget* project = workspace->ProjectPage()->Tree();
    project->setCurrentItem(project->topLevelItem(0)->child(1));
    // The part names end in a blank, both in the tree and in the pane, and the comparison is
    // exact.
    EXPECT_EQ(workspace->Description(), "Parameters ");
}

TEST_F(WorkspaceTest, TheProjectTreeNamesTheProjectAndItsParts)
{
    const struct
    {
        const char* file; // nullptr: File > New Project
        const char* name;
    } cases[] = {
        {"Line 3.VUZ", "Line 3"},
        {"v1.2.VUZ", "v1.2"},
        {nullptr, "Untitled"},
    };
    // Answers the new project wizard with Finish, so that ID_FILE_NEW runs through without a
    // dialog waiting for input.
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.file ? folder->filePath(c.file) : QString();
        if (c.file) {
            folder->writeFile(c.file, "[Versions]\r\nBuild=320\r\n");
            chooseFile(path);
            ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_OPEN));
        } else {
            ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_NEW));
        }
        EXPECT_EQ(frame().GetProjectName(), c.name);
        EXPECT_EQ(frame().GetProjectPath(), path);
        // The title shows the whole path of a project opened from a file, while the tree's root
        // shows only the name. Just the last extension is cut off: "v1.2.VUZ" becomes "v1.2". A
        // new project has an empty path and is called "Untitled" in both places.
        EXPECT_EQ(frame().windowTitle(), "Quintaver - " + (c.file ? path : QString("Untitled")));
        QTreeWidget* tree = workspace->ProjectPage()->Tree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        const QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), c.name);
        QStringList parts;
        for (int i = 0; i < root->childCount(); ++i)
            parts << root->child(i)->text(0);
        EXPECT_EQ(parts, (QStringList{"Program ", "Parameters ", "Cam ", "Project Information "}));
    }

    // Closing the project empties the tree and hides the workspace.
    workspace->show();
    // The answer has to be queued before the command, because the question about saving comes up
    // while the command runs.
    fw::interaction().answerNextMessageBox(fw::IDNO); // the new project is not saved
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_CLOSE_PROJECT));
    EXPECT_EQ(workspace->ProjectPage()->Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_EQ(frame().windowTitle(), "Quintaver");
}

// A name wider than the workspace scrolls; it is never cut to "Project Informati...".
TEST_F(WorkspaceTest, TreeNamesAreShownWholeInANarrowWorkspace)
{
    frame().UpdateProjectTree(QStringLiteral("/projects/A project with a rather long name.VUZ"));
    workspace->show();
    workspace->resize(120, 300);
    QTreeWidget* tree = workspace->ProjectPage()->Tree();
    // Opened fully, so that the names of the parts count towards the column's width as well as the
    // root's.
    tree->expandAll();
    QApplication::processEvents();
    // QTreeView makes sizeHintForColumn protected while QAbstractItemView has it public, hence the
    // call through the base class. The column must be at least as wide as its widest item.
    EXPECT_GE(tree->columnWidth(0), static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0));
    EXPECT_GT(tree->columnWidth(0), tree->viewport()->width()) << "the tree scrolls sideways";
}

TEST_F(WorkspaceTest, AProjectPartShowsItsWindowOrBeepsWithoutOne)
{
    // The program window has to exist before the tree is built below, since the tree is tied to
    // the windows present at that moment. Without it the Program item would beep like Cam.
    ASSERT_NE(app->GetProgramTemplate()->OpenDocumentFile(QString(), true), nullptr);
    fw::ChildFrame* program = frame().m_pProgramFrame;
    ASSERT_NE(program, nullptr);
    frame().UpdateProjectTree("/projects/Line.VUZ");
    EXPECT_EQ(program->GetActiveDocument()->GetTitle(), "Program ");
    // Hidden here, so that finding it visible after the loop proves that the double click brought
    // it up.
    program->ActivateFrame(fw::SW_HIDE);

    QTreeWidget* tree = workspace->ProjectPage()->Tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    fw::interaction().setScripted(true);
    // The part constants start one above the child positions, hence the "- 1" when an item is
    // fetched.
    const struct
    {
        QTreeWidgetItem* item;
        int beeps;
    } cases[] = {
        {root, 0},                                               // the root: nothing
        {root->child(CPropPageProj::Program - 1), 0},            // shown
        {root->child(CPropPageProj::Cam - 1), 1},                // no cam frame when the tree was built
        {root->child(CPropPageProj::ProjectInformation - 1), 1}, // no project information either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->text(0).toStdString());
        // Resetting for each case makes the beep count that of a single double click.
        fw::interaction().reset();
        fw::interaction().setScripted(true);
        tree->setCurrentItem(c.item);
        workspace->ProjectPage()->OnDblClickTree();
        EXPECT_EQ(fw::interaction().beepCount(), c.beeps);
    }
    EXPECT_TRUE(program->isVisible());
    // The later double clicks, which only beep, must leave the program window active.
    EXPECT_EQ(frame().MDIGetActive(), program);

    // A window destroyed after the tree was built beeps too.
    program->DestroyFrame();
    QApplication::processEvents();
    // The count starts again at zero, so the one beep comes from the item whose window is gone.
    // The item itself is still in the tree and must not lead to the destroyed frame.
    fw::interaction().reset();
    fw::interaction().setScripted(true);
    tree->setCurrentItem(root->child(CPropPageProj::Program - 1));
    workspace->ProjectPage()->OnDblClickTree();
    EXPECT_EQ(fw::interaction().beepCount(), 1);
}

// Closing is accepted but only hides the window. The main frame's pointer stays valid and the tag
// "PROJ" is kept, so the workspace can be shown again later.
TEST_F(WorkspaceTest, ClosingTheWorkspaceHidesIt)
{
    workspace->show();
    EXPECT_TRUE(workspace->close());
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_EQ(frame().m_pWorkspaceFrame, workspace);
    EXPECT_EQ(fw::GetWindowTag(workspace), "PROJ");
}

TEST_F(WorkspaceTest, InformationWindowsAreCentredOnTheMainFrame)
{
    frame().showNormal();
    // A known place for the main frame: its centre is near 450, 330 on the screen.
    frame().setGeometry(100, 80, 700, 500);
    QApplication::processEvents();
    // A reply the dispatcher cannot read is reported in an information window.
    comm::DriveExchange exchange;
    // Too short to hold an error reply, so formatting fails and one information window is opened
    // instead.
    exchange.reply = "N0";
    EXPECT_FALSE(frame().Session().Dispatcher().FormatDriveError(exchange));
    ASSERT_EQ(frame().m_infoMessages.Count(), 1);
    CInfoMessageDlg* window = frame().m_infoMessages.Windows().front();
    EXPECT_TRUE(window->isWindow());
    // The information window is a window of its own, with its geometry in screen coordinates, so
    // the frame's centre is mapped to the screen before the two are compared.
    const QPoint centre = frame().mapToGlobal(frame().rect().center());
    // Within a few pixels: the window settles its size when it is shown.
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 8);
    EXPECT_GE(window->width(), window->sizeHint().width());
}

} // namespace

namespace {

using ProjectWorkspaceTest = LayoutFixture;

TEST_F(ProjectWorkspaceTest, OpeningSavingAndClosingAProjectDriveTheTreesAndTheLayout)
{
    ASSERT_TRUE(start(pressOK));
    // Clears what the start-up left in the interaction record before the project is opened.
    fw::interaction().reset();
    // ScreenPos=EDITPOS selects the program edit layout, which is checked below by its kind, by
    // the visible workspace and by the hidden parameters window.
    folder->writeFile("Line.VUZ", "[Versions]\r\nBuild=320\r\n[GENERAL]\r\nScreenPos=EDITPOS\r\n"
                                  "[Program]\r\n1=Servo,On\r\n");
    const QString path = folder->filePath("Line.VUZ");
    ASSERT_TRUE(app->OpenProject(path));

    CWorkspaceFrame& workspace = *frame().m_pWorkspaceFrame;
    EXPECT_EQ(frame().GetProjectName(), "Line");
    EXPECT_EQ(frame().windowTitle(), "Quintaver - " + path);
    EXPECT_GT(workspace.CommandPage()->Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(frame().m_nLayoutKind, kProgramEditScreen);
    EXPECT_TRUE(workspace.isVisible());
    EXPECT_FALSE(frame().m_pParametersFrame->isVisible());

    // The work mode the user picks sets the command pictures.
    frame().SetMode(3);
    EXPECT_EQ(workspace.CommandPage()->WorkMode(), 3);

    // Saving writes the layout sections.
    frame().m_pWorkspaceFrame->setGeometry(5, 6, 210, 300);
    // Records where the windows stand now. It comes before the save so that the new geometry of
    // the workspace is what reaches the file.
    frame().CaptureUserScreen();
    ASSERT_TRUE(app->SaveProject());
    EXPECT_EQ(GetPrivateProfileString("GENERAL", "ScreenPos", "", 64, path), "EDITPOS");
    EXPECT_EQ(GetPrivateProfileString("USERSCREEN", "PROJ", "", 512, path), "44,0,1,-1,-1,-1,-1,5,6,215,306");

    app->OnFileCloseProject();
    EXPECT_EQ(workspace.ProjectPage()->Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(workspace.isVisible());
    // The recorded placements go with the project, so those of this one cannot be carried over
    // into the next.
    EXPECT_TRUE(frame().UserScreen().isEmpty());
}

} // namespace

namespace {

using WorkspaceDescriptionTest = LayoutFixture;

TEST_F(WorkspaceDescriptionTest, AnotherProjectOpenedTakesTheCommandDescriptionAway)
{
    ASSERT_TRUE(start(pressOK));
    for (const char* name : {"First.VUZ", "Second.VUZ"})
        folder->writeFile(name, "[Versions]\r\nBuild=320\r\n");
    // The file for the open dialog is chosen before the command that shows it, as is done for the
    // second project below.
    chooseFile(folder->filePath("First.VUZ"));
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_OPEN));

    // The user picks a command on the Command page: its description shows below.
    CWorkspaceFrame& workspace = *frame().m_pWorkspaceFrame;
    workspace.show();
    ASSERT_TRUE(userinput::clickTab(workspace.Sheet()->tabBar(), "Command"));
    QTreeWidget* tree = workspace.CommandPage()->Tree();
    QTreeWidgetItem* command = nullptr;
    comm::CommandDefinition entry;
    // Both loops stop as soon as a command is found. That also keeps the entry filled in by the
    // last lookup, whose description is compared after the click; a further lookup would overwrite
    // it.
    for (int i = 0; i < tree->topLevelItemCount() && !command; ++i) {
        QTreeWidgetItem* group = tree->topLevelItem(i);
        for (int j = 0; j < group->childCount() && !command; ++j) {
            if (comm::FindCommand(*app->m_pCommandList, entry,
                                  group->child(j)->data(0, CPropPageCmnd::OpCodeRole).toInt()) &&
                !entry.description.isEmpty())
                command = group->child(j);
        }
    }
    ASSERT_NE(command, nullptr);
    // An item inside a closed group or scrolled out of view has no place to click on. It is opened
    // and scrolled to, and the events are run, before its rectangle is asked for.
    tree->expandItem(command->parent());
    tree->scrollToItem(command);
    QApplication::processEvents();
    // visualItemRect is given in the viewport's coordinates, so the click goes to the viewport and
    // not to the tree itself.
    userinput::click(tree->viewport(), tree->visualItemRect(command).center());
    EXPECT_EQ(workspace.Description(), entry.description);

    chooseFile(folder->filePath("Second.VUZ"));
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_OPEN));
    EXPECT_EQ(frame().GetProjectName(), "Second");
    // The text belonged to a command selected while the first project was open, and must not stay
    // beside the second.
    EXPECT_EQ(workspace.Description(), "");
}

} // namespace
