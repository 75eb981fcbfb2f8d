// Every window and dialog that a menu, a tool bar or a tree item opens, opened through it as a user does,
// at the size it opens with on a 1366 x 768 or a 1024 x 768 screen: every control inside its window, every
// text whole, no control over another, no columns behind a scroll bar that the window has room for, the
// window on the screen. The tests run where the screen has that size: their ctest entries (see
// CMakeLists.txt) set the screen, the fonts (only DejaVu, only Liberation, only URW, or the machine's
// own) and the language. In German (QUINTAVER_TEST_LANGUAGE=DEU) the items and buttons are found by their
// German texts, and no window may show an English text that the dictionary has in German. The windows
// that show the drive's data are also walked on-line, filled with the widest texts that the catalogue and
// the drive give.
#include "DownloadsDriveFixture.h"

#include "app/PropPageCmnd.h"
#include "app/PropPageProj.h"
#include "app/QtTranslations.h"
#include "app/WorkspaceFrame.h"
#include "cam/CamPointGeneration.h"
#include "cam/CamProfile.h"
#include "comm/AlarmsDlg.h"
#include "controls/VSFlexGrid.h"
#include "fw/MiniFrame.h"
#include "fw/PropertySheet.h"
#include "parameters/ParamEditDlg.h"
#include "parameters/ParameterTable.h"
#include "parameters/ParametersView.h"
#include "platform/PrivateProfile.h"
#include "program/VariablesDlg.h"
#include "support/LayoutFaults.h"
#include "support/MouseInput.h"
#include "support/ShownTexts.h"
#include "support/UserInput.h"
#include "tuning/AutotuningRunDlg.h"

#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace res;

// What must be there before the command: the program alone, a project, the drive on-line with a project,
// the drive on-line with its windows filled with the widest texts (after the on-line ones were walked
// through with the same data), then with the widest alarm current, the CompoWay/F library with the drive
// reached directly or through a gateway PLC.
enum class Setting { OffLine, Project, OnLine, OnLineFilled, OnLineWithAlarm, LibraryDirect, LibraryRemote };

// Where the user finds the command: the menu bar, the chart window's tool bar, a workspace tree, a row
// of the parameters window (a right click).
enum class Route { Menu, ChartToolBar, ProjectTree, CommandTree, ParameterRow };

// What the user does in a window after the first look, looking again after each step.
enum class Fill {
    None,
    WidestWatch, // the four variables of the widest names watched at their widest value, in each base
    FineTuning,  // fine tuning chosen, its parameters chosen automatically
    Tuning,      // the drive reports vibrations during the auto-tuning, then the user continues to its end
    Measured,    // the axis measured (Start), the result shown
};

// Windows that poll the drive in their own mode or take the line from the program: no status polls to
// wait for while they are open.
bool ownsTheLine(Fill fill)
{
    return fill == Fill::Tuning || fill == Fill::Measured;
}

// A window the command opens, in the order they come. A modal one is looked at while it runs. Then the
// user clicks its button `next` to go on (a wizard: on every page; a sheet of tabs: every tab is looked
// at first), or the window ends by itself, or the user closes it.
struct Shown
{
    const char* window; // its class
    bool modal;
    const char* next = nullptr;
    bool endsItself = false;
    Fill fill = Fill::None;
};

struct WindowCase
{
    Route route;
    const char* path; // the item's texts from the menu bar or tree down ("View/History")
    int command;      // the command of a menu or tool bar item
    std::vector<Shown> windows;
    Setting setting;
    int answer = 0; // to a message box before the window (0: its first button)
};

