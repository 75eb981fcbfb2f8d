// Every save, export and print the windows offer, answered in the file dialog (the print dialog) with
// the open project's file (by its name or through a link) and the replace question with Yes: nothing
// is written, the project file stays as it was and the message names the path. A file elsewhere is
// written; one in a folder that does not exist is reported and nothing claims it was saved. A German
// user reads these messages in German, and those of chart and analysis files that cannot be loaded.
#include "fw/PropertySheet.h" // the wizard's Finish, which the print fixture answers with

#include "PrintFixture.h"

#include "cam/ElectronicCamDlg.h"
#include "fw/ChildFrame.h"
#include "platform/IniFile.h"
#include "support/MouseInput.h"
#include "tuning/MechWarningDlg.h"
#include "tuning/MechanicalAnalysisDlg.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace {

// The window decides how save() reaches a command: Chart and MainFrame commands go through the
// frame, those of Analysis through the toolbar of a window that is open only inside withAnalysis.
enum class Window { Chart, Analysis, MainFrame };

// The messages in English and German.
struct Told
{
    // Both texts are UTF-8, since the German ones hold umlauts; text() decodes them and leaves
    // "%1" for the caller to fill.
    const char* english;
    const char* german;
};

struct SavePath
{
    const char* name;
    Window window;
    // A command of the frame, or for Window::Analysis the id by which ToolBarAction finds the
    // button.
    int command;
    // Without the dot: "dat" makes the targets Link.dat, Missing/Out.dat and Out.dat.
    const char* suffix;
    bool asksToReplace; // the window asks itself; Qt's file dialog asks for the others
    Told refusal;       // "%1" the path
    Told failure;       // the start of the message of a write that fails, "%1" the path if it names it
};

// Each row runs through all four targets in English and through a refusal and a failed write in
// German, so a new save command is covered by adding its row here.
const SavePath kSavePaths[] = {
    {"Save Chart",
     Window::Chart,
     res::ID_CHART_SAVE,
     "dat",
     true,
     {"%1 is the project's file; the chart was not saved.",
      "%1 ist die Datei des Projekts; das Diagramm wurde nicht gespeichert."},
     {"The chart file %1 could not be written: ", "Die Diagrammdatei %1 konnte nicht geschrieben werden: "}},
    {"Export graph data of the chart",
     Window::Chart,
     res::ID_CHART_EXPORT_DATA,
     "CSV",
     true,
     {"%1 is the project's file; the graph data was not exported.",
      "%1 ist die Datei des Projekts; die Grafikdaten wurden nicht exportiert."},
     {"The file %1 could not be written.", "Die Datei %1 konnte nicht geschrieben werden."}},
    {"Save Graph as Picture of the chart",
     Window::Chart,
     res::ID_CHART_SAVE_PICTURE,
     "bmp",
     true,
     {"%1 is the project's file; the picture was not saved.",
      "%1 ist die Datei des Projekts; das Bild wurde nicht gespeichert."},
     {"The file %1 could not be written.", "Die Datei %1 konnte nicht geschrieben werden."}},
    {"Save of the mechanical analysis",
     Window::Analysis,
     res::ID_MECH_SAVE,
     "mai",
     true,
     {"%1 is the project's file; the analysis was not saved.",
      "%1 ist die Datei des Projekts; die Analyse wurde nicht gespeichert."},
     {"The analysis file %1 could not be written: ",
      "Die Analysedatei %1 konnte nicht geschrieben werden: "}},
    {"Export graph data of the mechanical analysis",
     Window::Analysis,
     res::ID_MECH_EXPORT_DATA,
     "CSV",
     true,
     {"%1 is the project's file; the graph data was not exported.",
      "%1 ist die Datei des Projekts; die Grafikdaten wurden nicht exportiert."},
     {"The graph data file %1 could not be written: ",
      "Die Grafikdatendatei %1 konnte nicht geschrieben werden: "}},
    {"Save Graph As Picture of the mechanical analysis",
     Window::Analysis,
     res::ID_MECH_SAVE_PICTURE,
     "bmp",
     true,
     {"%1 is the project's file; the picture was not saved.",
      "%1 ist die Datei des Projekts; das Bild wurde nicht gespeichert."},
     {"The file %1 could not be written.", "Die Datei %1 konnte nicht geschrieben werden."}},
    {"Maintenance > Open Log File",
     Window::MainFrame,
     res::ID_MAINT_OPEN_LOG,
     "log",
     false,
     {"%1 is the project's file; it was not opened as the log file.",
      "%1 ist die Datei des Projekts; sie wurde nicht als Protokolldatei geöffnet."},
     {"Failed to open file!", "Die Datei konnte nicht geöffnet werden!"}},
};

