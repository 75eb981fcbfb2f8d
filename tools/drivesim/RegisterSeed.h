#pragma once

#include "CommandCatalogue.h"
#include "DriveState.h"
#include "VariableTable.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drivesim {

// What the drive takes from a parameter database or a register file.
struct RegisterSeed
{
    std::vector<std::pair<uint16_t, RegisterCell>> cells;
    std::string build;                  // the database's build, empty when the seed does not say
    std::vector<CommandShape> commands; // the Commands table, empty without one
    std::vector<Variable> variables;    // the Variables table, empty without one
};

// One parameter row of the database: "PnXXX" is register 0xXXX; the default is decimal (negative values
// as 16-bit two's complement) or "0x" followed by hexadecimal digits. Nothing for a row that does not
// name a register or whose default is not a number.
std::optional<std::pair<uint16_t, RegisterCell>> cellFromParameterRow(const QString& id,
                                                                      const QString& defaultValue,
                                                                      int minimum, int maximum,
                                                                      bool needPassword, bool needRestart);

// A register file: lines "ADDR=VALUE" in hexadecimal, optionally followed by "MIN:MAX" (decimal) and the
// flags P (needs the password), R (read-only) and S (needs a restart); "#" starts a comment line.
std::optional<RegisterSeed> loadRegisterFile(const QString& path, QString* error);

// The defaults of the parameter database's Parameters table and its build, and its Commands (with their
// Command Arguments) and Variables when the database has those tables.
std::optional<RegisterSeed> loadDatabaseSeed(const QString& path, QString* error);

// Registers, and the command catalogue and variables when the seed has them.
void applySeed(const RegisterSeed& seed, DriveState& state);

// The parameter database of the drive generation that a build belongs to, in the folder: "Quintaver_291.mdb"
// below 300, "Quintaver_300.mdb" below 320, otherwise "Quintaver.mdb".
QString databaseForBuild(const QString& folder, const std::string& build);

} // namespace drivesim
