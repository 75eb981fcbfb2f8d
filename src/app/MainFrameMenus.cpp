// The menus of resource 128 and tool bar 128.
#include "app/MainFrame.h"

#include "fw/ChildFrame.h"
#include "fw/CommandRouter.h"
#include "fw/Document.h"
#include "fw/View.h"
#include "res/Accelerators.h"
#include "res/ResourceIds.h"
#include "res/ShellResources.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace {

// Builds the menu bar and the tool bar from constant tables and keeps them in step with the active
// child window. Both take their actions from the command router by command id, so a text, icon,
// shortcut or visibility set on an action holds wherever that action is placed. buildMenus fills
// the menus, then binds the shortcuts and registers the command handlers. When another child
// window becomes active, one slot shows or hides the print items and a second one takes the
// frame's keys out of that window's system menu.
struct MenuItem
{
    int id; // 0: separator
    // UTF-8, with & before the mnemonic letter. Empty for separators and for the recent-file
    // places after the first.
    const char* text;
};

// One top-level menu; its items appear in the order of the vector.
struct MenuDefinition
{
    const char* title;
    std::vector<MenuItem> items;
};

// Menu texts carry the key shown beside the item after a tab, so that it is shown in the menu's language;
// the accelerator table binds the keys.
const std::vector<MenuDefinition>& mainMenus()
{
    using namespace res;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<MenuDefinition> menus = {
        {"&File",
         {{ID_FILE_NEW, "&New Project\tCtrl+N"},
          {ID_FILE_OPEN, "&Open Project...\tCtrl+O"},
          {ID_FILE_SAVE_PROJECT, "&Save Project\tCtrl+S"},
          {ID_FILE_SAVE_PROJECT_AS, "Save Project &As..."},
          {ID_FILE_CLOSE_PROJECT, "&Close Project"},
          {ID_FILE_PRINT_PROGRAM, "&Print Program..."},
          {ID_FILE_PRINT_PARAMETERS, "Print Param&eters"},
          {ID_CHART_PRINT, "Pr&int Chart"},
          {0, ""},
          {ID_FILE_EDIT_WIZARD, "Edit &Wizard\tCtrl+W"},
          {0, ""},
          {ID_FILE_DOWNLOAD_PARAMETERS, "&Download Parameters"},
          {ID_FILE_DOWNLOAD_PROGRAM, "Download P&rogram"},
          {ID_FILE_DOWNLOAD_CAM, "Download Ca&m"},
          {ID_FILE_UPLOAD_PROJECT, "&Upload Project"},
          {0, ""},
          {ID_FILE_MRU_FILE1, "Recent File"},
          {ID_FILE_MRU_FILE1 + 1, ""},
          {ID_FILE_MRU_FILE1 + 2, ""},
          {ID_FILE_MRU_FILE4, ""},
          {0, ""},
          {ID_APP_EXIT, "E&xit"}}},
        {"&View",
         {{ID_VIEW_WORKSPACE, "&Workspace"},
          {ID_VIEW_PROGRAM, "&Program"},
          {ID_VIEW_PARAMETERS, "P&arameters"},
          {ID_VIEW_HISTORY, "&History"},
          {ID_VIEW_CHART, "&Chart"},
          {ID_VIEW_VARIABLES, "&Variables"},
          {ID_VIEW_CAM_LIST, "Cam &List"}}},
        {"&Communication",
         {{ID_COMM_ONLINE, "&On - Line"},
          {ID_COMM_OFFLINE, "O&ff - Line"},
          {0, ""},
          {ID_COMM_SETTING, "&Setting ..."},
          {ID_COMM_COMPOWAYF, "&CompoWay/F"}}},
        {"&Run",
         {{ID_RUN_PROGRAM, "&Run Program"},
          {ID_RUN_STOP_PROGRAM, "Stop &program"},
          {ID_RUN_STOP, "&Stop\tF9"},
          {0, ""},
          {ID_RUN_SERVO_ON, "Servo O&n"},
          {ID_RUN_SERVO_OFF, "Servo O&ff"},
          {0, ""},
          {ID_RUN_IMMEDIATE_MODE, "&Immediate Mode"},
          {ID_RUN_SEQUENTIAL_MODE, "Se&quential Mode"},
          {ID_RUN_PROGRAM_MODE, "Pr&ogram Mode"},
          {0, ""},
          {ID_RUN_JOG, "&Jog"}}},
        {"&Tools",
         {{ID_TOOLS_AUTOTUNING, "&Autotuning"},
          {ID_TOOLS_MECHANICAL_ANALYSIS, "&Mechanical Analysis"},
          {ID_TOOLS_ELECTRONIC_CAM, "&Electronic Cam"}}},
        {"&Maintenance",
         {{ID_MAINT_SEND_COMMAND, "&Send Command"},
          {ID_MAINT_OPEN_LOG, "&Open Log File"},
          {ID_MAINT_CLOSE_LOG, "&Close Log File"},
          {0, ""},
          {ID_MAINT_ALARMS, "&Alarms"},
          {ID_MAINT_ABSOLUTE_ENCODER, "A&bsolute Encoder Setting"},
          {ID_MAINT_RESET_DRIVE, "&Reset Drive"},
          {ID_MAINT_RESET_DEFAULTS, "Reset to &default parameters"},
          {ID_MAINT_PASSWORD, "&Password"},
          {0, ""},
          {ID_MAINT_IMPORT_MOTOR, "&Import Motor"}}},
        {"&Window",
         {{ID_WINDOW_PROJECT_SCREEN, "&Project Screen"},
          {ID_WINDOW_PROGRAM_EDIT_SCREEN, "Program &Edit Screen"},
          {ID_WINDOW_USER_SCREEN, "&User Screen"},
          {ID_WINDOW_SAVE_USER_SCREEN, "&Save User Screen"}}},
        {"&Help",
         {{ID_HELP_HELP, "&Help\tF1"},
          {ID_HELP_SYSTEM_INFO, "&System Information"},
          {0, ""},
          {ID_APP_ABOUT, "&About Quintaver..."}}},
    };
    return menus;
}

