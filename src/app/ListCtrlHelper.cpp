/*
 * Builds a report list on a QTreeWidget, where a column's position and the sub-item it shows may
 * differ. Adding a column stores its sub-item in the header item, and adding text looks the column
 * up there, so cells still find their column after another is inserted before it. Columns come
 * first, then a row through sub-item 0, then its other sub-items.
 */
#include "app/ListCtrlHelper.h"

#include <QFontMetrics>
#include <QTreeWidget>

namespace {

// The sub-item a column shows is kept in its header item.
constexpr int SubItemRole = Qt::UserRole + 1;

Qt::Alignment alignmentOf(int format)
{
    // Only the low two bits choose the alignment; 0 and 3 both give left.
    switch (format & 0x3) {
    case CListCtrlHelper::LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CListCtrlHelper::LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int columnOfSubItem(const QTreeWidget& list, int subItem)
{
    const QTreeWidgetItem* header = list.headerItem();
    for (int column = 0; column < list.columnCount(); ++column) {
        // The leftmost match wins when two columns show the same sub-item. A header cell without a
        // stored value reads as 0.
        if (header->data(column, SubItemRole).toInt() == subItem)
            return column;
    }
    return -1;
}

// A new QTreeWidget has one unnamed column, where a report list starts with none.
void dropDefaultColumn(QTreeWidget& list)
{
    // A single column made by AddColumn has a sub-item stored, so it is kept.
    const bool untouched = list.columnCount() == 1 && list.topLevelItemCount() == 0 &&
                           !list.headerItem()->data(0, SubItemRole).isValid();
    if (untouched)
        list.setColumnCount(0);
}

void moveCell(QTreeWidgetItem& item, int from, int to)
{
    item.setText(to, item.text(from));
    item.setTextAlignment(to, Qt::Alignment(item.textAlignment(from)));
    item.setData(to, SubItemRole, item.data(from, SubItemRole));
    item.setText(from, QString());
    item.setData(from, SubItemRole, QVariant());
}

// Opens an empty column at the index, moving the later columns' cells and widths along.
void insertColumn(QTreeWidget& list, int index)
{
    const int count = list.columnCount();
    list.setColumnCount(count + 1);
    // Runs from the right so that no cell is overwritten before it has moved: with 3 columns and
    // index 1, column 2 moves to 3, then 1 to 2, leaving 1 empty.
    for (int column = count; column > index; --column) {
        moveCell(*list.headerItem(), column - 1, column);
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            moveCell(*list.topLevelItem(row), column - 1, column);
        list.setColumnWidth(column, list.columnWidth(column - 1));
    }
}

} // namespace

int CListCtrlHelper::AddColumn(QTreeWidget& list, const QString& heading, int column, int subItem,
                               unsigned mask, int format)
{
    dropDefaultColumn(list);
    // With 2 columns, a request for column 5 gives index 2 and -1 gives 0.
    const int index = std::clamp(column, 0, list.columnCount());
    insertColumn(list, index);
    QTreeWidgetItem* header = list.headerItem();
    // Columns after the new one keep the sub-items they show.
    header->setData(index, SubItemRole, (mask & LVCF_SUBITEM) && subItem != -1 ? subItem : column);
    if (mask & LVCF_TEXT)
        header->setText(index, heading);
    if (mask & LVCF_FMT)
        header->setTextAlignment(index, alignmentOf(format));
    if (mask & LVCF_WIDTH)
        list.setColumnWidth(index, list.fontMetrics().horizontalAdvance(heading) + 100);
    return index;
}

int CListCtrlHelper::AddItem(QTreeWidget& list, int row, int subItem, const QString& text)
{
    if (row < 0 || subItem < 0)
        return -1;
    if (subItem == 0) {
        const int index = std::min(row, list.topLevelItemCount());
        auto* item = new QTreeWidgetItem;
        list.insertTopLevelItem(index, item);
        // Without a column for sub-item 0 the text goes into column 0.
        const int column = std::max(columnOfSubItem(list, 0), 0);
        item->setText(column, text);
        // Cells copy the header's alignment as it is now.
        item->setTextAlignment(column, Qt::Alignment(list.headerItem()->textAlignment(column)));
        return index;
    }
    QTreeWidgetItem* item = list.topLevelItem(row);
    const int column = columnOfSubItem(list, subItem);
    // The item is null when the row is past the end; only sub-item 0 creates rows.
    if (!item || column < 0)
        return -1;
    item->setText(column, text);
    item->setTextAlignment(column, Qt::Alignment(list.headerItem()->textAlignment(column)));
    return row;
}
