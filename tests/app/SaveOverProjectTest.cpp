// Every save and export the windows offer, answered in the file dialog with the open project's file (by
// its name or through a link) and the replace question with Yes: nothing is written, the project file
// stays as it was and the message names the path. A file elsewhere is saved; one in a folder that does
// not exist is reported and nothing claims it was saved.
#include "fw/PropertySheet.h" // the wizard's Finish, which the print fixture answers with

#include "PrintFixture.h"

#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

enum class Window { Chart, Analysis, MainFrame };

struct SavePath
{
    const char* name;
    Window window;
    int command;
    const char* suffix;
    bool asksToReplace;  // the window asks itself; Qt's file dialog asks for the others
    const char* refusal; // "%1" the path
    const char* failure; // the start of the message of a write that fails, "%1" the path if it names it
};

const SavePath kSavePaths[] = {
    {"Save Chart", Window::Chart, res::ID_CHART_SAVE, "dat", true,
     "%1 is the project's file; the chart was not saved.", "The chart file %1 could not be written: "},
    {"Export graph data of the chart", Window::Chart, res::ID_CHART_EXPORT_DATA, "CSV", true,
     "%1 is the project's file; the graph data was not exported.", "The file %1 could not be written."},
    {"Save Graph as Picture of the chart", Window::Chart, res::ID_CHART_SAVE_PICTURE, "bmp", true,
     "%1 is the project's file; the picture was not saved.", "The file %1 could not be written."},
    {"Save of the mechanical analysis", Window::Analysis, res::ID_MECH_SAVE, "mai", true,
     "%1 is the project's file; the analysis was not saved.", "The analysis file %1 could not be written: "},
    {"Export graph data of the mechanical analysis", Window::Analysis, res::ID_MECH_EXPORT_DATA, "CSV", true,
     "%1 is the project's file; the graph data was not exported.",
     "The graph data file %1 could not be written: "},
    {"Save Graph As Picture of the mechanical analysis", Window::Analysis, res::ID_MECH_SAVE_PICTURE, "bmp",
     true, "%1 is the project's file; the picture was not saved.", "The file %1 could not be written."},
    {"Maintenance > Open Log File", Window::MainFrame, res::ID_MAINT_OPEN_LOG, "log", false,
     "%1 is the project's file; it was not opened as the log file.", "Failed to open file!"},
};

enum class Target { Project, LinkToProject, MissingFolder, OtherFile };

struct Outcome
{
    QStringList told;
    bool windowOpen = false; // the analysis window after the command
    bool logOpen = false;    // Maintenance > Close Log File enabled
};

class SaveOverProject : public PrintFixture
{
protected:
    // A new project saved as Save.VUZ in a new application folder; false when that failed.
    bool startWithSavedProject()
    {
        stop();
        freshFolder();
        startWithProject(QStringLiteral("ENG"));
        if (HasFatalFailure())
            return false;
        project = folder->filePath(QStringLiteral("Save.VUZ"));
        chooseFile(project);
        command(res::ID_FILE_SAVE_PROJECT);
        fw::interaction().reset();
        return QFile::exists(project) && !frame->IsModified();
    }

