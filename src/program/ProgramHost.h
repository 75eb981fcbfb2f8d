#pragma once

#include "comm/CommandDefinition.h"

#include <QList>

namespace fw {
class ChildFrame;
}
namespace platform {
class Database;
}

namespace program {

// What the program editor and the variables window need of the main frame.
class ProgramHost
{
public:
    virtual ~ProgramHost() = default;

    // The program frame registers itself when it is created.
    virtual void SetProgramFrame(fw::ChildFrame* frame) = 0;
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
};

// The application object as the program editor sees it; nullptr without one.
ProgramApp* FindProgramApp();

} // namespace program
