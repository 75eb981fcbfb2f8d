#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace gwlink {

// One PLC entry of a project.
struct PlcEntry
{
    QByteArray id;     // decimal, unique in the project
    QByteArray name;   // unique in the project without regard to ASCII case
    QByteArray config; // configuration string
    QByteArray path;

    friend bool operator==(const PlcEntry&, const PlcEntry&) = default;
};

using PlcEntries = std::vector<PlcEntry>;

inline constexpr qsizetype MaxIdLength = qsizetype(GWL_ID_SIZE) - 1;
inline constexpr qsizetype MaxNameLength = qsizetype(GWL_NAME_SIZE) - 1;
inline constexpr qsizetype MaxPathLength = qsizetype(GWL_PATH_SIZE) - 1;

bool isValidEntryName(QByteArrayView name);
bool isValidEntryPath(QByteArrayView path);
bool isValidEntryId(QByteArrayView id);

// GWL_OK, or which field breaks the rules (name, path or configuration).
GwlResult validateEntry(const PlcEntry& entry);

PlcEntries::iterator findByName(PlcEntries& entries, QByteArrayView name);
PlcEntries::const_iterator findByName(const PlcEntries& entries, QByteArrayView name);
PlcEntries::const_iterator findById(const PlcEntries& entries, QByteArrayView id);

// The id after the highest in use; empty when none is left.
QByteArray nextId(const PlcEntries& entries);

} // namespace gwlink
