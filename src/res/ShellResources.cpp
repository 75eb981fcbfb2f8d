#include "res/ShellResources.h"

#include "res/LazyIconEngine.h"
#include "res/ResourceIds.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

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

// The image format that the first bytes of a picture name.
QByteArray imageFormat(const QByteArray& head)
{
    if (head.startsWith("\x89PNG"))
        return "png";
    if (head.startsWith("BM"))
        return "bmp";
    return {};
}

QImage imageAt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The resources have no file suffix: with the format named, the reader does not ask every image
    // plug-in about each picture before its own readers.
    const QByteArray format = imageFormat(file.peek(8));
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    return reader.read();
}

QPixmap pixmapAt(const QString& path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    pixmap = QPixmap::fromImage(imageAt(path));
    if (!pixmap.isNull())
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QIcon iconAt(const QString& path)
{
    // From a pixmap: a file name alone makes the icon look its type up in the MIME database.
    const QPixmap pixmap = pixmapAt(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// Read when it is first drawn: the frame is laid out without its pictures.
QIcon lazyIconAt(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    return QIcon(new LazyIconEngine([path] { return iconAt(path); }));
}

} // namespace

QIcon LoadIcon(int id)
{
    return lazyIconAt(resourcePath("ICON", id));
}

QPixmap LoadBitmap(int id)
{
    return pixmapAt(resourcePath("BMP", id));
}

bool HasToolBarImage(int commandId)
{
    return QFile::exists(resourcePath("TOOLBAR", commandId));
}

QIcon LoadToolBarImage(int commandId)
{
    return lazyIconAt(resourcePath("TOOLBAR", commandId));
}

} // namespace res
