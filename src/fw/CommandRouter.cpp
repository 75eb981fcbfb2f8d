/*
 * Finds the target for a command id and keeps the state of actions and extra elements in step with
 * it. Execute first runs the id's update through the route, then offers the command to the targets
 * in order until one takes it. Refresh requests and the timer lead to UpdateAllCommands, while a
 * menu about to show updates just its own actions; both paths end in DoUpdate, as does
 * IsCommandEnabled.
 */
#include "fw/CommandRouter.h"

#include "fw/Application.h"
#include "fw/ChildFrame.h"
#include "fw/CmdUI.h"
#include "fw/Document.h"
#include "fw/MDIFrame.h"
#include "fw/View.h"

#include <QAction>
#include <QMenu>

namespace fw {

namespace {
constexpr const char* kCommandIdProperty = "fwCommandId";
}

CommandRouter::CommandRouter(MDIFrame& frame)
    : QObject(&frame)
    , m_frame(frame)
{
    m_safetyTimer.setInterval(kSafetyIntervalMs);
    connect(&m_safetyTimer, &QTimer::timeout, this, &CommandRouter::UpdateAllCommands);
    m_safetyTimer.start();
}

CommandRouter::~CommandRouter() = default;

QAction* CommandRouter::action(int id)
{
    QPointer<QAction>& slot = m_actions[id];
    // The slot is empty on first use and again once the action was deleted elsewhere; either way a
    // new one is made.
    if (!slot) {
        slot = new QAction(this);
        slot->setProperty(kCommandIdProperty, id);
        connect(slot, &QAction::triggered, this, [this, id] { Execute(id); });
    }
    return slot;
}

bool CommandRouter::hasAction(int id) const
{
    const auto it = m_actions.find(id);
    return it != m_actions.end() && it->second;
}

std::vector<CommandTarget*> CommandRouter::Route() const
{
    std::vector<CommandTarget*> route;
    if (ChildFrame* frame = m_frame.MDIGetActive()) {
        if (View* view = frame->GetActiveView()) {
            route.push_back(view);
            if (Document* document = view->GetDocument())
                route.push_back(document);
        }
        route.push_back(frame);
    }
    route.push_back(&m_frame);
    if (Application* application = app())
        route.push_back(application);
    return route;
}

void CommandRouter::DoUpdate(CmdUI& cmdUI, bool disableIfNoHandler)
{
    cmdUI.resetEnableChanged();
    // The first target with an update handler ends the walk, even when that handler does not call
    // Enable.
    for (CommandTarget* target : Route()) {
        if (target->OnUpdateCmdUI(cmdUI))
            break;
    }
    if (cmdUI.enableChanged() || !disableIfNoHandler)
        return;
    // The handler (if any) left the enabled state alone: a command with a handler is enabled.
    bool handled = false;
    // Example: after a handler that just calls SetCheck, the route is walked again and the command
    // ends up enabled if some target can run it.
    for (CommandTarget* target : Route())
        handled = handled || target->HasCommandHandler(cmdUI.m_nID);
    cmdUI.Enable(handled);
}

bool CommandRouter::IsCommandEnabled(int id)
{
    const auto it = m_actions.find(id);
    CmdUI cmdUI(id, it != m_actions.end() ? it->second.data() : nullptr);
    DoUpdate(cmdUI);
    return cmdUI.IsEnabled();
}

bool CommandRouter::Execute(int id)
{
    if (!IsCommandEnabled(id))
        return false;
    // The hook may change the active view, so the loop below builds the route afresh after it.
    if (m_fnBeforeCommand && !m_fnBeforeCommand(id))
        return false;
    for (CommandTarget* target : Route()) {
        if (target->OnCmdMsg(id)) {
            RequestCommandUiRefresh();
            return true;
        }
    }
    return false;
}

void CommandRouter::PostCommand(int id)
{
    QMetaObject::invokeMethod(
        this, [this, id] { Execute(id); }, Qt::QueuedConnection);
}

void CommandRouter::UpdateAllCommands()
{
    // A copy, so that actions an update handler creates on the way stay out of this pass, and ones
    // it deletes read as null.
    std::vector<std::pair<int, QPointer<QAction>>> actions(m_actions.begin(), m_actions.end());
    for (const auto& [id, action] : actions) {
        if (action)
            updateAction(id, action);
    }
    for (const std::unique_ptr<CmdUI>& element : m_elements)
        DoUpdate(*element, false);
    emit commandsUpdated();
}

void CommandRouter::RequestCommandUiRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &CommandRouter::runRefresh, Qt::QueuedConnection);
}

void CommandRouter::AttachMenu(QMenu* menu)
{
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateActions(menu->actions()); });
    for (QAction* item : menu->actions()) {
        if (item->menu())
            AttachMenu(item->menu());
    }
}

CmdUI* CommandRouter::AddUpdateElement(std::unique_ptr<CmdUI> element)
{
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

void CommandRouter::updateActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const QVariant id = action->property(kCommandIdProperty);
        // Other entries of the menu, such as separators, carry no id and are left alone.
        if (id.isValid() && action->parent() == this)
            updateAction(id.toInt(), action);
    }
}

void CommandRouter::updateAction(int id, QAction* action)
{
    CmdUI cmdUI(id, action);
    DoUpdate(cmdUI);
}

void CommandRouter::runRefresh()
{
    // Cleared before the pass, so that a request made by a handler during it queues another one.
    m_refreshPending = false;
    UpdateAllCommands();
}

} // namespace fw
