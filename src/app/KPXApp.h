#pragma once

#include "app/QtTranslations.h"
#include "app/RecentFileList.h"
#include "comm/CodeTables.h"
#include "comm/CommandDefinition.h"
#include "comm/ProgramLine.h"
#include "controls/ZBTranslator.h"
#include "fw/Application.h"
#include "parameters/ParametersHost.h"
#include "program/ProgramHost.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace fw {
class DocTemplate;
}
namespace platform {
class Database;
}
class CMainFrame;
class HelpWindow;
class StartupWarmUp;
struct StartupTables;

// The application object: starts the program (templates, main frame, drive-version choice,
// parameter database, Chart window, database tables), holds what every window reads through
// it and releases it at exit.
class CKPXApp : public fw::Application, public parameters::ParametersApp, public program::ProgramApp
{
    Q_OBJECT
public:
    CKPXApp();
    ~CKPXApp() override;

    // Begins the start-up work that needs no application object: the font configuration and the
    // database the drive-version dialog is expected to choose. main begins it before the GUI
    // application object and hands it over; InitInstance takes it, or begins its own.
    static std::unique_ptr<StartupWarmUp> BeginStartupWarmUp();
    void SetStartupWarmUp(std::unique_ptr<StartupWarmUp> warmUp);
    bool InitInstance() override;
    // Releases what start-up made; the exit code is 1 when start-up did not complete.
    int ExitInstance() override;
    // Always shows the help index, whatever is asked, in a window beside the program (also beside a
    // modal dialog, which does not block it), or modally before the program runs; says why when it
    // cannot.
    void WinHelp(quintptr data, unsigned command) override;

    QString TranslateText(const QString& text) const override;
    void TranslateWindow(QWidget* window) override;

    // What the subsystems read of the application.
    platform::Database* ParameterDatabase() const override { return m_pDB.get(); }
    int ListCap() const override { return m_nListCap; }
    const QList<comm::CommandDefinition>* CommandCatalogue() const override { return m_pCommandList.get(); }
    QString AppFolder() const override { return m_szAppFolder; }
    int MotorFilePending() const override { return m_bMotorFilePending; }
    void SetMotorFilePending(int pending) override { m_bMotorFilePending = pending; }

    // Reads [General] Language (default "ENG", at most three characters) and writes it back.
    void ReadLanguageSetting();
    // The language code of the INI file ([General] Language, "ENG" without one; at most 3 characters).
    static QString LanguageSetting();
    void LoadErrorMessages();
    void LoadAlarms();
    void ReadVersions();

    fw::DocTemplate* GetProgramTemplate();
    fw::DocTemplate* GetParametersTemplate();
    fw::DocTemplate* GetChartTemplate();
    fw::DocTemplate* GetCamTemplate();

    CMainFrame* GetMainFrame() const;
    // The one Chart document with its hidden window; made once, after start-up or on first use.
    void EnsureChartWindow();
    QString GetHelpFilePath() const { return m_strHelpFilePath; }
    const RecentFileList& GetRecentFileList() const { return m_recentFiles; }

    void OnAppAbout();

    // Projects.
    void OnFileNewProject();
    void OnFileOpenProject();
    // File > Save Project; false when nothing was saved.
    bool SaveProject();
    bool OnFileSaveProjectAs();
    void OnFileCloseProject();
    void OnFileEditWizard();
    void OnFileMruFile(int index);
    // Opens the project file into the Program, Par and Cam documents; false (with a message) when it
    // is in use, of a build this software cannot open, or a document could not read it.
    bool OpenProject(const QString& path);
    // After the wizard: a new, empty project with the wizard's values; false when the user kept the
    // open project (Cancel at the save prompt).
    bool NewProjectFromWizard();
    void CloseProject();
    void CloseProjectDocuments(bool endSession);
    // The open project's file ("" until a new project is saved) and name ("Untitled" without a file).
    QString GetProjectPath() const { return m_strProjectPath; }
    QString GetProjectName() const;
    // Runs the set-up wizard; tests replace it.
    std::function<int()> m_fnRunWizard;

    // The command language.
    // Copies the first catalogue command of the op-code into out: 1; 0 and an empty out when none.
    int FindCommand(comm::CommandDefinition& out, int opCode) const;
    // Runs the arguments dialog for the command (or a copy of the existing line) in the work mode (the
    // user's unless given), then sends it, or in Program mode puts it into the program. Nothing happens
    // for an op-code the catalogue lacks.
    void EditCommand(int opCode, CProgramLine* existing, std::optional<int> workMode = std::nullopt) override;
    // Puts the line into the program at the program view's current line: replaces it, or with the insert
    // flag (or at the end) inserts before it.
    void ReplaceProgramLine(const CProgramLine& line);

    CZBTranslator m_translator;
    QtTranslations m_qtTranslations; // Qt's own dialogs in the language of the dictionary
    QString m_szLanguage;
    int m_nProjectState = 0;
    std::unique_ptr<platform::Database> m_pDB;
    int m_nListCap = 200;
    std::unique_ptr<QList<comm::CommandDefinition>> m_pCommandList;
    std::unique_ptr<QList<CProgramLine>> m_pProgramClipboard;
    QList<CProgramLine>* ProgramClipboard() override { return m_pProgramClipboard.get(); }
    comm::ErrorTable m_errorTable{};
    comm::ErrorTable m_alarmTable{};
    QString m_szAppFolder; // ends with "/"
    QString m_szProductName;
    QString m_strDBVersion;
    QString m_strProductVersion;
    QString m_strBuild;
    int m_bMotorFilePending = 0;
    QString m_strDBName;

protected:
    // F1 that no window took (a dialog's) opens the help too.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The open project, its path or its name changed.
    void projectChanged();
    // The command catalogue was loaded again (a project was opened or made).
    void commandCatalogueLoaded();
    void recentFilesChanged();

private:
    void registerProjectCommands();
    void SetProjectPath(const QString& path);
    int RunWizard();
    // Runs the wizard; true when it ended with Finish.
    bool runWizardToFinish();
    bool checkProjectBuild(const QString& path);
    void openInsteadOfProject(const std::function<QString()>& choosePath);
    void loadCommandCatalogue();
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    void writeRecentFiles();
    fw::DocTemplate* findTemplate(const QString& docName);
    void addDocTemplates();
    bool createMainFrame();
    bool openDatabase();
    // The start-up tables read on the main thread, or taken from the worker that read them.
    void loadTables();
    void takeTables(StartupTables& tables);

    QString m_strHelpFilePath;
    QPointer<HelpWindow> m_pHelpWindow;
    QString m_strProjectPath;
    bool m_bStarted = false;
    RecentFileList m_recentFiles;
    std::unique_ptr<StartupWarmUp> m_pStartupWarmUp;
};

// The live application object, or nullptr.
CKPXApp* GetKPXApp();
