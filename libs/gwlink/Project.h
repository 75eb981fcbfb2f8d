#pragma once

#include "gwlink/FileLocks.h"
#include "gwlink/PlcEntry.h"
#include "gwlink/ProjectStore.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace gwlink {

// An open project: its shared file and the entries this handle has claimed. An entry added through
// the handle is claimed (a flock on a file beside the project) until it is deleted through it or the
// handle is closed; other handles, in this process or another, cannot delete or rename it meanwhile.
class Project
{
public:
    // Whether a connection of the session is open on an entry (project path, entry name).
    using ConnectedTest = std::function<bool(const QString& projectPath, QByteArrayView name)>;

    Project(std::unique_ptr<ProjectStore> store, QObject* owner, ConnectedTest isConnected);

    QString path() const { return m_store->path(); }
    // Completions for this project's connections go nowhere once the owner is gone.
    QPointer<QObject> owner() const { return m_owner; }
    bool hasOwner() const { return m_hasOwner; }

    GwlResult count(std::uint32_t* count);
    GwlResult find(QByteArrayView name, QByteArray* id);
    GwlResult read(QByteArrayView id, PlcEntry* entry);
    GwlResult readByName(QByteArrayView name, PlcEntry* entry);
    GwlResult add(const QByteArray& name, const QByteArray& config, const QByteArray& path, QByteArray* id);
    // Null newName or newPath and an empty config keep what the entry has.
    GwlResult change(QByteArrayView id, const QByteArray* newName, const QByteArray& config,
                     const QByteArray* newPath);
    GwlResult remove(QByteArrayView name);
    GwlResult status(QByteArrayView name, std::uint16_t* status);
    GwlResult snapshot(PlcEntries* entries);

private:
    QString claimPath(QByteArrayView name) const;
    bool ownsClaim(QByteArrayView name) const;
    bool claimedElsewhere(QByteArrayView name) const;
    GwlResult rename(const PlcEntry& entry, const QByteArray& newName, NamedClaim* newClaim);

    std::unique_ptr<ProjectStore> m_store;
    QPointer<QObject> m_owner;
    bool m_hasOwner = false;
    ConnectedTest m_isConnected;
    std::map<QByteArray, NamedClaim> m_claims; // by upper-case name
};

} // namespace gwlink
