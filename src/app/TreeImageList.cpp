/*
 * Builds the tree of a workspace page and the icons of its items. TreeImageList cuts its strip
 * once, in the constructor; Icon then combines two of the stored images by index.
 */
#include "app/TreeImageList.h"

#include "res/ShellResources.h"

#include <QBitmap>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

QTreeWidget* CreatePageTree(QWidget* page, int controlId)
{
    auto* tree = new QTreeWidget(page);
    tree->setObjectName(QString::number(controlId));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // Names are shown whole: a name wider than the page scrolls instead of being cut.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->setIconSize(QSize(TreeImageList::kImageSize, TreeImageList::kImageSize));
    // Installed on the page itself, which must not have a layout yet.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree);
    return tree;
}

TreeImageList::TreeImageList(int bitmapId)
{
    const QPixmap strip = res::LoadBitmap(bitmapId);
    // Without a bitmap the list stays empty and Icon returns icons without pictures.
    if (strip.isNull())
        return;
    // A last piece narrower than an image is left out: a strip 40 pixels wide gives two images.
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
