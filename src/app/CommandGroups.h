#pragma once

#include <QStringList>

namespace platform {
class Database;
}

// The names of the [Commands Group] table in table order, as texts. A database failure is shown to
// the user and ends the reading; the names read before it are returned.
QStringList ReadCommandGroups(platform::Database& db);
