#pragma once

#include <QString>

class QTreeWidget;

// Fills a report-style list (a QTreeWidget without branches) column by column and
// row by row.
class CListCtrlHelper
{
public:
    // Which fields of a column AddColumn applies.
    enum ColumnMask : unsigned {
        LVCF_FMT = 0x1,
        LVCF_WIDTH = 0x2,
        LVCF_TEXT = 0x4,
        LVCF_SUBITEM = 0x8,
    };
    enum ColumnFormat : int {
        LVCFMT_LEFT = 0,
        LVCFMT_RIGHT = 1,
        LVCFMT_CENTER = 2,
    };

    // Inserts a column at the index (appended when beyond the last); its width is the
    // heading's text width + 100 pixels. With LVCF_SUBITEM the column shows the given
    // sub-item (the column index when it is -1). Returns the column's index.
    static int AddColumn(QTreeWidget& list, const QString& heading, int column, int subItem = -1,
                         unsigned mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                         int format = LVCFMT_LEFT);
    // Sub-item 0 inserts a row with the text at the row index (appended when beyond
    // the last); another sub-item sets that sub-item's text in an existing row.
    // Returns the row's index, or -1 when the row or the sub-item does not exist.
    static int AddItem(QTreeWidget& list, int row, int subItem, const QString& text);
};
