#pragma once

#include <QString>

#include <cstdint>

namespace platform {
class Database;
}

// Look-ups of single parameters in the Parameters table of the parameter database.
namespace parameters {

// The default of a parameter as value text without prefix: "%d" of its DefaultsValue, or for a
// hexadecimal parameter its four upper-case hexadecimal digits. A key the catalogue does not
// have gives an empty text; so does a database failure, which is reported to the user.
QString GetParameterDefault(platform::Database& db, const QString& key);

// Min and Max of the parameter with register number `number` (its key as ParameterKeyOfNumber
// gives it), each cut to its low 16 bits. False, with min and max left as they were, when the
// catalogue has no such parameter or the database fails.
bool GetParameterLimits(platform::Database& db, std::uint16_t number, std::uint16_t& min, std::uint16_t& max);

} // namespace parameters
