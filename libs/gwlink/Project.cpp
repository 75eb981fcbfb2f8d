/*
 * Carries out the operations of an open project on the entry list kept by its store. Reads look at
 * the list through m_store->entries and hand out copies; add, change and remove run their checks
 * first, then edit the list inside m_store->modify, and touch m_claims only after that has
 * succeeded. m_claims is keyed by upper-case name, so the claim functions treat names that differ
 * only in case as the same.
 */
#include "gwlink/Project.h"

#include <QFileInfo>

namespace gwlink {

namespace {

GwlResult entryError(unsigned code)
{
    return gwlError(GWL_CLASS_ENTRY, code);
}

QByteArray claimKey(QByteArrayView name)
{
    return name.toByteArray().toUpper();
}

} // namespace

// m_hasOwner is kept apart from the QPointer, which turns null when the owner is destroyed: this
// tells a project whose owner is gone from one that never had any.
Project::Project(std::unique_ptr<ProjectStore> store, QObject* owner, ConnectedTest isConnected)
    : m_store(std::move(store))
    , m_owner(owner)
    , m_hasOwner(owner != nullptr)
    , m_isConnected(std::move(isConnected))
{}

GwlResult Project::count(std::uint32_t* count)
{
    const PlcEntries* entries = nullptr;
    const GwlResult result = m_store->entries(&entries);
    *count = gwlFailed(result) ? 0 : std::uint32_t(entries->size());
    return result;
}

GwlResult Project::find(QByteArrayView name, QByteArray* id)
{
    PlcEntry entry;
    const GwlResult result = readByName(name, &entry);
    if (!gwlFailed(result))
        *id = entry.id;
    return result;
}

GwlResult Project::read(QByteArrayView id, PlcEntry* entry)
{
    const PlcEntries* entries = nullptr;
    if (const GwlResult result = m_store->entries(&entries); gwlFailed(result))
        return result;
    const auto it = findById(*entries, id);
    if (it == entries->end())
        return entryError(GWL_ENTRY_NOT_FOUND);
    *entry = *it;
    return GWL_OK;
}

GwlResult Project::readByName(QByteArrayView name, PlcEntry* entry)
{
    if (!isValidEntryName(name))
        return entryError(GWL_ENTRY_BAD_NAME);
    const PlcEntries* entries = nullptr;
    if (const GwlResult result = m_store->entries(&entries); gwlFailed(result))
        return result;
    const auto it = findByName(*entries, name);
    if (it == entries->end())
        return entryError(GWL_ENTRY_NOT_FOUND);
    *entry = *it;
    return GWL_OK;
}

GwlResult Project::add(const QByteArray& name, const QByteArray& config, const QByteArray& path,
                       QByteArray* id)
{
    const PlcEntry wanted{{}, name, config, path};
    if (const GwlResult result = validateEntry(wanted); gwlFailed(result))
        return result;
    NamedClaim claim;
    // A name this handle has already claimed needs no second claim. Otherwise the claim is taken
    // before the list is edited, and as a local it is dropped on every failing return.
    if (!ownsClaim(name) && !claim.take(claimPath(name)))
        return entryError(GWL_ENTRY_CLAIMED);
    QByteArray newId;
    const GwlResult result = m_store->modify([&](PlcEntries& entries) {
        // Tested on the list that is about to be edited rather than on an earlier copy.
        if (findByName(entries, name) != entries.end())
            return entryError(GWL_ENTRY_EXISTS);
        newId = nextId(entries);
        if (newId.isEmpty())
            return gwlError(GWL_CLASS_PROJECT, GWL_PROJECT_FULL);
        entries.push_back({newId, name, config, path});
        return GWL_OK;
    });
    if (gwlFailed(result))
        return result;
    // Nothing is held here when the handle owned the claim already; the one in m_claims then
    // stays.
    if (claim.isHeld())
        m_claims[claimKey(name)] = std::move(claim);
    *id = newId;
    return GWL_OK;
}

GwlResult Project::change(QByteArrayView id, const QByteArray* newName, const QByteArray& config,
                          const QByteArray* newPath)
{
    PlcEntry entry;
    if (const GwlResult result = read(id, &entry); gwlFailed(result))
        return result;
    PlcEntry wanted = entry;
    if (newName)
        wanted.name = *newName;
    if (!config.isEmpty())
        wanted.config = config;
    if (newPath)
        wanted.path = *newPath;
    if (const GwlResult result = validateEntry(wanted); gwlFailed(result))
        return result;

    // A change of case only, such as Pump to PUMP, keeps the key and the claim, so the rename
    // checks are skipped.
    const bool renaming = claimKey(wanted.name) != claimKey(entry.name);
    NamedClaim newClaim;
    if (renaming) {
        if (const GwlResult result = rename(entry, wanted.name, &newClaim); gwlFailed(result))
            return result;
    }
    const GwlResult result = m_store->modify([&](PlcEntries& entries) {
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const PlcEntry& e) { return e.id == id; });
        if (it == entries.end())
            return entryError(GWL_ENTRY_NOT_FOUND);
        const auto clash = findByName(entries, wanted.name);
        // The entry may match its own name; only a match on a different entry is a clash.
        if (clash != entries.end() && clash != it)
            return entryError(GWL_ENTRY_EXISTS);
        it->name = wanted.name;
        it->config = wanted.config;
        it->path = wanted.path;
        return GWL_OK;
    });
    if (gwlFailed(result))
        return result;
    // The claim moves to the new key only after the list was changed. For an entry this handle had
    // not claimed, erase returns 0 and none is stored.
    if (renaming && m_claims.erase(claimKey(entry.name)) > 0)
        m_claims[claimKey(wanted.name)] = std::move(newClaim);
    // Reports that the caller passed nothing to change; passing the values the entry already has
    // still gives GWL_OK.
    return (config.isEmpty() && !newName && !newPath) ? GWL_UNCHANGED : GWL_OK;
}