    // The next file dialog is answered with the path; a replace question of Qt's dialog counts as Yes.
    static void chooseFileReplacing(const QString& path)
    {
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.setOption(QFileDialog::DontConfirmOverwrite);
            files.selectFile(path);
            static_cast<QDialog&>(files).accept();
        });
    }

    // The save through its command, the file dialog answered with chosen and a replace question with Yes.
    Outcome save(const SavePath& path, const QString& chosen)
    {
        Outcome outcome;
        fw::interaction().reset();
        auto chooseAndRun = [&](const std::function<void()>& run) {
            chooseFileReplacing(chosen);
            if (path.asksToReplace)
                fw::interaction().answerNextMessageBox(fw::IDYES);
            run();
        };
        switch (path.window) {
        case Window::Chart:
            chooseAndRun([&] { command(path.command); });
            break;
        case Window::Analysis:
            fw::interaction().answerNextModal([](QDialog& warning) {
                EXPECT_NE(dynamic_cast<tuning::CMechWarningDlg*>(&warning), nullptr);
                QMetaObject::invokeMethod(&warning, "accept");
            });
            fw::interaction().answerNextModal([&](QDialog& shown) {
                auto& analysis = dynamic_cast<tuning::CMechanicalAnalysisDlg&>(shown);
                fw::interaction().reset(); // the warning and the window itself are no part of the save
                QAction* action = analysis.ToolBarAction(path.command);
                ASSERT_TRUE(action && action->isEnabled());
                chooseAndRun([&] { action->trigger(); });
                outcome.windowOpen = analysis.isVisible();
                outcome.told = fw::interaction().shownTexts();
                analysis.close();
            });
            command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
            return outcome;
        case Window::MainFrame:
            chooseAndRun([&] { command(path.command); });
            break;
        }
        outcome.told = fw::interaction().shownTexts();
        frame->commandRouter().UpdateAllCommands();
        outcome.logOpen = frame->commandRouter().action(res::ID_MAINT_CLOSE_LOG)->isEnabled();
        return outcome;
    }

    // The message of a failed write; the log's names no path.
    static QString failureText(const SavePath& path, const QString& chosen)
    {
        const QString text = QString::fromLatin1(path.failure);
        return text.contains(QStringLiteral("%1")) ? text.arg(chosen) : text;
    }

    QString targetPath(Target target, const QString& suffix) const
    {
        switch (target) {
        case Target::Project:
            return project;
        case Target::LinkToProject:
            return folder->filePath(QStringLiteral("Link.") + suffix);
        case Target::MissingFolder:
            return folder->filePath(QStringLiteral("Missing/Out.") + suffix);
        case Target::OtherFile:
            break;
        }
        return folder->filePath(QStringLiteral("Out.") + suffix);
    }

    QString project;
};

TEST_F(SaveOverProject, NoSaveReplacesTheProjectsFile)
{
    const Target targets[] = {Target::Project, Target::LinkToProject, Target::MissingFolder,
                              Target::OtherFile};
    for (const SavePath& path : kSavePaths) {
        SCOPED_TRACE(path.name);
        ASSERT_TRUE(startWithSavedProject());
        if (path.window == Window::Chart) {
            ASSERT_NE(openChart(), nullptr);
        }
        const QString suffix = QString::fromLatin1(path.suffix);
        const QString link = targetPath(Target::LinkToProject, suffix);
        ASSERT_TRUE(QFile::link(project, link));
        const QByteArray before = folder->readFile(QStringLiteral("Save.VUZ"));

        for (Target target : targets) {
            const QString chosen = targetPath(target, suffix);
            SCOPED_TRACE(chosen.toStdString());
            const Outcome outcome = save(path, chosen);
            const QString told = outcome.told.join(u'|');

            EXPECT_EQ(folder->readFile(QStringLiteral("Save.VUZ")), before)
                << "the project file is as it was";
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_FALSE(frame->IsModified());
            EXPECT_TRUE(outcome.windowOpen || path.window != Window::Analysis) << "the analysis window stays";
            switch (target) {
            case Target::Project:
            case Target::LinkToProject: {
                QStringList expected;
                if (path.asksToReplace)
                    expected << QFileInfo(chosen).fileName() + " already exists.\nDo you want to replace it?";
                expected << QString::fromLatin1(path.refusal).arg(chosen);
                EXPECT_EQ(outcome.told, expected);
                EXPECT_FALSE(outcome.logOpen);
                break;
            }
            case Target::MissingFolder:
                ASSERT_EQ(outcome.told.size(), 1) << told.toStdString();
                EXPECT_TRUE(outcome.told.constFirst().startsWith(failureText(path, chosen)))
                    << told.toStdString();
                EXPECT_FALSE(QFile::exists(chosen));
                EXPECT_FALSE(outcome.logOpen) << "no log is open";
                break;
            case Target::OtherFile:
                EXPECT_EQ(outcome.told, QStringList{});
                EXPECT_GT(QFileInfo(chosen).size(), 0);
                EXPECT_EQ(outcome.logOpen, path.window == Window::MainFrame);
                break;
            }
        }
        if (path.window == Window::MainFrame)
            command(res::ID_MAINT_CLOSE_LOG);
    }
}

} // namespace