// The windows that print, each through its print command.
enum class PrintingWindow { Chart, Analysis, CamEditor, Program, Parameters };

struct PrintPath
{
    const char* name;
    PrintingWindow window;
    int command; // of the frame; the cam editor's page to print from
};

// The cam editor has three rows because its print button is tried on three of its pages; the
// others have one row for each window.
const PrintPath kPrintPaths[] = {
    {"Print Chart", PrintingWindow::Chart, res::ID_CHART_PRINT},
    {"Print of the mechanical analysis", PrintingWindow::Analysis, res::ID_MECH_PRINT},
    {"Print of the cam editor's Position Setting", PrintingWindow::CamEditor,
     CCamPropertySheet::PositionSettingPage},
    {"Print of the cam editor's Data List", PrintingWindow::CamEditor, CCamPropertySheet::DataListPage},
    {"Print of the cam editor's Data Graph", PrintingWindow::CamEditor, CCamPropertySheet::DataGraphPage},
    {"File > Print Program", PrintingWindow::Program, res::ID_FILE_PRINT_PROGRAM},
    {"File > Print Parameters", PrintingWindow::Parameters, res::ID_FILE_PRINT_PARAMETERS},
};

const Told kPrintRefusal = {"%1 is the project's file; nothing was printed.",
                            "%1 ist die Datei des Projekts; es wurde nichts gedruckt."};

// A chart file (opened with Open Chart) or an analysis file (the analysis' Open) that cannot be loaded.
struct BadFile
{
    const char* name;
    Window window;
    // Written to the file byte for byte, so text beyond ASCII has to be in the encoding the loader
    // expects.
    QByteArray text;
    QString german; // the whole message, "%1" the path
};

// Samples are numbered from 1 and have five values each. As the section stays open at the end, a
// caller can append sample 3 to chartSamples(2), or start a new section.
QByteArray chartSamples(int count)
{
    QByteArray text = "[GRAPH DATA]\n";
    for (int k = 1; k <= count; ++k)
        text += QByteArray::number(k) + "=0.25,1.00,2.00,0.00,0.00\n";
    return text;
}

// Larger than any file the program writes.
QByteArray oversized(const QByteArray& head)
{
    // The filler alone is MaxFileSize bytes long, so the head, the ';' and the line end push the
    // file over the limit whatever the head is.
    return head + ';' + QByteArray(platform::IniFile::MaxFileSize, 'x') + '\n';
}