// clang-format off
const WindowCase kCases[] = {
    {Route::Menu, "File/New Project", ID_FILE_NEW, {{"CWizSheet", true, "Next >"}}, Setting::OffLine},
    {Route::Menu, "File/Open Project...", ID_FILE_OPEN, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::Menu, "File/Save Project As...", ID_FILE_SAVE_PROJECT_AS, {{"QFileDialog", true}}, Setting::Project},
    {Route::Menu, "File/Print Program...", ID_FILE_PRINT_PROGRAM, {{"QPrintDialog", true}}, Setting::Project},
    {Route::Menu, "File/Edit Wizard", ID_FILE_EDIT_WIZARD, {{"CWizSheet", true, "Next >"}}, Setting::Project},
    {Route::Menu, "File/Download Parameters", ID_FILE_DOWNLOAD_PARAMETERS,
     {{"CTransferProgressDlg", false, nullptr, true}}, Setting::OnLine},
    {Route::Menu, "File/Download Program", ID_FILE_DOWNLOAD_PROGRAM,
     {{"CTransferProgressDlg", false, nullptr, true}}, Setting::OnLine},
    {Route::Menu, "File/Download Cam", ID_FILE_DOWNLOAD_CAM, {{"CTransferProgressDlg", false, nullptr, true}},
     Setting::OnLine},
    {Route::Menu, "File/Upload Project", ID_FILE_UPLOAD_PROJECT, {{"CTransferProgressDlg", false, nullptr, true}},
     Setting::OnLine, fw::IDNO}, // the project is not saved first
    {Route::Menu, "View/Workspace", ID_VIEW_WORKSPACE, {{"CWorkspaceFrame", false}}, Setting::Project},
    {Route::Menu, "View/Program", ID_VIEW_PROGRAM, {{"CProgramFrame", false}}, Setting::Project},
    {Route::Menu, "View/Parameters", ID_VIEW_PARAMETERS, {{"CParametersFrame", false}}, Setting::Project},
    {Route::Menu, "View/History", ID_VIEW_HISTORY, {{"CHistoryDlg", false}}, Setting::OffLine},
    {Route::Menu, "View/Chart", ID_VIEW_CHART, {{"CChartsFrame", false}}, Setting::OffLine},
    {Route::Menu, "View/Variables", ID_VIEW_VARIABLES, {{"CVariablesDlg", false}}, Setting::OffLine},
    {Route::Menu, "View/Cam List", ID_VIEW_CAM_LIST, {{"CCamFrame", false}}, Setting::Project},
    {Route::Menu, "Communication/Setting ...", ID_COMM_SETTING, {{"CCommSettingsDlg", true}}, Setting::OffLine},
    {Route::Menu, "Communication/Setting ...", ID_COMM_SETTING,
     {{"CNetworkSelectionDlg", true, "Settings ..."}, {"CDirectConnectionSheet", true}}, Setting::LibraryDirect},
    {Route::Menu, "Communication/Setting ...", ID_COMM_SETTING,
     {{"CNetworkSelectionDlg", true, "Settings ..."}, {"CRemoteConnectionSheet", true}}, Setting::LibraryRemote},
    {Route::Menu, "Run/Jog", ID_RUN_JOG, {{"CJogDlg", true}}, Setting::OnLine},
    {Route::Menu, "Tools/Autotuning", ID_TOOLS_AUTOTUNING, {{"tuning::CAutotuningDlg", true}}, Setting::OnLine},
    {Route::Menu, "Tools/Mechanical Analysis", ID_TOOLS_MECHANICAL_ANALYSIS,
     {{"tuning::CMechWarningDlg", true, "OK"}, {"tuning::CMechanicalAnalysisDlg", true, "Open"},
      {"QFileDialog", true}}, Setting::OffLine},
    {Route::Menu, "Tools/Mechanical Analysis", ID_TOOLS_MECHANICAL_ANALYSIS,
     {{"tuning::CMechWarningDlg", true, "OK"}, {"tuning::CMechanicalAnalysisDlg", true, "Print"},
      {"QPrintDialog", true}}, Setting::OffLine},
    {Route::Menu, "Tools/Electronic Cam", ID_TOOLS_ELECTRONIC_CAM, {{"CElectronicCamDlg", true}},
     Setting::Project},
    {Route::Menu, "Maintenance/Send Command", ID_MAINT_SEND_COMMAND, {{"CTerminalDlg", false}}, Setting::OffLine},
    {Route::Menu, "Maintenance/Send Command", ID_MAINT_SEND_COMMAND, {{"CGatewayLogDlg", false}},
     Setting::LibraryDirect},
    {Route::Menu, "Maintenance/Open Log File", ID_MAINT_OPEN_LOG, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::Menu, "Maintenance/Import Motor", ID_MAINT_IMPORT_MOTOR, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::Menu, "Maintenance/Alarms", ID_MAINT_ALARMS, {{"CAlarmsDlg", false}}, Setting::OnLine},
    {Route::Menu, "Maintenance/Reset to default parameters", ID_MAINT_RESET_DEFAULTS,
     {{"CResetToDefaultDlg", true, nullptr, true}}, Setting::OnLine},
    {Route::Menu, "Maintenance/Password", ID_MAINT_PASSWORD, {{"CPasswordDlg", true}}, Setting::OnLine},
    {Route::Menu, "Help/Help", ID_HELP_HELP, {{"HelpWindow", false}}, Setting::OffLine},
    {Route::Menu, "Help/System Information", ID_HELP_SYSTEM_INFO, {{"CSystemInfoDlg", true}}, Setting::OnLine},
    {Route::Menu, "Help/About Quintaver...", ID_APP_ABOUT, {{"CAboutDlg", true}}, Setting::OffLine},
    {Route::ChartToolBar, "Save Chart", ID_CHART_SAVE, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::ChartToolBar, "Open Chart", ID_CHART_OPEN, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::ChartToolBar, "Save graph as picture", ID_CHART_SAVE_PICTURE, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::ChartToolBar, "Export graph data", ID_CHART_EXPORT_DATA, {{"QFileDialog", true}}, Setting::OffLine},
    {Route::ChartToolBar, "Start Trace", ID_TRACE_START, {{"CTraceUploadDlg", true, nullptr, true}},
     Setting::OnLine},
    {Route::ProjectTree, "Program", 0, {{"CProgramFrame", false}}, Setting::Project},
    {Route::ProjectTree, "Parameters", 0, {{"CParametersFrame", false}}, Setting::Project},
    {Route::ProjectTree, "Cam", 0, {{"CCamFrame", false}}, Setting::Project},
    {Route::ProjectTree, "Project Information", 0, {{"CProjectInfoDlg", true}}, Setting::Project},
    {Route::CommandTree, "every command allowed", 0, {{"CCommandArgumentsDlg", true}}, Setting::Project},
    {Route::ParameterRow, "right click on a parameter of each kind of edit", 0, {{"CParamEditDlg", false}},
     Setting::OnLine},
    {Route::Menu, "File/Download Parameters", ID_FILE_DOWNLOAD_PARAMETERS,
     {{"CTransferProgressDlg", false, nullptr, true}}, Setting::OnLineFilled}, // the drive at the widest values
    {Route::Menu, "View/Parameters", ID_VIEW_PARAMETERS, {{"CParametersFrame", false}}, Setting::OnLineFilled},
    {Route::Menu, "View/Variables", ID_VIEW_VARIABLES, {{"CVariablesDlg", false, nullptr, false, Fill::WidestWatch}},
     Setting::OnLineFilled},
    {Route::Menu, "View/History", ID_VIEW_HISTORY, {{"CHistoryDlg", false}}, Setting::OnLineFilled},
    {Route::Menu, "Tools/Autotuning", ID_TOOLS_AUTOTUNING,
     {{"tuning::CAutotuningDlg", true, "Start", false, Fill::FineTuning}, {"tuning::CAutotuningRunDlg", true, "OK", false, Fill::Tuning}},
     Setting::OnLineFilled, fw::IDYES}, // the motor moves
    {Route::Menu, "Tools/Mechanical Analysis", ID_TOOLS_MECHANICAL_ANALYSIS,
     {{"tuning::CMechWarningDlg", true, "OK"}, {"tuning::CMechanicalAnalysisDlg", true, nullptr, false, Fill::Measured}},
     Setting::OnLineFilled},
    {Route::Menu, "Maintenance/Alarms", ID_MAINT_ALARMS, {{"CAlarmsDlg", false}}, Setting::OnLineWithAlarm},
};
// clang-format on

