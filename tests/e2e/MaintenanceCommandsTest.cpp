// The maintenance commands that need no drive: the motor import into the motor folders, the network
// tool, and the commands' prompts and tool-tips.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "comm/NetworkTool.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QStatusBar>

#include <signal.h>

namespace {

// Each test runs against a freshly started program. Imports read their source from the "incoming"
// subfolder and are judged by what then lies under "Motors". Tests reach the import either through
// the menu action and its file dialog or by calling the frame directly.
class MaintenanceCommands : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use frame
        // without checking it.
        ASSERT_NE(frame, nullptr);
    }
    // A motor file of the series (no [GENERAL] series key when it is null).
    QString motorFile(const QString& name, const char* series, const QByteArray& body = "[Motor Data]\r\n")
    {
        QByteArray contents = body;
        // The series goes into a section of its own after the body: "Series9" with the default
        // body gives [Motor Data], [GENERAL], MOTOR_SERIES=Series9.
        if (series)
            contents += QByteArray("[GENERAL]\r\nMOTOR_SERIES=") + series + "\r\n";
        folder->writeFile("incoming/" + name, contents);
        return folder->filePath("incoming/" + name);
    }
    void importThroughTheMenu(const QString& path)
    {
        // The answer must be queued before the trigger, because the modal dialog blocks inside
        // trigger() until something closes it. The path is captured by value, so the handler keeps
        // its own copy.
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectFile(path);
            // QFileDialog declares accept() protected while QDialog has it public. The call
            // through the base reference compiles and still runs the file dialog's override.
            static_cast<QDialog&>(files).accept();
        });
        // Brings the enabled state up to date first; a disabled QAction ignores trigger().
        frame->commandRouter().UpdateAllCommands();
        QAction* action = frame->commandRouter().action(res::ID_MAINT_IMPORT_MOTOR);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }

    CMainFrame* frame = nullptr;
};

TEST_F(MaintenanceCommands, AnImportedMotorLandsInItsSeriesFolderAndAReplacementIsAskedFor)
{
    QDir().mkpath(folder->filePath("incoming"));
    importThroughTheMenu(motorFile("M1.ZBM", "Series9", "[Motor Data]\r\nversion=1\r\n"));
    EXPECT_TRUE(fw::interaction().shownMessages().empty());
    const QString target = "Motors/Series9/M1.ZBM";
    EXPECT_TRUE(folder->readFile(target).contains("version=1"));

    // The same source name with new contents: the version found in the target tells whether the
    // old file was kept (1) or replaced (2).
    motorFile("M1.ZBM", "Series9", "[Motor Data]\r\nversion=2\r\n");
    fw::interaction().answerNextMessageBox(fw::IDNO);
    EXPECT_FALSE(frame->ImportMotorFile(folder->filePath("incoming/M1.ZBM")));
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(fw::interaction().shownTexts().constFirst().endsWith(
        "M1.ZBM already exists.\nDo you want to replace it ?"));
    EXPECT_TRUE(folder->readFile(target).contains("version=1"));

    fw::interaction().answerNextMessageBox(fw::IDYES);
    EXPECT_TRUE(frame->ImportMotorFile(folder->filePath("incoming/M1.ZBM")));
    EXPECT_TRUE(folder->readFile(target).contains("version=2"));
}

TEST_F(MaintenanceCommands, AMotorFileWithoutASeriesGoesToUnknown)
{
    QDir().mkpath(folder->filePath("incoming"));
    EXPECT_TRUE(frame->ImportMotorFile(motorFile("Plain.ZBM", nullptr)));
    EXPECT_TRUE(QFileInfo::exists(folder->filePath("Motors/Unknown/Plain.ZBM")));
}

class MaintenanceBadSeries : public MaintenanceCommands, public ::testing::WithParamInterface<const char*>
{};

TEST_P(MaintenanceBadSeries, ASeriesThatIsNotAPlainFolderNameIsRefused)
{
    QDir().mkpath(folder->filePath("incoming"));
    // Taken after "incoming" exists, so writing the source file does not alter this top-level
    // list; only something the import adds or removes there would.
    const QStringList before = QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_FALSE(frame->ImportMotorFile(motorFile("Evil.ZBM", GetParam())));
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(fw::interaction().shownTexts().constFirst().contains("cannot name a folder"));
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // With the series "..", Motors/../Evil.ZBM would be exactly this path.
    EXPECT_FALSE(QFileInfo::exists(folder->filePath("Evil.ZBM")));
}

// Both separators are covered; the C++ literal "..\\x" is the text ..\x.
INSTANTIATE_TEST_SUITE_P(Names, MaintenanceBadSeries, ::testing::Values("..", "../..", "a/b", "..\\x", "."));

TEST_F(MaintenanceCommands, ACopyThatFailsIsReported)
{
    QDir().mkpath(folder->filePath("incoming"));
    // A file where the series folder would be: the folder cannot be made.
    QDir().mkpath(folder->filePath("Motors"));
    folder->writeFile("Motors/Blocked", "not a folder");
    // "Blocked" is a valid folder name, so the refusal here comes from the file system and not
    // from the check of the name.
    EXPECT_FALSE(frame->ImportMotorFile(motorFile("M2.ZBM", "Blocked")));
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(fw::interaction().shownTexts().constFirst().startsWith("The motor file could not be copied"));
}

TEST_F(MaintenanceCommands, TheNetworkToolRunsTheConfiguredCommandAndIsClosed)
{
    const QString ini = folder->filePath("VUZ.INI");
    EXPECT_FALSE(frame->StartNetworkTool(folder->filePath("RAVAZIV.eze")));
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    EXPECT_TRUE(fw::interaction().shownTexts().constFirst().startsWith(
        "No network configuration tool is installed."));

    // The exec replaces the shell with sleep, so the started process is the sleep itself and no
    // child is left behind when it is ended. The entry is written after the failed start, so the
    // setting has to be looked up again at the next one.
    WritePrivateProfileString("NETWORK", "NETTOOL", "/bin/sh -c \"exec sleep 30\"", ini);
    ASSERT_TRUE(frame->StartNetworkTool(folder->filePath("RAVAZIV.eze")));
    EXPECT_TRUE(frame->IsNetworkToolRunning());
    EXPECT_TRUE(frame->StartNetworkTool(folder->filePath("RAVAZIV.eze"))) << "a running tool is kept";
    frame->CloseNetworkTool();
    EXPECT_FALSE(frame->IsNetworkToolRunning());

    const qint64 id = frame->LaunchNetworkTool("/bin/sleep", {"30"}, folder->path());
    ASSERT_NE(id, 0);
    stop();
    // Signal 0 delivers nothing and only asks whether the process exists. An ended but unreaped
    // child would still count as existing, so the tool must also have been waited for.
    EXPECT_EQ(::kill(pid_t(id), 0), -1) << "the program's end closes the tool";
}

TEST_F(MaintenanceCommands, APromptShowsOnTheStatusBarAndItsShortTextIsTheToolTip)
{
    QAction* open = frame->commandRouter().action(res::ID_FILE_OPEN);
    EXPECT_EQ(open->statusTip(), "Open an existing project");
    EXPECT_EQ(open->toolTip(), "Open Project");
    // Sends the frame the status tip event that hovering over the menu entry would send.
    open->showStatusText(frame);
    EXPECT_EQ(frame->statusBar()->currentMessage(), "Open an existing project");
    EXPECT_EQ(frame->commandRouter().action(res::ID_RUN_HOME)->toolTip(), "Home");
}

} // namespace
