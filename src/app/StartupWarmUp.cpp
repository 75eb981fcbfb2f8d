#include "app/StartupWarmUp.h"

#include "platform/DaoException.h"
#include "platform/Database.h"
#include "platform/FontFamilyMatch.h"

#include <QFontDatabase>

#include <utility>

StartupWarmUp::StartupWarmUp()
    : m_displayWorker([this, applicationMade = m_applicationMade.get_future()]() mutable {
        platform::LoadFontConfiguration();
        m_fontConfigurationLoaded.set_value();
        if (applicationMade.get())
            (void)QFontDatabase::families();
    })
{}

StartupWarmUp::~StartupWarmUp()
{
    if (!m_applicationMadeSet)
        m_applicationMade.set_value(false);
    join(m_databaseWorker);
    join(m_displayWorker);
}

void StartupWarmUp::ReadFontDatabase()
{
    if (m_applicationMadeSet)
        return;
    m_applicationMadeSet = true;
    m_applicationMade.set_value(true);
}

void StartupWarmUp::OpenDatabase(const QString& databasePath, const QString& connect)
{
    join(m_databaseWorker);
    // Begun once the font configuration is read: the first text waits for it, the database is needed
    // only after the drive-version dialog, so the two do not share a core.
    m_databaseWorker = std::thread([this, databasePath, connect] {
        m_fontConfiguration.wait();
        OpenedDatabase opened{std::make_unique<platform::Database>(), {}};
        try {
            opened.database->Open(databasePath, false, true, connect);
        } catch (const platform::DaoException&) {
            // Opened again, and reported, by the caller.
            return;
        }
        opened.tables.Load(*opened.database);
        m_opened = std::move(opened);
    });
}

void StartupWarmUp::join(std::thread& worker)
{
    if (worker.joinable())
        worker.join();
}

std::optional<StartupWarmUp::OpenedDatabase> StartupWarmUp::TakeDatabase(const QString& path)
{
    join(m_databaseWorker);
    if (!m_opened || m_opened->database->GetName() != platform::Database::FileName(path))
        return std::nullopt;
    return std::exchange(m_opened, std::nullopt);
}

void StartupWarmUp::WaitForFontConfiguration()
{
    m_fontConfiguration.wait();
}
