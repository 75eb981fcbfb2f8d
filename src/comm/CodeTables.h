#pragma once

#include "comm/LoadReport.h"

#include <QString>

#include <array>
#include <optional>

namespace platform {
class Database;
}

// The drive's error-message and alarm tables and the database's version row,
// read once at start-up.
namespace comm {

// A drive code and its text. An entry with code -1 ends a table.
struct ErrorTableEntry
{
    QString text;
    int code = -1;
};

inline constexpr int kCodeTableSize = 256;
inline constexpr int kCodeTableRowCap = kCodeTableSize - 1; // room for the ending entry

using ErrorTable = std::array<ErrorTableEntry, kCodeTableSize>;

// Fill the table from ErrorMessages or Alarms: at most 255 rows, always followed by
// an entry with code -1. A full table is announced with "Loaded %d of %d total
// records"; a database failure is reported and the rows read before it are kept. Both reports go
// through show.
void LoadErrorMessages(platform::Database& db, ErrorTable& table, const ShowReport& show = ShowNow);
void LoadAlarms(platform::Database& db, ErrorTable& table, const ShowReport& show = ShowNow);

// Text of the first entry with the code, scanning until the ending entry.
std::optional<QString> FindCodeText(const ErrorTable& table, int code);

// First row of Versions: Database, Build and Pelnorix as text. The strings are left
// as they are when the table is empty and keep what was read when a failure
// interrupts; the failure is reported through show.
void ReadVersions(platform::Database& db, QString& dbVersion, QString& build, QString& productVersion,
                  const ShowReport& show = ShowNow);

} // namespace comm
