/*
 * Fills the start-up tables from the database and collects what the loaders report as callbacks,
 * which ShowReports runs later.
 */
#include "app/StartupTables.h"

#include "comm/CommandCatalogue.h"

void StartupTables::Load(platform::Database& db)
{
    const comm::ShowReport keep = [this](std::function<void()> report) {
        reports.push_back(std::move(report));
    };
    comm::LoadCommands(db, commands, keep);
    comm::LoadErrorMessages(db, errors, keep);
    comm::LoadAlarms(db, alarms, keep);
    comm::ReadVersions(db, dbVersion, build, productVersion, keep);
}

void StartupTables::ShowReports()
{
    // Moved out first, so a report that adds another does not disturb the loop.
    std::vector<std::function<void()>> shown = std::move(reports);
    reports.clear();
    for (const std::function<void()>& report : shown)
        report();
}