// The items of the menus and the chart's tool bar that open no window of their own: they act at once, or
// ask in a message box, or hand the help file to the desktop.
const char* const kOpenNoWindow[] = {
    "File/Save Project",
    "File/Close Project",
    "File/Recent File",
    "File/Exit",
    "Edit/Cut",
    "Edit/Copy",
    "Edit/Paste",
    "Communication/On - Line",
    "Communication/Off - Line",
    "Communication/CompoWay/F",
    "Run/Run Program",
    "Run/Stop program",
    "Run/Stop",
    "Run/Servo On",
    "Run/Servo Off",
    "Run/Immediate Mode",
    "Run/Sequential Mode",
    "Run/Program Mode",
    "Maintenance/Close Log File",
    "Maintenance/Absolute Encoder Setting",
    "Maintenance/Reset Drive",
    "Window/Project Screen",
    "Window/Program Edit Screen",
    "Window/User Screen",
    "Window/Save User Screen",
    "Chart tool bar/Up one zoom level",
    "Chart tool bar/Reset Zoom",
    "Chart tool bar/Enable Measure",
    "Chart tool bar/Show Markers",
    "Chart tool bar/Drive Unit",
};

// Windows that show English texts in German by design: the network selection and its connection sheets,
// which are not translated; the parameters, the variables and the command arguments, whose names are the
// database's (a command without arguments is not translated).
const char* const kShownUntranslated[] = {
    "CNetworkSelectionDlg", "CDirectConnectionSheet", "CRemoteConnectionSheet",
    "CParametersFrame",     "CVariablesDlg",          "CCommandArgumentsDlg",
};

// Qt's own file and print dialogs: German where the system has Qt's German translations.
const char* const kQtDialogs[] = {"QFileDialog", "QPrintDialog"};

bool qtSpeaksGerman()
{
    return QFile::exists(QtTranslations::Folder() + QStringLiteral("/qtbase_de.qm"));
}

QString plain(QString text)
{
    return text.section(u'\t', 0, 0).remove(u'&').trimmed();
}