std::vector<BadFile> badFiles()
{
    const char* chart = "Die Diagrammdatei %1 kann nicht geladen werden: ";
    const char* analysis = "Die Analysedatei %1 kann nicht geladen werden: ";
    // Joins the common start and the reason but leaves "%1" open, because the path is known only
    // once the test has a folder.
    auto told = [](const char* start, const char* reason) {
        return QString::fromUtf8(start) + QString::fromUtf8(reason);
    };
    // Each text has one defect that its message names. 1001 samples are one more than the 1000
    // allowed, and Size=3 with two points gives "2 ihrer 3 Punkte". The bytes \xc2\xb1 are the
    // UTF-8 form of the ± in the expected message.
    return {
        {"another kind of file", Window::Chart, "[Versions]\nBuild=320\n",
         told(chart, "Sie enthält keinen der Abschnitte einer Diagrammdatei.")},
        {"too large", Window::Chart, oversized(chartSamples(1)),
         told(chart, "Sie ist größer, als das Programm lesen kann.")},
        {"trigger address", Window::Chart, chartSamples(2) + "[TRIGER]\nTrigger Adress=fifty\n",
         told(chart, "Der Wert von Trigger Adress ist keine Zahl.")},
        {"too many samples", Window::Chart, chartSamples(1001),
         told(chart, "Sie enthält mehr als 1000 Messwerte.")},
        {"short sample line", Window::Chart, chartSamples(2) + "3=0.25,1.00,2.00\n",
         told(chart, "Messwert 3 enthält nicht fünf Werte.")},
        {"word in a sample", Window::Chart, chartSamples(1) + "2=0.25,one,2.00,0.00,0.00\n",
         told(chart, "Messwert 2 enthält einen Wert, der keine Zahl ist.")},
        {"a scale of 0", Window::Chart, "[GRAPH]\nY1=Smoothed Target Speed,0,Green,,0001,\n",
         told(chart, "Die Skala von Y1 ist ungültig.")},
        {"another kind of file", Window::Analysis, "[TRIGER]\nTrigger Adress=50\n",
         told(analysis, "Sie enthält keinen der Abschnitte einer Analysedatei.")},
        {"too large", Window::Analysis, oversized("[GRAPH DATA]\nSize=0\n"),
         told(analysis, "Sie ist größer, als das Programm lesen kann.")},
        {"fewer points than its Size", Window::Analysis, "[GRAPH DATA]\nSize=3\n1=1,2,3\n2=2,3,4\n",
         told(analysis, "Sie enthält 2 ihrer 3 Punkte.")},
        {"Size not a count", Window::Analysis, "[GRAPH DATA]\nSize=many\n",
         told(analysis, "Ihr Wert Size ist keine Punktanzahl.")},
        {"word in a point", Window::Analysis, "[GRAPH DATA]\nSize=2\n1=1,2,3\n2=2,x,4\n",
         told(analysis, "Punkt 2 enthält nicht drei Zahlen.")},
        {"resonance not a frequency", Window::Analysis, "[MEASUREMENT FACTORS]\nResonance=276Hz\n",
         told(analysis, "Resonance ist keine Frequenz.")},
        {"resolution of 0", Window::Analysis, "[MEASUREMENT FACTORS]\nFrequencyResolution=0\n",
         told(analysis, "FrequencyResolution ist keine gültige Zahl.")},
        {"amplitude not offered", Window::Analysis,
         "[CONDITION SETTING]\nAnregungsamplitude [%]    \xc2\xb1=0,\n",
         told(analysis, "0 ist kein gültiger Wert für Anregungsamplitude [%]    ±.")},
    };
}

// LinkToProject is the project's file under another name, so comparing the names alone would not
// recognise it. MissingFolder makes the write itself fail, and OtherFile shows that an ordinary
// save still works.
enum class Target { Project, LinkToProject, MissingFolder, OtherFile };

struct Outcome
{
    // The texts shown since the last reset, in the order they appeared, a replace question
    // included.
    QStringList told;
    bool windowOpen = false; // the analysis window or the cam editor after the command
    bool logOpen = false;    // Maintenance > Close Log File enabled
};

QString text(const Told& told, bool german)
{
    return QString::fromUtf8(german ? told.german : told.english);
}

// Each test first calls startWithSavedProject, which sets project and gives a clean folder, and
// then save, print or open with a path. These queue the answers to the dialogs, run the command
// and return what the user was told. An answer must be queued before the command that opens its
// dialog, because the dialog is answered while the command is still running.
class SaveOverProject : public PrintFixture
{
protected:
    // A new project saved as Save.VUZ in a new application folder; false when that failed. With a cam
    // profile it holds profile 1.
    bool startWithSavedProject(const QString& language = QStringLiteral("ENG"), bool camProfile = false)
    {
        // The tests call this once for each table row, so the program of the previous row is
        // stopped first. A new folder also matters because some rows share a suffix, such as CSV
        // or bmp, and QFile::link fails if the link's name is already taken.
        stop();
        freshFolder();
        startWithProject(language);
        // A fatal failure inside startWithProject only leaves that function, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return false;
        // The profile goes in before the save, so that it is part of the file and the project
        // counts as unmodified afterwards.
        if (camProfile)
            addCamProfile();
        project = folder->filePath(QStringLiteral("Save.VUZ"));
        chooseFile(project);
        command(res::ID_FILE_SAVE_PROJECT);
        // Drops what the save itself showed, so that it does not count as told by the command
        // under test.
        fw::interaction().reset();
        // The tests later expect an unmodified project, which means something only if it starts
        // out that way.
        return QFile::exists(project) && !frame->IsModified();
    }

