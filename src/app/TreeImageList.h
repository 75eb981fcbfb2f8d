#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

class QTreeWidget;
class QWidget;

// The tree of a workspace page: one column without a header, 16-pixel pictures, filling the page.
QTreeWidget* CreatePageTree(QWidget* page, int controlId);

// The pictures of a tree, cut from one bitmap strip of 16-pixel images whose magenta pixels are
// transparent. An item shows a pair of them: one normally, one while it is selected.
class TreeImageList
{
public:
    static constexpr int kImageSize = 16;

    explicit TreeImageList(int bitmapId);

    int Count() const { return int(m_images.size()); }
    // The icon of an item with the two images; an image outside the list shows nothing.
    QIcon Icon(int normal, int selected) const;

private:
    QList<QPixmap> m_images;
};
