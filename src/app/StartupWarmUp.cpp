#include "app/StartupWarmUp.h"

#include "platform/DaoException.h"
#include "platform/Database.h"

#include <QFontDatabase>

StartupWarmUp::StartupWarmUp()
    : m_displayWorker([] { (void)QFontDatabase::families(); })
{}

StartupWarmUp::~StartupWarmUp()
{
    join(m_databaseWorker);
    join(m_displayWorker);
}

void StartupWarmUp::OpenDatabase(const QString& databasePath, const QString& connect)
{
    join(m_databaseWorker);
    m_databaseWorker = std::thread([this, databasePath, connect] {
        auto database = std::make_unique<platform::Database>();
        try {
            database->Open(databasePath, false, true, connect);
            m_database = std::move(database);
        } catch (const platform::DaoException&) {
            // Opened again, and reported, by the caller.
        }
    });
}

void StartupWarmUp::join(std::thread& worker)
{
    if (worker.joinable())
        worker.join();
}

std::unique_ptr<platform::Database> StartupWarmUp::TakeDatabase(const QString& path)
{
    join(m_databaseWorker);
    if (!m_database || m_database->GetName() != platform::Database::FileName(path))
        return nullptr;
    return std::move(m_database);
}
