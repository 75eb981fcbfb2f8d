#pragma once

#include "comm/CommandDefinition.h"
#include "comm/LoadReport.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

// Loading and searching the command catalogue. Database failures are shown with
// ReportDaoException and end the load; whatever was read before them is kept.
namespace comm {

inline constexpr int kCommandRowCap = 200;

// Empties the catalogue and fills it from the Commands table in name order, at
// most 200 commands, each with its argument records. Failures are reported through show.
void LoadCommands(platform::Database& db, QList<CommandDefinition>& catalogue,
                  const ShowReport& show = ShowNow);

// Fills out from the Command Arguments row(s) named argName; a later row overwrites
// an earlier one. A failure ends this argument only.
void LoadCommandArgument(platform::Database& db, const QString& argName, CommandListRecord& out);

// For a "List" argument turns "text=value|text=value|..." into the items (at most
// 20) and leaves the item texts joined by "|" in the record's list.
void ParseArgumentList(CommandListRecord& record);

// Copies the first command with the op-code into out and returns 1; returns 0 and
// leaves out as an empty record when there is none.
int FindCommand(const QList<CommandDefinition>& catalogue, CommandDefinition& out, int opCode);
// The same by name, letter case ignored.
int FindCommandByName(const QList<CommandDefinition>& catalogue, CommandDefinition& out, const QString& name);

} // namespace comm
