#include "res/ControlsResources.h"

#include <QFile>

// The resources live in a static library: registering them here links them in.
static void registerControlsResources()
{
    Q_INIT_RESOURCE(controls);
}

namespace res {

bool loadResource(const QString& type, int id, QByteArray& data)
{
    static const bool registered = (registerControlsResources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/%1/%2").arg(type.toUpper()).arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

} // namespace res
