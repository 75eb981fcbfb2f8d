#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drivesim {

struct ArgumentShape
{
    int digits = 0; // hexadecimal characters on the wire: the physical type in bits / 4
    int64_t minimum = 0;
    bool isVariable = false; // the value is always a variable index ("Variables", "VarWrite")
};

// A command of the drive's command language and the work modes that allow it.
struct CommandShape
{
    int opCode = 0;
    std::string name;
    bool immediate = false;
    bool program = false;
    bool sequential = false;
    std::vector<ArgumentShape> arguments;

    int argumentDigits() const;
};

// The commands the drive knows. Built in are the ones it acts on; a database's Commands table replaces
// them, and only then does the drive know every command it may be sent, so that it refuses other codes.
class CommandCatalogue
{
public:
    CommandCatalogue();

    void replace(const std::vector<CommandShape>& commands);
    const CommandShape* find(int opCode) const;
    bool complete() const { return m_complete; }
    size_t size() const { return m_commands.size(); }

private:
    std::map<int, CommandShape> m_commands;
    bool m_complete = false;
};

} // namespace drivesim
