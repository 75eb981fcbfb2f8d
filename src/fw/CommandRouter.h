#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace fw {

class CmdUI;
class CommandTarget;
class MDIFrame;

// Routes numeric commands and their update handlers through the main frame's targets in this
// order: the active child frame's active view, that view's document, the active child frame,
// the main frame, the application object.
//
// Every command id has one QAction (menu item and tool-bar button share it). Update handlers
// run when a menu is about to show (for that menu's actions), after RequestCommandUiRefresh()
// (many requests in one event-loop turn give one pass), on a slow safety timer and when
// UpdateAllCommands() is called. A command with no command handler anywhere on the route is
// disabled, unless an update handler enables it. A command is executed only while its update
// says it is enabled.
class CommandRouter : public QObject
{
    Q_OBJECT
public:
    explicit CommandRouter(MDIFrame& frame);
    ~CommandRouter() override;

    // The action of a command id; created on first use, owned by the router.
    QAction* action(int id);
    bool hasAction(int id) const;

    // The targets of the route as it stands now (nulls skipped).
    std::vector<CommandTarget*> Route() const;

    // Runs the update of cmdUI's id through the route. With disableIfNoHandler, an update
    // handler that does not call Enable leaves the command enabled exactly when some target has a
    // command handler; without it the enabled state is left alone (status panes).
    void DoUpdate(CmdUI& cmdUI, bool disableIfNoHandler = true);
    // Runs the update of one command and returns whether it is enabled.
    bool IsCommandEnabled(int id);

    // Executes a command now (as a menu click would). Returns false when the command is
    // disabled, was held back by the before-command hook or has no handler on the route.
    bool Execute(int id);
    // Called with the command's id before an enabled command runs (e.g. to end an edit in progress);
    // false keeps the command from running.
    void SetBeforeCommand(std::function<bool(int)> beforeCommand)
    {
        m_fnBeforeCommand = std::move(beforeCommand);
    }
    // Executes a command after the current handler returns (as a posted command).
    void PostCommand(int id);

    // Updates every action and every extra element at once (e.g. after a status word).
    void UpdateAllCommands();
    // Asks for one update pass at the next turn of the event loop.
    void RequestCommandUiRefresh();
    bool refreshPending() const { return m_refreshPending; }

    // The menu's actions are updated whenever it is about to show; its sub-menus (present now)
    // are attached too.
    void AttachMenu(QMenu* menu);
    // An extra element (e.g. a status-bar pane) updated in every full pass, not disabled for want
    // of a command handler; owned by the router.
    CmdUI* AddUpdateElement(std::unique_ptr<CmdUI> element);

    static constexpr int kSafetyIntervalMs = 1000;
    QTimer& safetyTimer() { return m_safetyTimer; }

signals:
    // After every full update pass.
    void commandsUpdated();

private:
    void updateActions(const QList<QAction*>& actions);
    void updateAction(int id, QAction* action);
    void runRefresh();

    MDIFrame& m_frame;
    std::map<int, QPointer<QAction>> m_actions;
    std::vector<std::unique_ptr<CmdUI>> m_elements;
    QTimer m_safetyTimer;
    bool m_refreshPending = false;
    std::function<bool(int)> m_fnBeforeCommand;
};

} // namespace fw
