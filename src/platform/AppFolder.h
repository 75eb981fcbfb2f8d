#pragma once

#include <QString>

namespace platform {

// The application folder with a trailing "/": the executable's folder, or the
// folder named by the environment variable QUINTAVER_HOME when it is set (read on
// every call).
QString AppFolder();
// A file in the application folder.
QString AppFilePath(const QString& name);
// The program's own INI file, "VUZ.INI" in the application folder.
QString IniFilePath();

} // namespace platform
