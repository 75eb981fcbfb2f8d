#pragma once

#include <functional>
#include <vector>

namespace fw {

class CmdUI;

// A receiver of numeric commands: registers command handlers and update handlers by id or by
// an inclusive id range. The CommandRouter asks the targets of its route in order; the first
// target with a handler for an id handles it. Within one target the handler registered last
// wins, so a derived class's constructor overrides what its base registered.
class CommandTarget
{
public:
    using CommandHandler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CmdUI&)>;

    CommandTarget() = default;
    virtual ~CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    void RegisterCommand(int id, CommandHandler handler);
    void RegisterCommandRange(int firstId, int lastId, RangeHandler handler);
    void RegisterUpdate(int id, UpdateHandler handler);
    void RegisterUpdateRange(int firstId, int lastId, UpdateHandler handler);

    bool HasCommandHandler(int id) const;
    bool HasUpdateHandler(int id) const;

    // Runs the command handler for id; false when this target has none.
    virtual bool OnCmdMsg(int id);
    // Runs the update handler for the CmdUI's id; false when this target has none.
    virtual bool OnUpdateCmdUI(CmdUI& cmdUI);

private:
    struct CommandEntry
    {
        int firstId;
        int lastId;
        RangeHandler handler;
    };
    struct UpdateEntry
    {
        int firstId;
        int lastId;
        UpdateHandler handler;
    };

    const CommandEntry* findCommand(int id) const;
    const UpdateEntry* findUpdate(int id) const;

    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};

} // namespace fw
