/*
 * Checks the fields of an entry, looks entries up by name or id, and picks the id for a new one.
 * The parser of project files and the project's own changes both rely on validateEntry and the
 * find functions, which scan the list in order and return end() when nothing matches.
 */
#include "gwlink/PlcEntry.h"

#include "gwlink/ConfigString.h"
#include "gwlink/TextRules.h"

#include <algorithm>

namespace gwlink {

namespace {

constexpr unsigned MaxId = 999999;

} // namespace

bool isValidEntryName(QByteArrayView name)
{
    return !name.isEmpty() && name.size() <= MaxNameLength && !hasControl(name);
}

bool isValidEntryPath(QByteArrayView path)
{
    return path.size() <= MaxPathLength && !hasControl(path);
}

// A leading zero is refused, so 7 and 07 cannot both be ids and findById can compare them byte by
// byte.
bool isValidEntryId(QByteArrayView id)
{
    unsigned value = 0;
    return id.size() <= MaxIdLength && parseDecimal(id, MaxId, &value) && value > 0 && id[0] != '0';
}

GwlResult validateEntry(const PlcEntry& entry)
{
    if (!isValidEntryName(entry.name))
        return gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_BAD_NAME);
    if (!isValidEntryPath(entry.path))
        return gwlError(GWL_CLASS_ENTRY, GWL_ENTRY_BAD_PATH);
    return config::validate(entry.config);
}

PlcEntries::iterator findByName(PlcEntries& entries, QByteArrayView name)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&](const PlcEntry& entry) { return sameName(entry.name, name); });
}

PlcEntries::const_iterator findByName(const PlcEntries& entries, QByteArrayView name)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&](const PlcEntry& entry) { return sameName(entry.name, name); });
}

PlcEntries::const_iterator findById(const PlcEntries& entries, QByteArrayView id)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&](const PlcEntry& entry) { return entry.id == id; });
}

// Gaps are not refilled: ids 1, 2 and 7 give 8. Once 999999 is in use the result is empty, even if
// lower ids are free.
QByteArray nextId(const PlcEntries& entries)
{
    unsigned highest = 0;
    for (const PlcEntry& entry : entries) {
        unsigned value = 0;
        if (parseDecimal(entry.id, MaxId, &value))
            highest = std::max(highest, value);
    }
    return highest < MaxId ? QByteArray::number(highest + 1) : QByteArray();
}

} // namespace gwlink
