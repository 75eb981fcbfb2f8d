#pragma once

#include <QString>

namespace platform {

// Loads the system's font configuration, once for the process; false when it cannot be loaded. Any
// thread; two threads loading it at once would both do the whole work.
bool LoadFontConfiguration();

// The installed family that the system's font configuration gives for a family name, which may be an
// alias such as "Sans Serif" (the name a desktop without a theme gives the application's font); empty
// when it names none. Loads the font configuration first if it is not loaded.
QString MatchFontFamily(const QString& family);

} // namespace platform
