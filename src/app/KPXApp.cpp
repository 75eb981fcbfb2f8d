#include "app/KPXApp.h"

#include "app/AboutDlg.h"
#include "app/DriveVersionDlg.h"
#include "app/HelpWindow.h"
#include "app/LazyIconStyle.h"
#include "app/MainFrame.h"
#include "app/StartupWarmUp.h"
#include "app/WorkspaceFrame.h"
#include "cam/CamDoc.h"
#include "cam/CamFrame.h"
#include "cam/CamView.h"
#include "comm/CommandCatalogue.h"
#include "fw/CmdUI.h"
#include "fw/DocTemplate.h"
#include "fw/Document.h"
#include "fw/Interaction.h"
#include "fw/ShowWindow.h"
#include "parameters/ParametersDoc.h"
#include "parameters/ParametersFrame.h"
#include "parameters/ParametersView.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/FileHelpers.h"
#include "platform/FontFamilyMatch.h"
#include "platform/PrivateProfile.h"
#include "program/ProgramDoc.h"
#include "program/ProgramFrame.h"
#include "program/ProgramView.h"
#include "program/VariablesDlg.h"
#include "res/DatabaseKey.h"
#include "res/ResourceIds.h"
#include "trace/ChartsDoc.h"
#include "trace/ChartsFrame.h"
#include "trace/ChartsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>

#include <optional>

namespace {

const QString kProductName = QStringLiteral("Quintaver");
const QString kProfileKey = QStringLiteral("Vox");
const QString kDefaultDatabase = QStringLiteral("Quintaver.mdb");
constexpr int kRecentFileCount = 4;
constexpr int kLanguageBufferSize = 4;
constexpr int kStartUpFailed = 1;
constexpr qint64 kHelpFileMaxSize = 16 * 1024 * 1024;

template <class Doc, class Frame, class View>
std::unique_ptr<fw::DocTemplate> makeTemplate(int resourceId, const QString& resourceString)
{
    return std::make_unique<fw::DocTemplate>(
        resourceId, resourceString, [] { return std::make_unique<Doc>(); },
        [] { return std::make_unique<Frame>(); }, [] { return std::make_unique<View>(); });
}

// Text whose script needs no shaping (the program's own texts and the drive's are Latin) is laid out
// without the OpenType shaper; other scripts are still shaped. The shaper's first use of a font costs
// about a millisecond on the way to the first shown frame, and each later layout of a grid's cells.
void layOutLatinTextUnshaped()
{
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
}

// The application's font names the installed family. The name a desktop without a theme gives it
// ("Sans Serif") is only an alias: for it the font library sorts every installed font on the way to
// the first text. The installed family is the one the alias gives, so the text looks the same.
void nameInstalledFontFamily(const QString& installed)
{
    QFont font = QApplication::font();
    if (installed.isEmpty() || font.families() == QStringList{installed})
        return;
    // The family alone: families named after it would have their fallbacks sorted at once.
    font.setFamily(installed);
    QApplication::setFont(font);
}

} // namespace

CKPXApp* GetKPXApp()
{
    return qobject_cast<CKPXApp*>(fw::app());
}

