#pragma once

#include "gwlink/Deliverer.h"
#include "gwlink/Link.h"
#include "gwlink/LinkSettings.h"
#include "gwlink/Project.h"

#include <QPointer>
#include <QThread>

#include <map>
#include <memory>

namespace gwlink {

// What a session holds: open projects, connections and the delivery of command completions to the
// thread that started it. Handles are small non-zero numbers, unique within the session.
class Session
{
public:
    Session();
    // Closes every connection (pending commands complete as cancelled) and project.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool isOwningThread() const { return QThread::currentThread() == m_thread; }

    GwlResult openProject(QObject* owner, const QString& path, unsigned openMode, std::uint16_t* handle);
    GwlResult closeProject(std::uint16_t handle);
    // Null when the handle is unknown.
    Project* project(std::uint16_t handle);

    GwlResult openConnection(std::uint16_t project, QByteArrayView name, unsigned openMode,
                             std::uint16_t* handle);
    GwlResult closeConnection(std::uint16_t handle);

    GwlResult command(std::uint16_t connection, std::uint16_t commandCode, const GwlMessage* message,
                      std::uint16_t blockCount, GwlCommandCallback callback, void* user);

    void setSeries(const QByteArray& series) { m_series = series; }
    void setNetworks(const QByteArray& networks) { m_networks = networks; }

private:
    struct Connection
    {
        std::uint16_t project = 0;
        QString projectPath;
        QByteArray entryName;
        LinkSettings settings;
        std::unique_ptr<Link> link;
    };

    // Where one command's completion goes.
    struct Target
    {
        GwlCommandCallback callback = nullptr;
        void* user = nullptr;
        std::uint16_t connection = 0;
        std::uint16_t commandCode = 0;
        QPointer<QObject> owner;
        bool hasOwner = false;
    };

    bool isConnected(const QString& projectPath, QByteArrayView name) const;
    GwlResult makeLink(const LinkSettings& settings, std::unique_ptr<Link>* link) const;
    GwlResult submit(Connection& connection, const Target& target, const GwlMessage* message,
                     std::uint16_t blockCount);
    void deliver(const Target& target, GwlResult result, const QByteArray& raw);
    template <typename Map>
    std::uint16_t newHandle(const Map& used);

    QThread* m_thread;
    std::unique_ptr<Deliverer> m_deliverer;
    std::map<std::uint16_t, std::unique_ptr<Project>> m_projects;
    std::map<std::uint16_t, Connection> m_connections;
    std::uint16_t m_lastHandle = 0;
    QByteArray m_series;
    QByteArray m_networks;
};

} // namespace gwlink
