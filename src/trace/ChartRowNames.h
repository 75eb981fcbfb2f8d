#pragma once

#include <QString>

namespace trace {

// The English names of the rows of the trigger grid (from its first row under the header) and of the
// show grid. The grids show them in the user's language; chart files name the rows by them as they
// stand, whatever the language, so that a chart saved in one language opens in another.
QString TriggerRowName(long row); // empty for a row without a name
QString ShowRowName(long row);

} // namespace trace
