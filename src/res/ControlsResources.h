#pragma once

#include <QByteArray>
#include <QString>

namespace res {

// The program's pictures are found by resource type and number ("GIF" 191,
// "BMP" 238 and 239). Returns false when there is no such resource.
bool loadResource(const QString& type, int id, QByteArray& data);

} // namespace res
