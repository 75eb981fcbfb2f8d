#include "app/TreeImageList.h"

#include "res/ShellResources.h"

#include <QBitmap>

TreeImageList::TreeImageList(int bitmapId)
{
    const QPixmap strip = res::LoadBitmap(bitmapId);
    if (strip.isNull())
        return;
    for (int x = 0; x + kImageSize <= strip.width(); x += kImageSize) {
        QPixmap image = strip.copy(x, 0, kImageSize, kImageSize);
        image.setMask(image.createMaskFromColor(QColor(255, 0, 255)));
        m_images.append(image);
    }
}

QIcon TreeImageList::Icon(int normal, int selected) const
{
    QIcon icon;
    if (normal >= 0 && normal < Count())
        icon.addPixmap(m_images[normal], QIcon::Normal);
    if (selected >= 0 && selected < Count())
        icon.addPixmap(m_images[selected], QIcon::Selected);
    return icon;
}
