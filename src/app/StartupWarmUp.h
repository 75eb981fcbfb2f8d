#pragma once

#include "app/StartupTables.h"

#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace platform {
class Database;
}

// Start-up work that the frame does not need at once, done on worker threads while the application and
// the frame are being made: the font configuration (it needs no application object, so it can be read
// while that is made), then the font database (the first text needs it; the library guards it with its
// own lock, so the frame waits for what is not done yet), and, once the configuration is read, the
// parameter database that the drive-version dialog is expected to choose, with the tables read from it
// (needed after the dialog).
class StartupWarmUp
{
public:
    // Starts reading the font configuration.
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    struct OpenedDatabase
    {
        std::unique_ptr<platform::Database> database;
        StartupTables tables;
    };

    // Reads the font database once the configuration is read; the GUI application object must exist.
    void ReadFontDatabase();
    // Starts opening the database with the connect string of the program and loading its tables.
    void OpenDatabase(const QString& databasePath, const QString& connect);
    // The database opened by the worker, with its tables, when it is the file that path opens; nothing
    // otherwise (the caller then opens it itself and reports what fails).
    std::optional<OpenedDatabase> TakeDatabase(const QString& path);
    // Waits until the font configuration is loaded (the font database is read after it): the
    // configuration can then be asked on this thread while the font database is read.
    void WaitForFontConfiguration();

private:
    static void join(std::thread& worker);

    std::promise<void> m_fontConfigurationLoaded;
    std::shared_future<void> m_fontConfiguration = m_fontConfigurationLoaded.get_future().share();
    // Set true when the font database is to be read, false when the warm-up ends before.
    std::promise<bool> m_applicationMade;
    bool m_applicationMadeSet = false;
    std::thread m_displayWorker;
    std::optional<OpenedDatabase> m_opened; // set by its worker
    std::thread m_databaseWorker;
};