class WindowLayout : public DownloadsDrive
{
protected:
    void SetUp() override
    {
        DownloadsDrive::SetUp();
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen->size() != QSize(1366, 768) && screen->size() != QSize(1024, 768))
            GTEST_SKIP() << "needs a 1366 x 768 or 1024 x 768 screen (ctest runs it as *.WindowLayout.*, "
                            "e.g. DejaVu1366.WindowLayout.*)";
        available = screen->availableGeometry();
        setIni("Debug", "1"); // Send Command
        if (german())
            setIni("Language", "DEU");
    }

    static bool german() { return qEnvironmentVariable("QUINTAVER_TEST_LANGUAGE") == u"DEU"; }

    // Whether a text read on the window is the English one given here, in the user's language: any
    // of the dictionary's entries for it (one text can have several, with their key letters apart), or
    // the English text itself (which some entries keep).
    bool reads(const QString& text, const QString& english) const
    {
        if (plain(text) == english || !german())
            return plain(text) == english;
        for (qsizetype key = -1; key < english.size(); ++key) {
            const QString marked = key < 0 ? english : QString(english).insert(key, u'&');
            const QString translated = app->TranslateText(marked);
            if (translated != marked && plain(translated) == plain(text))
                return true;
        }
        return false;
    }

    void startOffLine()
    {
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        fw::interaction().reset();
    }
    void startWithLibrary(bool remote)
    {
        const QString ini = folder->filePath("VUZ.INI");
        WritePrivateProfileString("NETWORK", "COMPOWAYF", "1", ini);
        WritePrivateProfileString("NETWORK", "REMOTE", remote ? "1" : "0", ini);
        startOffLine();
    }
    // The drive on-line with a new project of a program line and a cam profile of one segment.
    void startOnLineWithAProject(const QStringList& driveArguments = {})
    {
        startOnLine(driveArguments);
        program()->m_lines << lineOf(69, {"On"});
        auto segment = std::make_unique<CCamSegment>();
        segment->masterEnd = 100;
        segment->masterStep = 20;
        segment->slaveEnd = 100;
        segment->curveShape = QStringLiteral("Straight Line");
        ASSERT_EQ(cam::CalcSegmentPoints(*segment), cam::Generation::Done);
        auto profile = std::make_unique<CCamProfile>();
        profile->download = true;
        profile->AppendSegment(std::move(segment));
        cams()->AddProfile(1, 0, std::move(profile));
        control("defaultstime 200");
        fw::interaction().reset();
    }
    // A new project, its wizard finished at once.
    void newProject()
    {
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        command(ID_FILE_NEW);
        app->m_fnRunWizard = nullptr;
        ASSERT_NE(frame->m_pProgramFrame, nullptr);
        fw::interaction().reset();
    }

    // The item of the menu bar at the path ("File/New Project"), by the texts the user reads. In German
    // the menus are found by their titles and the item in the last by its command (the dictionary's
    // entries of items hold their keys).
    QAction* menuItem(const QString& path, int command) const
    {
        QList<QAction*> items = frame->menuBar()->actions();
        QAction* found = nullptr;
        const QStringList names = path.split(u'/');
        for (const QString& name : names) {
            found = nullptr;
            const bool byCommand = german() && &name == &names.last();
            for (QAction* item : items)
                if (byCommand ? item == frame->commandRouter().action(command) : reads(item->text(), name))
                    found = item;
            if (!found)
                return nullptr;
            items = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    }

    static QWidget* shownWindow(const char* className)
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->isVisible() && widget->inherits(className))
                return widget;
        return nullptr;
    }

    // The program polls the drive again, answered: it has what it asked for (and nothing is stored).
    bool driveIdle() const
    {
        if (!drive)
            return true;
        const QStringList transcript = drive->transcript();
        const QStringList requests = ReceivedRequests(transcript);
        return !frame->Session().State().m_bStoring && requests.size() > requestsBefore &&
               requests.last().startsWith(u"N01") && RepliesSent(transcript) >= requests.size();
    }
    void waitForTheDrive(const std::string& path)
    {
        requestsBefore = drive ? int(ReceivedRequests(drive->transcript()).size()) : 0;
        EXPECT_TRUE(waitFor([this] { return driveIdle(); }, 30000ms))
            << path << ": the drive stays busy; storing " << frame->Session().State().m_bStoring
            << ", the last requests and replies: "
            << (drive ? drive->transcript().mid(drive->transcript().size() - 6).join(u" | ").toStdString()
                      : "");
    }

    // The window's controls are where they were at the last look (the layout has settled). A text set
    // since the last look has its layout run first: its new size shows only then.
    bool settled(const QWidget* window)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> places;
        if (window)
            for (const QWidget* control : window->findChildren<QWidget*>())
                places << (control->isVisible() ? control->geometry() : QRect());
        const bool same = places == lastPlaces;
        lastPlaces = places;
        return same;
    }

    // The window as it was laid out once it showed and (unless it ends by itself, when it is looked at
    // at once) the drive has answered: what the user would see wrong in it.
    void look(const std::string& path, const Shown& shown)
    {
        QPointer<QWidget> window;
        const bool showed = waitFor([&] { return (window = shownWindow(shown.window)) != nullptr; }, 20000ms);
        ASSERT_TRUE(showed) << path << " shows no " << shown.window
                            << "; messages: " << fw::interaction().shownTexts().join(u'|').toStdString();
        if (shown.endsItself) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        } else {
            if (!ownsTheLine(shown.fill))
                waitForTheDrive(path);
            lastPlaces = {QRect(-1, -1, -1, -1)};
            EXPECT_TRUE(waitFor([&] { return settled(window); }))
                << path << ": " << shown.window << " keeps moving";
        }
        ASSERT_FALSE(window.isNull()) << shown.window << " closed";
        QWidget* placed = fw::PlacedWidget(window);
        const QStringList faults = layoutfaults::Find(*placed, available);
        EXPECT_TRUE(faults.isEmpty())
            << path << ": " << shown.window << "\n  " << faults.join(u"\n  ").toStdString();
        const auto untranslated = [&shown](const char* name) { return std::strcmp(name, shown.window) == 0; };
        const bool qtDialog = std::any_of(std::begin(kQtDialogs), std::end(kQtDialogs), untranslated);
        if (german() && (!qtDialog || qtSpeaksGerman()) &&
            std::none_of(std::begin(kShownUntranslated), std::end(kShownUntranslated), untranslated)) {
            EXPECT_EQ(shown::stillEnglish(*placed, app->m_translator), QStringList())
                << path << ": " << shown.window;
        }
        if (!qEnvironmentVariableIsEmpty("SHOTS"))
            placed->grab().save(qEnvironmentVariable("SHOTS") + "/" +
                                QString::fromStdString(path).replace(u'/', u'_') + "-" + shown.window + "-" +
                                QString::number(++shots) + ".png");
    }

    // A button or tool bar button of the window, by its text.
    QAbstractButton* button(QWidget& window, const char* text) const
    {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && reads(button->text(), QString::fromUtf8(text)))
                return button;
        return nullptr;
    }
    static void click(QWidget* widget) { mouseinput::click(widget, widget->rect().center()); }

    // A wizard: the first item of each list chosen on a page, then Next, to the last page.
    void everyWizardPage(const std::string& path, fw::PropertySheet& sheet, const Shown& shown)
    {
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            look(path + " [page " + std::to_string(sheet.GetActiveIndex()) + "]", shown);
            for (QListWidget* list : sheet.findChildren<QListWidget*>())
                if (list->isVisible() && list->count() > 0 && !list->currentItem())
                    mouseinput::click(list->viewport(), list->visualItemRect(list->item(0)).center());
            QAbstractButton* onward = button(sheet, shown.next);
            if (!onward)
                return;
            click(onward);
        }
        ADD_FAILURE() << path << ": the wizard has no end";
    }
    // A sheet of tabs: each tab clicked and looked at.
    void everyTab(const std::string& path, fw::PropertySheet& sheet, const Shown& shown)
    {
        auto* tabs = sheet.findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr) << shown.window;
        for (int i = 0; i < tabs->count(); ++i) {
            ASSERT_TRUE(userinput::clickTab(tabs, tabs->tabText(i)));
            look(path + " [" + plain(tabs->tabText(i)).toStdString() + "]", shown);
        }
    }

    void lookAtModal(const std::string& path, QDialog& dialog, const Shown& shown)
    {
        auto* sheet = qobject_cast<fw::PropertySheet*>(&dialog);
        if (sheet && sheet->IsWizardMode())
            everyWizardPage(path, *sheet, shown);
        else if (sheet)
            everyTab(path, *sheet, shown);
        else if (shown.fill == Fill::Tuning)
            tuneThroughVibrations(path, static_cast<tuning::CAutotuningRunDlg&>(dialog), shown);
        else if (shown.fill == Fill::Measured)
            measureTheAxis(path, dialog, shown);
        else
            look(path, shown);
        if (shown.fill == Fill::FineTuning)
            chooseFineTuning(path, static_cast<fw::Dialog&>(dialog), shown);
        if (shown.endsItself)
            EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }, 20000ms)) << shown.window << " stays";
        else if (shown.next && !(sheet && sheet->IsWizardMode())) {
            QAbstractButton* onward = button(dialog, shown.next);
            ASSERT_NE(onward, nullptr) << shown.next << " on " << shown.window;
            click(onward);
        }
    }
    void lookAtModeless(const std::string& path, const Shown& shown)
    {
        look(path, shown);
        QWidget* window = shownWindow(shown.window);
        if (window && shown.fill == Fill::WidestWatch)
            watchTheWidestVariables(path, *qobject_cast<CVariablesDlg*>(window), shown);
        if (shown.endsItself)
            EXPECT_TRUE(waitFor([&] { return !shownWindow(shown.window); }, 30000ms))
                << shown.window << " stays";
        else if (window)
            fw::PlacedWidget(window)->close();
    }

    // The command is chosen; each window it opens is looked at.
    void expectWindows(const std::string& path, const std::vector<Shown>& windows,
                       const std::function<void()>& choose)
    {
        SCOPED_TRACE(path);
        fw::interaction().reset();
        size_t modalSeen = 0;
        size_t modal = 0;
        for (const Shown& shown : windows) {
            if (!shown.modal)
                continue;
            ++modal;
            fw::interaction().answerNextModal([this, path, &shown, &modalSeen](QDialog& dialog) {
                ++modalSeen;
                lookAtModal(path, dialog, shown);
            });
        }
        choose();
        EXPECT_TRUE(waitFor([&] { return modalSeen == modal; }, 20000ms))
            << path
            << " opened no window; messages: " << fw::interaction().shownTexts().join(u'|').toStdString();
        for (const Shown& shown : windows)
            if (!shown.modal)
                lookAtModeless(path, shown);
        fw::interaction().reset();
        // What the command started with the drive has ended.
        waitForTheDrive(path);
        EXPECT_TRUE(frame->isEnabled()) << path;
    }

    // A menu item that shows and hides a window (it has a check mark) is chosen twice when the
    // window is shown already.
    void chooseMenuItem(const WindowCase& c)
    {
        QAction* item = menuItem(QString::fromUtf8(c.path), c.command);
        ASSERT_NE(item, nullptr) << c.path << " is on no menu";
        ASSERT_EQ(item, frame->commandRouter().action(c.command));
        frame->commandRouter().UpdateAllCommands();
        ASSERT_TRUE(item->isEnabled()) << c.path;
        if (c.answer)
            fw::interaction().answerNextMessageBox(c.answer);
        if (item->isCheckable() && item->isChecked()) {
            item->trigger();
            frame->commandRouter().UpdateAllCommands();
        }
        item->trigger();
    }

    void chooseChartToolBarItem(const WindowCase& c)
    {
        if (!frame->m_pChartFrame->isVisible())
            command(ID_VIEW_CHART);
        auto* bar = frame->m_pChartFrame->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        QAction* item = frame->commandRouter().action(c.command);
        ASSERT_TRUE(bar->actions().contains(item));
        ASSERT_TRUE(reads(item->text(), QString::fromUtf8(c.path))) << item->text().toStdString();
        frame->commandRouter().UpdateAllCommands();
        ASSERT_TRUE(item->isEnabled()) << c.path;
        click(bar->widgetForAction(item));
    }

    void showWorkspaceTab(const QString& tab)
    {
        if (!frame->m_pWorkspaceFrame->isVisible())
            command(ID_VIEW_WORKSPACE);
        QTabBar* tabs = frame->m_pWorkspaceFrame->Sheet()->tabBar();
        QString shownTab;
        for (int i = 0; i < tabs->count(); ++i)
            if (reads(tabs->tabText(i), tab))
                shownTab = tabs->tabText(i);
        ASSERT_TRUE(userinput::clickTab(tabs, shownTab)) << tab.toStdString();
    }
    static void doubleClick(QTreeWidget& tree, QTreeWidgetItem& item)
    {
        tree.scrollToItem(&item);
        mouseinput::doubleClick(tree.viewport(), tree.visualItemRect(&item).center());
    }

    void chooseProjectTreeItem(const WindowCase& c)
    {
        showWorkspaceTab("Project");
        QTreeWidget& tree = *frame->m_pWorkspaceFrame->ProjectPage()->Tree();
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0).trimmed() == QString::fromUtf8(c.path)) // not translated
                found = *it;
        ASSERT_NE(found, nullptr) << c.path << " is not in the tree";
        doubleClick(tree, *found);
    }

    // Every command the tree allows in the work mode, each opening its arguments.
    void everyCommand(const WindowCase& c)
    {
        showWorkspaceTab("Command");
        QTreeWidget& tree = *frame->m_pWorkspaceFrame->CommandPage()->Tree();
        tree.expandAll();
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            QTreeWidgetItem& item = **it;
            if (item.data(0, CPropPageCmnd::ImageRole).toInt() != CPropPageCmnd::kAvailableImage)
                continue;
            expectWindows("Workspace/Command/" + item.text(0).toStdString(), c.windows,
                          [&] { doubleClick(tree, item); });
        }
    }

    // The grid's pane, whichever pane of the parameters window is active.
    CParametersView* parametersView()
    {
        if (!frame->m_pParametersFrame->isVisible())
            command(ID_VIEW_PARAMETERS);
        return frame->m_pParametersFrame->findChild<CParametersView*>();
    }

    // A row of each kind of edit the edit window has: hexadecimal digits, decimal digits of a value with
    // a unit, decimal digits with a sign (a value that can go below zero).
    struct EditKind
    {
        const char* name;
        int row = 0;
        bool hex = false;
    };
    std::vector<EditKind> editKinds()
    {
        std::vector<EditKind> kinds = {
            {"hexadecimal", 0, true}, {"decimal with a unit"}, {"decimal with a sign"}};
        const parameters::ParameterTable& table = parametersView()->table();
        for (int row = 1; row <= table.RowCount(); ++row) {
            const parameters::ParameterRow& parameter = table.Row(row);
            const bool fits[] = {parameter.hex, !parameter.hex && !parameter.units.trimmed().isEmpty(),
                                 !parameter.hex && parameter.minimum.trimmed().startsWith(u'-')};
            for (size_t kind = 0; kind < kinds.size(); ++kind)
                if (fits[kind] && kinds[kind].row == 0)
                    kinds[kind].row = row;
        }
        return kinds;
    }

    void chooseParameterRow(CParametersView& view, int row)
    {
        CVSFlexGrid& grid = *view.GetGrid();
        const QModelIndex cell = grid.model()->index(row, 0);
        grid.scrollTo(cell);
        const QPoint at = grid.visualRect(cell).center();
        mouseinput::press(grid.viewport(), at, Qt::RightButton);
        mouseinput::release(grid.viewport(), at, Qt::RightButton);
    }

    // The edit window opened on a row of each kind, each looked at in the kind of digits it edits.
    void everyKindOfEdit(const WindowCase& c)
    {
        CParametersView* view = parametersView();
        ASSERT_NE(view, nullptr);
        for (const EditKind& kind : editKinds()) {
            ASSERT_NE(kind.row, 0) << "the catalogue has no parameter of " << kind.name << " digits";
            const std::string path = std::string("Parameters/") + c.path + " [" + kind.name + "]";
            expectWindows(path, c.windows, [&] {
                chooseParameterRow(*view, kind.row);
                CParamEditDlg* edit = nullptr;
                EXPECT_TRUE(waitFor(
                    [&] { return (edit = view->GetEditDialog()) && edit->EditedRow() == kind.row; }, 20000ms))
                    << path << ": the edit window does not edit row " << kind.row;
                if (edit) {
                    EXPECT_EQ(edit->IsHexMode(), kind.hex) << path;
                }
            });
        }
    }

    void open(const WindowCase& c)
    {
        switch (c.route) {
        case Route::Menu:
            return expectWindows(c.path, c.windows, [&] { chooseMenuItem(c); });
        case Route::ChartToolBar:
            return expectWindows(std::string("Chart tool bar/") + c.path, c.windows,
                                 [&] { chooseChartToolBarItem(c); });
        case Route::ProjectTree:
            return expectWindows(std::string("Workspace/Project/") + c.path, c.windows,
                                 [&] { chooseProjectTreeItem(c); });
        case Route::CommandTree:
            return everyCommand(c);
        case Route::ParameterRow:
            return everyKindOfEdit(c);
        }
    }

    void openEvery(Setting setting)
    {
        for (const WindowCase& c : kCases)
            if (c.setting == setting)
                open(c);
    }

    // ---- the widest texts the catalogue and the drive give

    // The texts of the table's entries that take the most room in the font, widest first.
    static QStringList widestFirst(QStringList texts, const QFont& font)
    {
        const QFontMetrics metrics(font);
        std::stable_sort(texts.begin(), texts.end(), [&metrics](const QString& a, const QString& b) {
            return metrics.horizontalAdvance(a) > metrics.horizontalAdvance(b);
        });
        return texts;
    }

    // Every parameter of the project at whichever of its limits is written wider: the download takes
    // them to the drive, the upload brings them back into the project the windows show.
    void widestParameterValues()
    {
        auto* view = frame->m_pParametersFrame->findChild<CParametersView*>();
        ASSERT_NE(view, nullptr);
        CVSFlexGrid& grid = *view->GetGrid();
        const int value = view->FindColumn(QStringLiteral("Value"));
        const int min = view->FindColumn(QStringLiteral("Min"));
        const int max = view->FindColumn(QStringLiteral("Max"));
        for (long row = grid.GetHeaderRowCount(); row < grid.GetRows(); ++row) {
            const QStringList limits = {grid.GetCellText(row, min), grid.GetCellText(row, max)};
            if (!limits.first().isEmpty())
                grid.SetCellText(row, value, widestFirst(limits, grid.font()).first());
        }
    }

    // The codes of the alarm table whose texts are the widest, widest first ("Normal" left out).
    std::vector<int> widestAlarms() const
    {
        QStringList texts;
        for (const comm::ErrorTableEntry& entry : app->m_alarmTable) {
            if (entry.code == -1)
                break;
            if (entry.code != 0)
                texts << entry.text;
        }
        std::vector<int> codes;
        for (const QString& text : widestFirst(texts, QApplication::font()))
            for (const comm::ErrorTableEntry& entry : app->m_alarmTable)
                if (entry.code > 0 && entry.text == text)
                    codes.push_back(entry.code);
        return codes;
    }
    // The traceback holds the widest alarm texts; no alarm is current (the drive refuses jog and tuning).
    void fillTheAlarmTraceback()
    {
        const std::vector<int> codes = widestAlarms();
        ASSERT_GE(codes.size(), size_t(CAlarmsDlg::kTracebackRows));
        for (int entry = CAlarmsDlg::kTracebackRows - 1; entry >= 0; --entry)
            control(QStringLiteral("alarm %1").arg(codes[size_t(entry)]));
        control("alarm clear");
    }

    // The status bar with every flag of the status word that a pane shows.
    void lookAtTheStatusBar(const std::string& path)
    {
        waitForTheDrive(path);
        QStatusBar& bar = *frame->statusBar();
        EXPECT_EQ(layoutfaults::Find(bar, available), QStringList()) << path;
        if (!qEnvironmentVariableIsEmpty("SHOTS"))
            bar.grab().save(qEnvironmentVariable("SHOTS") + "/status-bar.png");
        if (german()) {
            EXPECT_EQ(shown::stillEnglish(bar, app->m_translator), QStringList()) << path;
        }
    }

    // A radio button clicked where it takes the click (its circle and text).
    static void clickRadio(QWidget* radio)
    {
        ASSERT_NE(radio, nullptr);
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = static_cast<QAbstractButton*>(radio)->text();
        mouseinput::click(
            radio, radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio).center());
    }
    void chooseFineTuning(const std::string& path, fw::Dialog& options, const Shown& shown)
    {
        clickRadio(options.GetDlgItem(res::IDC_TUNING_FINE));
        clickRadio(options.GetDlgItem(res::IDC_TUNING_AUTO_SELECT));
        look(path + " [fine]", shown);
    }

    // The run window while the drive reports vibrations (held at a row of the tuning until then), and
    // once Continue has tuned every row.
    void tuneThroughVibrations(const std::string& path, tuning::CAutotuningRunDlg& run, const Shown& shown)
    {
        EXPECT_TRUE(waitFor([this] { return drive->control("tuning vibration").endsWith("OK"); }, 20000ms))
            << path << ": the drive does not tune";
        control("tuning hold off");
        QWidget& resume = *run.GetDlgItem(res::IDC_TUNING_CONTINUE);
        EXPECT_TRUE(waitFor([&resume] { return resume.isEnabled(); }, 20000ms)) << path << ": no Continue";
        look(path + " [vibrations]", shown);
        click(&resume);
        EXPECT_TRUE(waitFor([&run] { return run.GetDlgItem(fw::IDOK)->isEnabled(); }, 20000ms))
            << path << ": not tuned; " << run.StatusLabel()->text().toStdString();
        look(path + " [tuned]", shown);
    }

    // The analysis window before and after a measurement, and its progress window while it measures.
    void measureTheAxis(const std::string& path, QDialog& analysis, const Shown& shown)
    {
        look(path, shown);
        bool measured = false;
        fw::interaction().answerNextMessageBox(fw::IDOK); // the motor moves
        fw::interaction().answerNextModal([&](QDialog& progress) {
            look(path + " [measuring]", {"tuning::CMechMeasureDlg", true, nullptr, true});
            measured = waitFor([&progress] { return !progress.isVisible(); }, 60000ms);
        });
        QAbstractButton* start = button(analysis, "Start");
        ASSERT_NE(start, nullptr) << path;
        click(start);
        EXPECT_TRUE(measured) << path << ": no measurement";
        look(path + " [measured]", shown);
        fw::interaction().answerNextMessageBox(fw::IDNO); // the graph is not saved
    }

    // Four variables of the widest names watched (a double click on each in the list), at the value of
    // the widest text in decimal, hexadecimal and binary; the window looked at in each base.
    void watchTheWidestVariables(const std::string& path, CVariablesDlg& dialog, const Shown& shown)
    {
        CVSFlexGrid& list = *dialog.ListGrid();
        if (!list.isVisible())
            click(button(dialog, "Variable list"));
        QStringList names;
        for (long row = 1; row < list.GetRows(); ++row)
            if (!list.GetCellText(row, CVariablesDlg::ListIndex).isEmpty())
                names << list.GetCellText(row, CVariablesDlg::ListName);
        names = widestFirst(names, list.font()).mid(0, CVariablesDlg::kMaxWatched);
        for (const QString& name : names) {
            control("var " + name + " -2147483648");
            const QModelIndex cell = list.model()->index(int(list.FindRow(name, 1, CVariablesDlg::ListName)),
                                                         CVariablesDlg::ListName);
            list.scrollTo(cell);
            mouseinput::doubleClick(list.viewport(), list.visualRect(cell).center());
        }
        CVSFlexGrid& watch = *dialog.WatchGrid();
        const auto watched = [&watch] {
            QStringList values;
            for (long row = CVariablesDlg::kWatchHeaderRows; row < watch.GetRows(); ++row)
                values << watch.GetCellText(row, CVariablesDlg::WatchDecValue);
            return values;
        };
        const QStringList widest(int(names.size()), QStringLiteral("-2147483648"));
        EXPECT_TRUE(waitFor([&] { return watched() == widest; }, 20000ms))
            << path << ": the watch shows " << watched().join(u' ').toStdString();
        for (const char* base : {"Dec", "Hex", "Bin"}) {
            QAbstractButton* radio = button(dialog, base);
            ASSERT_NE(radio, nullptr) << base;
            click(radio);
            look(path + " [" + base + "]", shown);
        }
    }

    QRect available;
    int requestsBefore = 0;
    QList<QRect> lastPlaces;
    int shots = 0;
};

