/*
 * Keeps two lists of handlers with inclusive id ranges, one for commands and one for updates, and
 * runs the entry that matches an id. Single ids are stored as ranges of one, so one search per
 * list serves both kinds of registration.
 */
#include "fw/CommandTarget.h"

#include "fw/CmdUI.h"

namespace fw {

void CommandTarget::RegisterCommand(int id, CommandHandler handler)
{
    RegisterCommandRange(id, id, [handler = std::move(handler)](int) { handler(); });
}

void CommandTarget::RegisterCommandRange(int firstId, int lastId, RangeHandler handler)
{
    m_commands.push_back({firstId, lastId, std::move(handler)});
}

void CommandTarget::RegisterUpdate(int id, UpdateHandler handler)
{
    RegisterUpdateRange(id, id, std::move(handler));
}

void CommandTarget::RegisterUpdateRange(int firstId, int lastId, UpdateHandler handler)
{
    m_updates.push_back({firstId, lastId, std::move(handler)});
}

bool CommandTarget::HasCommandHandler(int id) const
{
    return findCommand(id) != nullptr;
}

bool CommandTarget::HasUpdateHandler(int id) const
{
    return findUpdate(id) != nullptr;
}

bool CommandTarget::OnCmdMsg(int id)
{
    const CommandEntry* entry = findCommand(id);
    if (!entry)
        return false;
    // A copy: the handler may register further handlers of this target.
    const RangeHandler handler = entry->handler;
    handler(id);
    return true;
}

bool CommandTarget::OnUpdateCmdUI(CmdUI& cmdUI)
{
    const UpdateEntry* entry = findUpdate(cmdUI.m_nID);
    if (!entry)
        return false;
    // Copied as in OnCmdMsg: a registration during the call may move the vector's storage, and
    // with it the function being run.
    const UpdateHandler handler = entry->handler;
    handler(cmdUI);
    return true;
}

const CommandTarget::CommandEntry* CommandTarget::findCommand(int id) const
{
    // Searched backwards so the latest registration wins: with 1 to 10 registered first and 5
    // afterwards, id 5 finds the second entry and id 6 the first.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        if (id >= it->firstId && id <= it->lastId)
            return &*it;
    }
    return nullptr;
}

const CommandTarget::UpdateEntry* CommandTarget::findUpdate(int id) const
{
    for (auto it = m_updates.rbegin(); it != m_updates.rend(); ++it) {
        if (id >= it->firstId && id <= it->lastId)
            return &*it;
    }
    return nullptr;
}

} // namespace fw