CKPXApp::CKPXApp()
    : m_recentFiles(kRecentFileCount)
{
    RegisterCommand(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
    registerProjectCommands();
    // The menu text is set through the translator so that a translated menu stays translated.
    RegisterUpdate(res::ID_APP_ABOUT, [this](fw::CmdUI& ui) {
        ui.SetText(TranslateText(QStringLiteral("&About Quintaver...")));
    });
}

CKPXApp::~CKPXApp()
{
    // The main window and the documents go before the database they may still read.
    DestroyMainWnd();
}

std::unique_ptr<StartupWarmUp> CKPXApp::BeginStartupWarmUp()
{
    auto warmUp = std::make_unique<StartupWarmUp>();
    // The database the drive-version dialog is expected to choose.
    const QString folder = platform::AppFolder();
    warmUp->OpenDatabase(folder + CDriveVersionDlg::DatabaseName(CDriveVersionDlg::PreselectedBuild(),
                                                                 kDefaultDatabase, LanguageSetting(), folder),
                         QString::fromLatin1(res::kDatabaseConnect));
    return warmUp;
}

void CKPXApp::SetStartupWarmUp(std::unique_ptr<StartupWarmUp> warmUp)
{
    m_pStartupWarmUp = std::move(warmUp);
}

bool CKPXApp::InitInstance()
{
    // Fonts and the database are made ready beside the building of the frame.
    const std::unique_ptr<StartupWarmUp> startupWarmUp =
        m_pStartupWarmUp ? std::move(m_pStartupWarmUp) : BeginStartupWarmUp();
    StartupWarmUp& warmUp = *startupWarmUp;
    warmUp.ReadFontDatabase();
    const QString folder = platform::AppFolder();
    if (!QFileInfo(folder).isDir()) {
        qCritical().noquote() << "The application folder" << folder << "does not exist.";
        return false;
    }
    m_szAppFolder = folder;
    layOutLatinTextUnshaped();
    LazyIconStyle::Install();
    {
        QSettings profile(kProfileKey, kProductName);
        m_recentFiles.ReadList(profile);
        Folders().Read(profile);
    }

    m_pCommandList = std::make_unique<QList<comm::CommandDefinition>>();
    m_pProgramClipboard = std::make_unique<QList<CProgramLine>>();

    addDocTemplates();
    // Asked here while the worker reads the font database.
    warmUp.WaitForFontConfiguration();
    nameInstalledFontFamily(platform::MatchFontFamily(QApplication::font().family()));
    if (!createMainFrame())
        return false;
    // The command line is not acted on: a file named there is not opened.
    fw::ShowWindow(GetMainWnd(), fw::SW_SHOWMAXIMIZED);

    m_szProductName = kProductName;
    // Dropped files are left to the framework, which opens none.
    m_pDB = std::make_unique<platform::Database>();
    QCoreApplication::setApplicationName(kProductName);
    fw::interaction().setDefaultCaption(kProductName);
    m_strHelpFilePath = m_szAppFolder + m_szProductName + QStringLiteral(".HLP");
    qApp->installEventFilter(this);

    m_strDBName = kDefaultDatabase;
    CDriveVersionDlg driveVersion;
    driveVersion.DoModal();

    // The connection opened beside the frame is kept when the dialog chose that database: the key is
    // derived once, and its tables are already read.
    if (std::optional<StartupWarmUp::OpenedDatabase> opened =
            warmUp.TakeDatabase(m_szAppFolder + m_strDBName)) {
        m_pDB = std::move(opened->database);
        takeTables(opened->tables);
    } else {
        if (!openDatabase())
            return false;
        loadTables();
    }
    // The hidden Chart, Variables and Terminal windows, the workspace's panes and the gateway layer are
    // not needed by the first paint: they are made once the event loop has shown the frame (or on first
    // use, whichever comes first).
    QTimer::singleShot(0, this, [this] {
        // The frame's own tool windows before the Chart window, which must not become the client area's
        // active window.
        if (CMainFrame* frame = GetMainFrame()) {
            frame->TerminalWindow();
            frame->EnsureGateway();
            if (frame->m_pWorkspaceFrame)
                frame->m_pWorkspaceFrame->OnCreateClient();
        }
        EnsureChartWindow();
        if (CMainFrame* frame = GetMainFrame())
            frame->VariablesWindow();
    });
    m_bStarted = true;
    return true;
}

int CKPXApp::ExitInstance()
{
    if (m_pCommandList) {
        m_pCommandList->clear();
        m_pCommandList.reset();
    }
    if (m_pProgramClipboard) {
        m_pProgramClipboard->clear();
        m_pProgramClipboard.reset();
    }
    DestroyMainWnd();
    m_pDB.reset();
    QSettings profile(kProfileKey, kProductName);
    m_recentFiles.WriteList(profile);
    Folders().Write(profile);
    const int exitCode = fw::Application::ExitInstance();
    return m_bStarted ? exitCode : kStartUpFailed;
}

void CKPXApp::WinHelp(quintptr /*data*/, unsigned /*command*/)
{
    const auto refuse = [this](const char* reason) {
        fw::interaction().messageBox(TranslateText(QString::fromLatin1(reason)) + QStringLiteral(" ") +
                                         m_strHelpFilePath,
                                     {}, fw::MB_ICONEXCLAMATION);
    };
    QFile file(m_strHelpFilePath);
    if (!file.exists()) {
        refuse("Cannot find the help file");
        return;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() > kHelpFileMaxSize) {
        refuse("Cannot open the help file");
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    if (!m_bStarted) {
        // A report before the program runs: the help is read first, nothing goes on beside it.
        HelpWindow window(text, GetMainWnd());
        fw::interaction().runModal(window);
        return;
    }
    if (m_pHelpWindow) {
        m_pHelpWindow->SetText(text);
    } else {
        m_pHelpWindow = new HelpWindow(text, GetMainWnd());
        if (!GetMainWnd())
            m_pHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_pHelpWindow->ShowBeside(QApplication::activeModalWidget());
}

bool CKPXApp::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the focus widget only when no shortcut took it: the main window's F1 is its menu's.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            WinHelp(0, 0);
            return true;
        }
    }
    return fw::Application::eventFilter(watched, event);
}

QString CKPXApp::TranslateText(const QString& text) const
{
    return m_translator.TranslateText(text);
}

