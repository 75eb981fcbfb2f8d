#pragma once

#include <QString>

#include <array>

// Records of the command catalogue: the drive's commands with the description of
// each argument, as the parameter database holds them. Plain values, copied whole.
namespace comm {

inline constexpr int kListItemCapacity = 20;
inline constexpr int kArgumentSlots = 10; // slot 0 unused; slots 1..6 hold arguments
inline constexpr int kMaxArguments = 6;   // the Commands table has six argument columns

// One entry of a "List" argument's value list.
struct CommandListItem
{
    QString text;
    int value = 0;
};

// One command argument, a row of the Command Arguments table.
struct CommandListRecord
{
    QString argumentName;
    QString physicalType; // bits on the wire, as decimal text
    QString logicalType;  // "List", "Boolean", "Variables", "VarWrite", ... or a number type
    QString description;
    QString units;
    int required = 0; // yes/no: 0 or -1
    QString list;     // for "List" arguments the item texts joined by "|"
    int minimum = 0;
    int maximum = 0;
    std::array<CommandListItem, kListItemCapacity> items{};
};

// One command, a row of the Commands table.
struct CommandDefinition
{
    QString name;
    int opCode = 0;
    QString group;
    QString description;
    int argumentCount = 0;
    int sequential = 0; // yes/no flags: 0 or -1
    int immediate = 0;
    int program = 0;
    std::array<QString, kMaxArguments> argumentNames{};        // argumentNames[0] is Arg1
    std::array<CommandListRecord, kArgumentSlots> arguments{}; // arguments[i] is argument i, from 1
    int color = 0;
};

} // namespace comm