    // Tools > Electronic Cam, profile 1 added, Finish.
    void addCamProfile()
    {
        fw::interaction().answerNextModal([](QDialog& shown) {
            // A cast to a reference throws if some other dialog appears, so the wrong window is
            // not operated by mistake.
            auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
            editor.GetDlgItemAs<QLineEdit>(res::IDC_CAM_PROFILE_NUMBER)->setText("1");
            editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_ADD_PROFILE)->click();
            editor.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
        });
        command(res::ID_TOOLS_ELECTRONIC_CAM);
    }

    // The mechanical analysis opened with Tools > Mechanical Analysis (its warning accepted); use gets
    // the window, and then it is closed.
    void withAnalysis(const std::function<void(tuning::CMechanicalAnalysisDlg&)>& use)
    {
        // The two answers are used in the order they are queued: the warning comes up first, then
        // the analysis window.
        fw::interaction().answerNextModal([](QDialog& warning) {
            EXPECT_NE(dynamic_cast<tuning::CMechWarningDlg*>(&warning), nullptr);
            // Called by name through the meta-object, which works even if the dialog class does
            // not make the slot public.
            QMetaObject::invokeMethod(&warning, "accept");
        });
        // use is captured by reference, which holds because the window is shown and closed again
        // before command() returns.
        fw::interaction().answerNextModal([&](QDialog& shown) {
            auto& analysis = dynamic_cast<tuning::CMechanicalAnalysisDlg&>(shown);
            fw::interaction().reset(); // the warning and the window itself are no part of what is told
            use(analysis);
            analysis.close();
        });
        command(res::ID_TOOLS_MECHANICAL_ANALYSIS);
    }

    // The next file dialog is answered with the path; a replace question of Qt's dialog counts as Yes.
    static void chooseFileReplacing(const QString& path)
    {
        // The path is captured by value, since the answer runs after this function has returned.
        fw::interaction().answerNextModal([path](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            // Accepting an existing file would otherwise bring up Qt's own question, which nothing
            // here answers.
            files.setOption(QFileDialog::DontConfirmOverwrite);
            files.selectFile(path);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog&>(files).accept();
        });
    }

    // The save through its command, the file dialog answered with chosen and a replace question with Yes.
    Outcome save(const SavePath& path, const QString& chosen)
    {
        Outcome outcome;
        fw::interaction().reset();
        // Queues the answers directly before the command. For the analysis this has to happen
        // inside its window, after the answers for the warning and the window have been used;
        // queued earlier, they would be in the wrong order.
        auto chooseAndRun = [&](const std::function<void()>& run) {
            chooseFileReplacing(chosen);
            // Where Qt's dialog would ask, its question is switched off, so an answer for a
            // message box is queued only for windows that ask themselves.
            if (path.asksToReplace)
                fw::interaction().answerNextMessageBox(fw::IDYES);
            run();
        };
        switch (path.window) {
        case Window::Chart:
            chooseAndRun([&] { command(path.command); });
            break;
        case Window::Analysis:
            withAnalysis([&](tuning::CMechanicalAnalysisDlg& analysis) {
                QAction* action = analysis.ToolBarAction(path.command);
                // ASSERT leaves only this lambda. windowOpen then stays false, which the caller's
                // check on the analysis window also reports.
                ASSERT_TRUE(action && action->isEnabled());
                chooseAndRun([&] { action->trigger(); });
                // Read while the window is still open, because withAnalysis closes it as soon as
                // this lambda ends.
                outcome.windowOpen = analysis.isVisible();
                outcome.told = fw::interaction().shownTexts();
            });
            // logOpen keeps its default of false, as the analysis opens no log.
            return outcome;
        case Window::MainFrame:
            chooseAndRun([&] { command(path.command); });
            break;
        }
        outcome.told = fw::interaction().shownTexts();
        // The enabled state of an action is only as fresh as the last update. After this one, an
        // enabled Close Log File stands for an open log.
        frame->commandRouter().UpdateAllCommands();
        outcome.logOpen = frame->commandRouter().action(res::ID_MAINT_CLOSE_LOG)->isEnabled();
        return outcome;
    }

    // The print command of the window, the print dialog answered with the file pdf.
    Outcome print(const PrintPath& path, const QString& pdf)
    {
        Outcome outcome;
        fw::interaction().reset();
        switch (path.window) {
        case PrintingWindow::Chart:
            printNextTo(pdf);
            command(path.command);
            // A chart view that is gone counts as closed instead of being dereferenced.
            outcome.windowOpen = frame->m_pChartView && frame->m_pChartView->isVisible();
            break;
        case PrintingWindow::Analysis:
            withAnalysis([&](tuning::CMechanicalAnalysisDlg& analysis) {
                // Queued here and not before withAnalysis, whose own two dialogs would otherwise
                // come first in the wrong order.
                printNextTo(pdf);
                analysis.ToolBarAction(path.command)->trigger();
                outcome.windowOpen = analysis.isVisible();
                outcome.told = fw::interaction().shownTexts();
            });
            return outcome;
        case PrintingWindow::CamEditor:
            fw::interaction().answerNextModal([&](QDialog& shown) {
                auto& editor = dynamic_cast<CElectronicCamDlg&>(shown);
                auto* tabs = editor.findChild<QTabBar*>();
                ASSERT_NE(tabs, nullptr);
                // For the cam editor path.command is a page index, used here as the tab to click.
                // The events are processed before the check so that the change of page can take
                // effect.
                mouseinput::click(tabs, tabs->tabRect(path.command).center());
                QApplication::processEvents();
                // Printing from another page could pass unnoticed, since the test looks only at
                // the file and the messages.
                ASSERT_EQ(editor.GetSheet().GetActiveIndex(), path.command);
                printNextTo(pdf);
                editor.GetDlgItemAs<QPushButton>(res::IDC_CAM_PRINT)->click();
                outcome.windowOpen = editor.isVisible();
                // The result is taken before Finish closes the editor; afterwards isVisible would
                // be false.
                outcome.told = fw::interaction().shownTexts();
                editor.GetDlgItemAs<QPushButton>(fw::IDOK)->click();
            });
            command(res::ID_TOOLS_ELECTRONIC_CAM);
            return outcome;
        case PrintingWindow::Program:
        case PrintingWindow::Parameters: {
            fw::ChildFrame* window =
                path.window == PrintingWindow::Program ? frame->m_pProgramFrame : frame->m_pParametersFrame;
            // The window is activated before its command runs, so that each print starts with its
            // own window in front.
            frame->MDIActivate(window);
            printNextTo(pdf);
            command(path.command);
            outcome.windowOpen = window->isVisible();
            break;
        }
        }
        outcome.told = fw::interaction().shownTexts();
        return outcome;
    }

    // The message of a failed write; the log's names no path.
    static QString failureText(const SavePath& path, const QString& chosen, bool german = false)
    {
        const QString message = text(path.failure, german);
        // QString::arg without a place marker changes nothing but prints a warning, so the log's
        // message is returned as it is.
        return message.contains(QStringLiteral("%1")) ? message.arg(chosen) : message;
    }

    // Open Chart or the analysis' Open, the file dialog answered with path: what the user is told.
    QStringList open(Window window, const QString& path)
    {
        // Several files are opened one after another in the same program, so the messages of the
        // previous one have to go first.
        fw::interaction().reset();
        if (window == Window::Chart) {
            chooseFile(path);
            command(res::ID_CHART_OPEN);
            return fw::interaction().shownTexts();
        }
        QStringList told;
        withAnalysis([&](tuning::CMechanicalAnalysisDlg& analysis) {
            QAction* action = analysis.ToolBarAction(res::ID_MECH_OPEN);
            ASSERT_TRUE(action && action->isEnabled());
            chooseFile(path);
            action->trigger();
            // Copied out inside the callback, where the texts are those of the Open command and
            // not of closing the window.
            told = fw::interaction().shownTexts();
        });
        return told;
    }

    // Only builds the path. The link is made by the test, and nothing here creates the folder
    // Missing, which is what makes that write fail.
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

    // The full path of Save.VUZ in the current folder. Each startWithSavedProject sets it again,
    // because the folder changes with it.
    QString project;
};

