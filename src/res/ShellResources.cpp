#include "res/ShellResources.h"

#include <QFile>
#include <QPixmap>

// The resources live in a static library: registering them here links them in.
static void registerShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace res {
namespace {

QString resourcePath(const char* type, int id)
{
    static const bool registered = (registerShellResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/%1/%2").arg(QLatin1String(type)).arg(id);
}

QIcon iconAt(const QString& path)
{
    // From a pixmap: a file name alone makes the icon look its type up in the MIME database.
    return QFile::exists(path) ? QIcon(QPixmap(path)) : QIcon();
}

} // namespace

QIcon LoadIcon(int id)
{
    return iconAt(resourcePath("ICON", id));
}

QPixmap LoadBitmap(int id)
{
    return QPixmap(resourcePath("BMP", id));
}

QIcon LoadToolBarImage(int commandId)
{
    return iconAt(resourcePath("TOOLBAR", commandId));
}

} // namespace res