// The items of the child frames' own menus: each is on the menu while the active window prints.
constexpr int kWindowItems[] = {res::ID_FILE_PRINT_PROGRAM, res::ID_FILE_PRINT_PARAMETERS,
                                res::ID_CHART_PRINT};

// Tool bar 128: its buttons in order (0: separator).
constexpr int kToolBarButtons[] = {res::ID_FILE_NEW,
                                   res::ID_FILE_OPEN,
                                   res::ID_FILE_SAVE_PROJECT,
                                   0,
                                   res::ID_COMM_ONLINE,
                                   res::ID_COMM_OFFLINE,
                                   0,
                                   res::ID_RUN_PROGRAM,
                                   res::ID_RUN_STOP_PROGRAM,
                                   res::ID_RUN_STOP,
                                   res::ID_RUN_HOME,
                                   0,
                                   res::ID_RUN_SERVO_ON,
                                   res::ID_RUN_SERVO_OFF,
                                   0,
                                   res::ID_HELP_HELP};

// Tool-tips of the buttons that have no menu item.
const char* toolTipOf(int id)
{
    // Null tells createToolBar to leave the action's text alone. Home has no entry in the menu
    // table, so no menu gives its action a text.
    return id == res::ID_RUN_HOME ? "Home" : nullptr;
}

} // namespace

void CMainFrame::buildMenus()
{
    // The table's order is the order on the menu bar; createProgramCommands puts the Edit menu in
    // front of the second one.
    for (const MenuDefinition& definition : mainMenus()) {
        QMenu* menu = addMenu(QString::fromUtf8(definition.title));
        for (const MenuItem& item : definition.items) {
            if (item.id == 0)
                menu->addSeparator();
            else
                addItem(menu, item.id, QString::fromUtf8(item.text));
        }
        // Refreshed each time a menu opens as well, so that the print items are right even if the
        // window's handlers changed while it stayed active.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::showActiveWindowItems);
    }
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, &CMainFrame::showActiveWindowItems);
    // Sets the first state before any activation signal has come: with no child window active, the
    // print items start hidden.
    showActiveWindowItems();
    installAccelerators();
    registerSessionCommands();
}