TEST_F(SaveOverProject, NoSaveReplacesTheProjectsFile)
{
    // OtherFile has to come last: in the log file's row it opens a log, and the targets before it
    // expect none to be open.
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
        // Made after the project was saved and before the first target, so that a save through the
        // link would reach Save.VUZ.
        ASSERT_TRUE(QFile::link(project, link));
        const QByteArray before = folder->readFile(QStringLiteral("Save.VUZ"));

        for (Target target : targets) {
            const QString chosen = targetPath(target, suffix);
            SCOPED_TRACE(chosen.toStdString());
            const Outcome outcome = save(path, chosen);
            const QString told = outcome.told.join(u'|');

            EXPECT_EQ(folder->readFile(QStringLiteral("Save.VUZ")), before)
                << "the project file is as it was";
            // A save that put a new file in place of the link would leave the project's bytes
            // alone; only this check would notice it.
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_FALSE(frame->IsModified());
            // save() fills windowOpen for the analysis only, so the other windows pass through the
            // second condition.
            EXPECT_TRUE(outcome.windowOpen || path.window != Window::Analysis) << "the analysis window stays";
            switch (target) {
            case Target::Project:
            case Target::LinkToProject: {
                QStringList expected;
                // The question comes first and names only the file, such as Link.dat, while the
                // refusal gives the whole path. Yes is answered, so the refusal must come from the
                // program and not from the user declining.
                if (path.asksToReplace)
                    expected << QFileInfo(chosen).fileName() + " already exists.\nDo you want to replace it?";
                expected << text(path.refusal, false).arg(chosen);
                EXPECT_EQ(outcome.told, expected);
                EXPECT_FALSE(outcome.logOpen);
                break;
            }
            case Target::MissingFolder:
                ASSERT_EQ(outcome.told.size(), 1) << told.toStdString();
                // Only the start is compared, because some messages go on with the reason for the
                // failure, whose wording is not fixed here.
                EXPECT_TRUE(outcome.told.constFirst().startsWith(failureText(path, chosen)))
                    << told.toStdString();
                EXPECT_FALSE(QFile::exists(chosen));
                EXPECT_FALSE(outcome.logOpen) << "no log is open";
                break;
            case Target::OtherFile:
                // Out does not exist yet, so not even a replace question is expected.
                EXPECT_EQ(outcome.told, QStringList{});
                EXPECT_GT(QFileInfo(chosen).size(), 0);
                // Of the commands in the table only Open Log File leaves a log open, and only
                // after a file it accepted.
                EXPECT_EQ(outcome.logOpen, path.window == Window::MainFrame);
                break;
            }
        }
        // Closes the log that OtherFile opened before the next row stops the program and changes
        // the folder.
        if (path.window == Window::MainFrame)
            command(res::ID_MAINT_CLOSE_LOG);
    }
}