// A new menu item or tool bar button is either in the table of windows or in the list of those that
// open none.
TEST_F(WindowLayout, EveryMenuItemIsListed)
{
    if (german())
        GTEST_SKIP() << "the lists name the items in English";
    startOffLine();
    newProject();
    QStringList listed;
    for (const WindowCase& c : kCases)
        if (c.route == Route::Menu)
            listed << QString::fromUtf8(c.path);
        else if (c.route == Route::ChartToolBar)
            listed << "Chart tool bar/" + QString::fromUtf8(c.path);
    for (const char* path : kOpenNoWindow)
        listed << QString::fromUtf8(path);

    // The recent files are named by the file.
    QList<QAction*> recentFiles;
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
        recentFiles << frame->commandRouter().action(id);
    QStringList items;
    std::function<void(const QString&, const QList<QAction*>&)> collect =
        [&](const QString& path, const QList<QAction*>& actions) {
            for (QAction* action : actions) {
                if (action->isSeparator() || !action->isVisible() || plain(action->text()).isEmpty())
                    continue;
                const QString name =
                    recentFiles.contains(action) ? QStringLiteral("Recent File") : plain(action->text());
                const QString item = path.isEmpty() ? name : path + u'/' + name;
                if (action->menu())
                    collect(item, action->menu()->actions());
                else
                    items << item;
            }
        };
    frame->commandRouter().UpdateAllCommands();
    collect({}, frame->menuBar()->actions());
    collect("Chart tool bar", frame->m_pChartFrame->findChild<QToolBar*>()->actions());
    for (const QString& item : items)
        EXPECT_TRUE(listed.contains(item)) << item.toStdString() << " is in neither list";
}