// The key in a menu text is only shown; this is where it is bound. A changed key must be changed
// both in the accelerator table and in the menu text, or the menu shows the wrong one.
void CMainFrame::installAccelerators()
{
    for (const res::Accelerator& accelerator : res::MainFrameAccelerators()) {
        QAction* action = commandRouter().action(accelerator.commandId);
        action->setShortcut(accelerator.key);
        // With this context the key works whichever of the application's windows is active, not
        // only the one that holds the action.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    // Done on activation because each child window brings its own system menu.
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, &CMainFrame::keepAcceleratorKeys);
}

// A document window's system menu gives up the keys of the accelerator table (Close keeps Ctrl+F4),
// so that they run the frame's commands in that window too.
void CMainFrame::keepAcceleratorKeys(QMdiSubWindow* window)
{
    // The signal carries a null window when no child window is active any more.
    QMenu* systemMenu = window ? window->systemMenu() : nullptr;
    if (!systemMenu)
        return;
    // Compares whole key sequences; the command that the table gives the key to does not matter.
    // Two actions bound to one key would make it ambiguous in Qt, and neither would run.
    const auto accelerator = [](const QKeySequence& key) {
        const std::vector<res::Accelerator>& table = res::MainFrameAccelerators();
        return std::any_of(table.begin(), table.end(),
                           [&key](const res::Accelerator& entry) { return entry.key == key; });
    };
    for (QAction* action : systemMenu->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        // Actions that lose no key are left as they are. If the table holds Ctrl+W, an action with
        // Ctrl+F4 and Ctrl+W keeps just Ctrl+F4; at the next activation nothing is left to remove.
        if (keys.removeIf(accelerator) > 0)
            action->setShortcuts(keys);
    }
}

// Shows each print item only if the active child frame, its view or its document has a handler for
// it. Each link of that chain may be null, and with no active window all the items are hidden.
void CMainFrame::showActiveWindowItems()
{
    fw::ChildFrame* active = MDIGetActive();
    fw::View* view = active ? active->GetActiveView() : nullptr;
    fw::Document* document = view ? view->GetDocument() : nullptr;
    for (int id : kWindowItems) {
        const bool handled =
            active && (active->HasCommandHandler(id) || (view && view->HasCommandHandler(id)) ||
                       (document && document->HasCommandHandler(id)));
        // Set on the router's action, so it takes effect without rebuilding the menu.
        commandRouter().action(id)->setVisible(handled);
    }
}

QMenu* CMainFrame::addMenu(const QString& title)
{
    QMenu* menu = menuBar()->addMenu(title);
    // A menu that reaches the bar by another way needs this call too, as createProgramCommands
    // makes it for Edit.
    commandRouter().AttachMenu(menu);
    return menu;
}

// Qt shows the part of the text after a tab in the shortcut column: "&Save Project\tCtrl+S"
// displays Ctrl+S but does not bind it.
void CMainFrame::addItem(QMenu* menu, int id, const QString& text)
{
    QAction* action = commandRouter().action(id);
    action->setText(text);
    menu->addAction(action);
}

// Returns false at the first button without an image. The bar object then exists with the buttons
// added so far, but it has not been placed in the frame, so the caller must not take it as ready.
bool CMainFrame::createToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("Standard"), this);
    // Qt finds a tool bar by this name when it saves or restores a window's layout, so the name
    // should stay the same.
    m_pToolBar->setObjectName(QStringLiteral("toolbar128"));
    m_pToolBar->setMovable(false); // no gripper
    m_pToolBar->setIconSize(QSize(16, 16));
    for (int id : kToolBarButtons) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        if (!res::HasToolBarImage(id))
            return false;
        QAction* action = commandRouter().action(id);
        action->setIcon(res::LoadToolBarImage(id));
        // Replaces the text on the shared action; Qt also uses that text as the tool-tip if none
        // is set.
        if (const char* tip = toolTipOf(id))
            action->setText(TranslateText(QString::fromUtf8(tip)));
        m_pToolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    return true;
}