TEST_F(SaveOverProject, NoPrintReplacesTheProjectsFile)
{
    const Target targets[] = {Target::Project, Target::LinkToProject, Target::OtherFile};
    for (const PrintPath& path : kPrintPaths) {
        SCOPED_TRACE(path.name);
        // The cam editor's rows need profile 1 in the project; for the other windows the project
        // stays without one.
        ASSERT_TRUE(startWithSavedProject(QStringLiteral("ENG"), path.window == PrintingWindow::CamEditor));
        if (path.window == PrintingWindow::Chart) {
            ASSERT_NE(openChart(), nullptr);
        }
        const QString link = targetPath(Target::LinkToProject, QStringLiteral("pdf"));
        ASSERT_TRUE(QFile::link(project, link));
        const QByteArray before = folder->readFile(QStringLiteral("Save.VUZ"));

        for (Target target : targets) {
            const QString chosen = targetPath(target, QStringLiteral("pdf"));
            SCOPED_TRACE(chosen.toStdString());
            const Outcome outcome = print(path, chosen);

            EXPECT_EQ(folder->readFile(QStringLiteral("Save.VUZ")), before)
                << "the project file is as it was";
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_FALSE(frame->IsModified());
            EXPECT_TRUE(outcome.windowOpen) << "the window stays";
            if (target == Target::OtherFile) {
                EXPECT_EQ(outcome.told, QStringList{});
                QFile printed(chosen);
                ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
                // A PDF file begins with these five bytes, so an empty file or one of another kind
                // does not pass.
                EXPECT_TRUE(printed.read(5) == "%PDF-") << "printed into the file";
            } else {
                // Exactly one message is expected: the refusal comes without a replace question
                // before it.
                EXPECT_EQ(outcome.told, QStringList{text(kPrintRefusal, false).arg(chosen)});
            }
        }
    }
}

