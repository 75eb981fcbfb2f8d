#pragma once

#include "gwlink/FileLocks.h"
#include "gwlink/PlcEntry.h"

#include <QString>

#include <functional>
#include <memory>

namespace gwlink {

// A project file shared by running instances. Every change is made under an exclusive lock on a
// companion lock file, on the entries as they are on disk at that moment, and written to a temporary
// file that is renamed over the project. A change made by another instance is noticed by the file's
// identity and read again before the next use. While open, the store holds a shared lock on the
// project file, so that an in-use test of another process sees it open.
class ProjectStore
{
public:
    explicit ProjectStore(const QString& path);
    ~ProjectStore();
    ProjectStore(const ProjectStore&) = delete;
    ProjectStore& operator=(const ProjectStore&) = delete;

    // create: an empty project is written when the file does not exist.
    static GwlResult open(const QString& path, bool create, std::unique_ptr<ProjectStore>* store);

    QString path() const { return m_path; }

    // The entries as the file holds them now.
    GwlResult entries(const PlcEntries** entries);

    // Applies change to the current entries and writes them; nothing is written when change fails
    // or leaves the entries as they were.
    GwlResult modify(const std::function<GwlResult(PlcEntries&)>& change);

    static constexpr std::chrono::milliseconds LockWait{5000};

private:
    GwlResult refresh();
    GwlResult reload();
    GwlResult write(const PlcEntries& entries);
    GwlResult createIfMissing();
    GwlResult lockForChange(UniqueFd* lock) const;

    QString m_path;
    QString m_lockPath;
    PlcEntries m_entries;
    FileIdentity m_identity;
    UniqueFd m_held; // the project file as last read or written, shared-locked
};

} // namespace gwlink
