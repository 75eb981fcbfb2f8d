#pragma once

#include <QString>

#include <memory>
#include <thread>

namespace platform {
class Database;
}

// Start-up work that the frame does not need at once: the font database (first needed when the
// status bar is made) and the parameter database that the drive-version dialog is expected to choose
// (needed after the dialog). A worker thread does both while the frame is being built; the frame's
// first use of fonts waits for what is not done yet (the font library guards it with its own lock).
class StartupWarmUp
{
public:
    // databasePath: the database to open, with the connect string of the program.
    StartupWarmUp(const QString& databasePath, const QString& connect);
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // The database opened by the worker when it is the file that path opens; null otherwise (the caller
    // then opens it itself and reports what fails).
    std::unique_ptr<platform::Database> TakeDatabase(const QString& path);

private:
    void wait();

    std::unique_ptr<platform::Database> m_database; // set by the worker
    std::thread m_worker;
};