// A German user is told in German when a save or a print is refused or a write fails.
TEST_F(SaveOverProject, TheRefusalsAndFailedWritesAreToldInGerman)
{
    for (const SavePath& path : kSavePaths) {
        SCOPED_TRACE(path.name);
        ASSERT_TRUE(startWithSavedProject(QStringLiteral("DEU")));
        if (path.window == Window::Chart) {
            ASSERT_NE(openChart(), nullptr);
        }
        const Outcome refused = save(path, project);
        ASSERT_FALSE(refused.told.isEmpty());
        // Windows that ask have shown the replace question first, so the refusal is the last text.
        // For the log file it is the only one.
        EXPECT_EQ(refused.told.constLast(), text(path.refusal, true).arg(project));

        const QString missing = targetPath(Target::MissingFolder, QString::fromLatin1(path.suffix));
        const Outcome failed = save(path, missing);
        const QString told = failed.told.join(u'|');
        ASSERT_EQ(failed.told.size(), 1) << told.toStdString();
        EXPECT_TRUE(failed.told.constFirst().startsWith(failureText(path, missing, true)))
            << told.toStdString();
    }
    // One window is enough here, as all prints share kPrintRefusal. The result is used without a
    // check for the end, which relies on kPrintPaths keeping its Program row.
    const PrintPath* program =
        std::find_if(std::begin(kPrintPaths), std::end(kPrintPaths),
                     [](const auto& path) { return path.window == PrintingWindow::Program; });
    ASSERT_TRUE(startWithSavedProject(QStringLiteral("DEU")));
    EXPECT_EQ(print(*program, project).told, QStringList{text(kPrintRefusal, true).arg(project)});
}

// A German user is told in German why a chart or analysis file does not load. A "%2" in the file's
// name stays as it is.
TEST_F(SaveOverProject, FilesThatDoNotLoadAreToldInGerman)
{
    // One start serves every file: each is written over the previous one of its kind, and loading
    // is expected to fail.
    ASSERT_TRUE(startWithSavedProject(QStringLiteral("DEU")));
    ASSERT_NE(openChart(), nullptr);
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        // The "%2" catches a message put together with one arg call after another, where the
        // reason would land inside the file name. The expected text has only "%1" and is filled by
        // a single arg call, which leaves a "%2" in the path alone.
        const QString path = folder->filePath(bad.window == Window::Chart ? QStringLiteral("Bad %2.dat")
                                                                          : QStringLiteral("Bad %2.mai"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad.text);
        // Closing writes out what is still buffered, so the program reads the whole text.
        file.close();
        EXPECT_EQ(open(bad.window, path), QStringList{bad.german.arg(path)});
    }
}

} // namespace
