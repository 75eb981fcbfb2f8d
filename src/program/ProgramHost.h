#pragma once

#include "comm/CommandDefinition.h"

#include <QList>
#include <QString>

#include <optional>

class CProgramLine;
namespace fw {
class ChildFrame;
}
namespace platform {
class Database;
}

namespace program {

// What the program editor, the command arguments dialog and the variables window need of the main frame.
class ProgramHost
{
public:
    virtual ~ProgramHost() = default;

    // The program frame registers itself when it is created.
    virtual void SetProgramFrame(fw::ChildFrame* frame) = 0;
    // The user's work mode: 2 Immediate, 3 Sequential, 4 Program (the mode the user's commands go in).
    virtual void SetMode(int nMode) = 0;
    // The remembered user mode: 2 Immediate, 3 Sequential, 4 Program.
    virtual int GetUserMode() const = 0;
    // Insert (true) or overwrite: where a line chosen from the command tree goes.
    virtual bool IsInsertMode() const = 0;
    // Flips the insert flag; returns "Insert" or "OverWrite" for the new state.
    virtual QString ToggleInsertMode() = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool IsOnLine() const = 0;
    // Forgets the text of the last reply.
    virtual void ClearLastReply() = 0;
    // Queues an "N" request with the command code and the text after it, request outstanding (work mode
    // 6), as part of the idle polling: its reply is not taken for another's.
    virtual void SendCommandRequest(int code, const QString& tail) = 0;
    // The request whose reply is being handled (the one in flight).
    virtual QString RequestInFlight() const = 0;
};

// What they need of the application object.
class ProgramApp
{
public:
    virtual ~ProgramApp() = default;

    virtual platform::Database* ParameterDatabase() const = 0;
    // Rows loaded at most from a database table.
    virtual int ListCap() const = 0;
    // The command catalogue; nullptr before it is loaded.
    virtual const QList<comm::CommandDefinition>* CommandCatalogue() const = 0;
    // Runs the arguments dialog for the command (or a copy of the existing line), then sends it, or in
    // Program mode puts it into the program. The work mode is the user's unless one is given.
    virtual void EditCommand(int opCode, CProgramLine* existing,
                             std::optional<int> workMode = std::nullopt) = 0;
    // The lines that Copy and Cut keep for Paste; nullptr when there is none.
    virtual QList<CProgramLine>* ProgramClipboard() = 0;
};

// The application object as the program editor sees it; nullptr without one.
ProgramApp* FindProgramApp();
// The main frame as the program editor sees it; nullptr without one.
ProgramHost* FindProgramHost();

} // namespace program
