#pragma once

#include <QString>

#include <memory>
#include <thread>

namespace platform {
class Database;
}

// Start-up work that the frame does not need at once, done on worker threads while the frame is being
// built: the font database (the first text needs it; the library guards it with its own lock, so the
// frame waits for what is not done yet), and the parameter database that the drive-version dialog is
// expected to choose (needed after the dialog).
class StartupWarmUp
{
public:
    // Starts on the fonts.
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Starts opening the database with the connect string of the program.
    void OpenDatabase(const QString& databasePath, const QString& connect);
    // The database opened by the worker when it is the file that path opens; null otherwise (the caller
    // then opens it itself and reports what fails).
    std::unique_ptr<platform::Database> TakeDatabase(const QString& path);

private:
    static void join(std::thread& worker);

    std::thread m_displayWorker;
    std::unique_ptr<platform::Database> m_database; // set by its worker
    std::thread m_databaseWorker;
};
