#include "app/StartupWarmUp.h"

#include "platform/DaoException.h"
#include "platform/Database.h"

#include <QFontDatabase>

StartupWarmUp::StartupWarmUp(const QString& databasePath, const QString& connect)
    : m_worker([this, databasePath, connect] {
        (void)QFontDatabase::families();
        auto database = std::make_unique<platform::Database>();
        try {
            database->Open(databasePath, false, true, connect);
            m_database = std::move(database);
        } catch (const platform::DaoException&) {
            // Opened again, and reported, by the caller.
        }
    })
{}

StartupWarmUp::~StartupWarmUp()
{
    wait();
}

void StartupWarmUp::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

std::unique_ptr<platform::Database> StartupWarmUp::TakeDatabase(const QString& path)
{
    wait();
    if (!m_database || m_database->GetName() != platform::Database::FileName(path))
        return nullptr;
    return std::move(m_database);
}