// Only tests and, for an entry this handle owns, takes the new claim; change edits the list
// afterwards.
GwlResult Project::rename(const PlcEntry& entry, const QByteArray& newName, NamedClaim* newClaim)
{
    if (m_isConnected(path(), entry.name))
        return entryError(GWL_ENTRY_IN_USE);
    const bool own = ownsClaim(entry.name);
    if (!own && claimedElsewhere(entry.name))
        return entryError(GWL_ENTRY_CLAIMED);
    if (claimedElsewhere(newName) && !ownsClaim(newName))
        return entryError(GWL_ENTRY_CLAIMED);
    // An entry this handle owns keeps its claim under the new name.
    if (own && !newClaim->take(claimPath(newName)))
        return entryError(GWL_ENTRY_CLAIMED);
    return GWL_OK;
}

GwlResult Project::remove(QByteArrayView name)
{
    PlcEntry entry;
    if (const GwlResult result = readByName(name, &entry); gwlFailed(result))
        return result;
    if (m_isConnected(path(), entry.name))
        return entryError(GWL_ENTRY_IN_USE);
    if (!ownsClaim(name) && claimedElsewhere(name))
        return entryError(GWL_ENTRY_CLAIMED);
    const GwlResult result = m_store->modify([&](PlcEntries& entries) {
        const auto it = findByName(entries, name);
        if (it == entries.end())
            return entryError(GWL_ENTRY_NOT_FOUND);
        entries.erase(it);
        return GWL_OK;
    });
    // The claim is given up only once the entry is gone from the list; when this handle holds
    // none, erase does nothing.
    if (!gwlFailed(result))
        m_claims.erase(claimKey(name));
    return result;
}

GwlResult Project::status(QByteArrayView name, std::uint16_t* status)
{
    PlcEntry entry;
    if (const GwlResult result = readByName(name, &entry); gwlFailed(result))
        return result;
    *status = 0;
    // Own and claimed exclude each other, while the gateway bit can join either or stand alone.
    if (ownsClaim(name))
        *status |= GWL_STATUS_OWN;
    else if (claimedElsewhere(name))
        *status |= GWL_STATUS_CLAIMED;
    if (m_isConnected(path(), entry.name))
        *status |= GWL_STATUS_GATEWAY;
    return GWL_OK;
}

GwlResult Project::snapshot(PlcEntries* entries)
{
    const PlcEntries* current = nullptr;
    const GwlResult result = m_store->entries(&current);
    if (!gwlFailed(result))
        *entries = *current;
    return result;
}

// Hex turns any name into a valid part of a file name, even one with a slash: for project
// /data/line.prj and entry a/b the key is A/B and the path /data/.line.prj.412f42.claim.
QString Project::claimPath(QByteArrayView name) const
{
    const QFileInfo project(path());
    return project.absolutePath() + QStringLiteral("/.") + project.fileName() + u'.' +
           QString::fromLatin1(claimKey(name).toHex()) + QStringLiteral(".claim");
}

bool Project::ownsClaim(QByteArrayView name) const
{
    return m_claims.count(claimKey(name)) != 0;
}

bool Project::claimedElsewhere(QByteArrayView name) const
{
    return !ownsClaim(name) && NamedClaim::isHeldElsewhere(claimPath(name));
}

} // namespace gwlink