TEST_F(WindowLayout, WindowsOffLine)
{
    startOffLine();
    openEvery(Setting::OffLine);
}

TEST_F(WindowLayout, WindowsOfAProject)
{
    startOffLine();
    newProject();
    openEvery(Setting::Project);
}

TEST_F(WindowLayout, WindowsOnLine)
{
    startOnLineWithAProject();
    openEvery(Setting::OnLine);
}

// The windows that show the drive's data, filled with the widest texts the catalogue and the drive give:
// the parameters at their widest limits (downloaded and uploaded again on the walk), the widest alarm
// texts in the traceback and then as the current alarm, the longest model text, the watch full at the
// widest values, the status bar with every flag the panes show.
TEST_F(WindowLayout, WindowsOnLineFilledWithTheWidestTexts)
{
    startOnLineWithAProject({"--model", "TVD-A7K5F-HV TORVANITE ETHERCAT"});
    // The History shows the program's lines as the download sends them.
    program()->m_lines << lineOf(67,
                                 {"-2147483648", "16842751", "16842751", "16842751", "63999", "Incremental"});
    widestParameterValues();
    fillTheAlarmTraceback();
    openEvery(Setting::OnLine);
    // The reset to the defaults on the walk took the values back.
    widestParameterValues();
    control("tuning times 200 150 1500");
    control("tuning hold 3");
    openEvery(Setting::OnLineFilled);

    control(QStringLiteral("alarm %1").arg(widestAlarms().front()));
    control("status needreset on");
    control("status running on");
    lookAtTheStatusBar("Status bar [alarm, running, reset needed]");
    control("status running off");
    openEvery(Setting::OnLineWithAlarm);
}

TEST_F(WindowLayout, WindowsOfTheLibraryReachingTheDriveDirectly)
{
    startWithLibrary(false);
    openEvery(Setting::LibraryDirect);
}

TEST_F(WindowLayout, WindowsOfTheLibraryReachingTheDriveThroughAGateway)
{
    startWithLibrary(true);
    openEvery(Setting::LibraryRemote);
}

} // namespace
