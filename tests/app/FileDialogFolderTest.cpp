// Where the file dialogs start, reached through the menus: in the open project's folder, then in the
// folder a file of the same kind was last chosen in; never in the folder the program was started from.
// A print into a file proposes a name made from what is printed, in the folder of the last print.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "cam/CamDataGraphPage.h"
#include "cam/CamPropertySheet.h"
#include "cam/ElectronicCamDlg.h"
#include "fw/CommandRouter.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>

namespace {

class FileDialogFolder : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // What earlier programs of this test run remembered.
        QSettings(QStringLiteral("Vox"), QStringLiteral("Quintaver")).remove(QStringLiteral("File Folders"));
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        ASSERT_NE(QDir::currentPath(), QDir::homePath()) << "the test tells the two apart";
        fw::interaction().reset();
    }

    void command(int id)
    {
        frame->commandRouter().UpdateAllCommands();
        QAction* action = frame->commandRouter().action(id);
        ASSERT_TRUE(action && action->isEnabled()) << id;
        action->trigger();
    }

    // The folder the command's file dialog starts in; the dialog chooses the file, or is cancelled.
    QString dialogFolder(int id, const QString& chosen = {})
    {
        QString shown;
        fw::interaction().answerNextModal([&shown, chosen](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            shown = files.directory().absolutePath();
            if (chosen.isEmpty()) {
                files.reject();
                return;
            }
            files.selectFile(chosen);
            static_cast<QDialog&>(files).accept();
        });
        command(id);
        return shown;
    }

    // The file the print dialog proposes for a print into a file; the dialog is cancelled.
    static void recordProposedPrintFile(QString& proposed)
    {
        fw::interaction().answerNextModal([&proposed](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<QPrintDialog*>(&dialog), nullptr);
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            proposed = file->text();
            dialog.reject();
        });
    }

    CMainFrame* frame = nullptr;
};

TEST_F(FileDialogFolder, DialogsStartInTheProjectsFolderThenWhereTheirKindWasLastChosen)
{
    const QString projects = folder->filePath("projects");
    const QString logs = folder->filePath("logs");
    folder->writeFile("projects/Line.VUZ",
                      "[Versions]\r\nBuild=320\r\n[ECAM]\r\nProfiles=1,\r\n[Profile_1]\r\n"
                      "Segment1=0,100,0,100,20,Straight Line\r\nPoints1=0,20,40,60,80,100\r\n");
    QDir().mkpath(logs);

    // No project yet: the user's home folder.
    EXPECT_EQ(dialogFolder(res::ID_FILE_OPEN, projects + "/Line.VUZ"), QDir::homePath());
    ASSERT_EQ(app->GetProjectName(), "Line");

    const struct
    {
        const char* name;
        int command;
        QString chosen; // the file the dialog chooses; none: cancelled
        QString startsIn;
    } cases[] = {
        {"log, none chosen before", res::ID_MAINT_OPEN_LOG, logs + "/traffic.log", projects},
        {"motor", res::ID_MAINT_IMPORT_MOTOR, {}, projects},
        {"project", res::ID_FILE_OPEN, {}, projects},
        {"log, after one was chosen", res::ID_MAINT_OPEN_LOG, {}, logs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.command == res::ID_MAINT_OPEN_LOG &&
            frame->commandRouter().IsCommandEnabled(res::ID_MAINT_CLOSE_LOG))
            command(res::ID_MAINT_CLOSE_LOG);
        EXPECT_EQ(dialogFolder(c.command, c.chosen), c.startsIn);
    }

    // Print into a file: the title without its blank, and "Profile 1" for the cam editor's Data Graph.
    QString program;
    recordProposedPrintFile(program);
    command(res::ID_FILE_PRINT_PROGRAM);
    EXPECT_EQ(program, projects + "/Program.pdf");

    QString graph;
    fw::interaction().answerNextModal([&graph](QDialog& shown) {
        auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
        editor.GetSheet().SetActivePage(CCamPropertySheet::DataGraphPage);
        QApplication::processEvents();
        recordProposedPrintFile(graph);
        userinput::click(editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_PRINT));
        userinput::click(editor.GetDlgItemAs<QPushButton>(fw::IDOK));
    });
    command(res::ID_TOOLS_ELECTRONIC_CAM);
    EXPECT_EQ(graph, projects + "/Profile 1.pdf");
}

} // namespace