void CKPXApp::TranslateWindow(QWidget* window)
{
    m_translator.TranslateWindow(window);
}

QString CKPXApp::LanguageSetting()
{
    return GetPrivateProfileString(QStringLiteral("General"), QStringLiteral("Language"),
                                   QStringLiteral("ENG"), kLanguageBufferSize, platform::IniFilePath());
}

void CKPXApp::ReadLanguageSetting()
{
    m_szLanguage.clear();
    m_szLanguage = LanguageSetting();
    WritePrivateProfileString(QStringLiteral("General"), QStringLiteral("Language"), m_szLanguage,
                              platform::IniFilePath());
}

void CKPXApp::LoadErrorMessages()
{
    if (m_pDB)
        comm::LoadErrorMessages(*m_pDB, m_errorTable);
}

void CKPXApp::LoadAlarms()
{
    if (m_pDB)
        comm::LoadAlarms(*m_pDB, m_alarmTable);
}

void CKPXApp::ReadVersions()
{
    if (m_pDB)
        comm::ReadVersions(*m_pDB, m_strDBVersion, m_strBuild, m_strProductVersion);
}

fw::DocTemplate* CKPXApp::GetProgramTemplate()
{
    return findTemplate(QStringLiteral("Program"));
}

fw::DocTemplate* CKPXApp::GetParametersTemplate()
{
    return findTemplate(QStringLiteral("Par"));
}

fw::DocTemplate* CKPXApp::GetChartTemplate()
{
    return findTemplate(QStringLiteral("Chart"));
}

fw::DocTemplate* CKPXApp::GetCamTemplate()
{
    return findTemplate(QStringLiteral("Cam"));
}

CMainFrame* CKPXApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}

void CKPXApp::OnAppAbout()
{
    CAboutDlg about(GetMainWnd());
    about.DoModal();
}

fw::DocTemplate* CKPXApp::findTemplate(const QString& docName)
{
    for (fw::DocTemplate* docTemplate : GetDocTemplates()) {
        if (docTemplate->GetDocString(fw::DocTemplate::docName) == docName)
            return docTemplate;
    }
    return nullptr;
}

void CKPXApp::addDocTemplates()
{
    AddDocTemplate(makeTemplate<CProgramDoc, CProgramFrame, CProgramView>(
        res::IDR_PROGRAMTYPE, QStringLiteral("\nProgram\nProgram")));
    AddDocTemplate(makeTemplate<CParametersDoc, CParametersFrame, CParametersView>(
        res::IDR_PARTYPE, QStringLiteral("\nPar\nPar")));
    AddDocTemplate(makeTemplate<CChartsDoc, CChartsFrame, CChartsView>(res::IDR_CHARTTYPE,
                                                                       QStringLiteral("\nChart\nChart")));
    AddDocTemplate(
        makeTemplate<CCamDoc, CCamFrame, CCamView>(res::IDR_CAMTYPE, QStringLiteral("\nCam\nCam")));
}

bool CKPXApp::createMainFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(res::IDR_MAINFRAME))
        return false;
    frame->m_fnSaveProject = [this] { return SaveProject(); };
    SetMainWnd(std::move(frame));
    return true;
}

bool CKPXApp::openDatabase()
{
    try {
        m_pDB->Open(m_szAppFolder + m_strDBName, false, false, QString::fromLatin1(res::kDatabaseConnect));
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
        m_pDB.reset();
        return false;
    }
    return true;
}

void CKPXApp::EnsureChartWindow()
{
    fw::DocTemplate* chartTemplate = GetChartTemplate();
    if (!chartTemplate || chartTemplate->GetDocumentCount() > 0)
        return;
    chartTemplate->OpenDocumentFile(QString(), true);
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_pChartFrame)
        return;
    if (fw::Document* document = frame->m_pChartFrame->GetActiveDocument())
        document->SetTitle(TranslateText(QStringLiteral("Chart")));
    fw::ShowWindow(frame->m_pChartFrame, fw::SW_SHOWNORMAL);
    frame->m_pChartFrame->ActivateFrame(fw::SW_HIDE);
}

void CKPXApp::takeTables(StartupTables& tables)
{
    *m_pCommandList = std::move(tables.commands);
    m_errorTable = std::move(tables.errors);
    m_alarmTable = std::move(tables.alarms);
    m_strDBVersion = std::move(tables.dbVersion);
    m_strBuild = std::move(tables.build);
    m_strProductVersion = std::move(tables.productVersion);
    tables.ShowReports();
}

void CKPXApp::loadTables()
{
    // As the worker reads them beside the frame, here on the main thread.
    StartupTables tables;
    tables.Load(*m_pDB);
    takeTables(tables);
}
