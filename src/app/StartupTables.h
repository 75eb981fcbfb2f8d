#pragma once

#include "comm/CodeTables.h"
#include "comm/CommandDefinition.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace platform {
class Database;
}

// The tables the program reads from the parameter database at start-up (command catalogue, error
// messages, alarms, versions), and what loading them has to tell the user, kept so that a worker
// thread can load them and the main thread show the reports afterwards, in the order they arose.
struct StartupTables
{
    QList<comm::CommandDefinition> commands;
    comm::ErrorTable errors{};
    comm::ErrorTable alarms{};
    QString dbVersion;
    QString build;
    QString productVersion;
    std::vector<std::function<void()>> reports;

    // Loads the four tables in the start-up's order, keeping the reports instead of showing them.
    void Load(platform::Database& db);
    // Shows the kept reports in order and forgets them.
    void ShowReports();
};
