/*
 * Checks how CListCtrlHelper maps columns, rows and sub-items onto a QTreeWidget, including the
 * index each call returns. Columns are added before items, because AddItem refuses a sub-item that
 * has no column. headings and rowTexts read the widget back in column order, so a test can compare
 * a whole row at once.
 */
#include "app/ListCtrlHelper.h"
#include "support/QStringPrinter.h"

#include <QFontMetrics>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList headings(const QTreeWidget& list)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts.append(list.headerItem()->text(column));
    return texts;
}

// The row has to exist: topLevelItem returns null past the end.
QStringList rowTexts(const QTreeWidget& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts.append(list.topLevelItem(row)->text(column));
    return texts;
}

TEST(ListCtrlHelperTest, ColumnsAreInsertedAtTheirIndexWithTheHeadingWidthPlus100)
{
    QTreeWidget list;
    EXPECT_EQ(CListCtrlHelper::AddColumn(list, "Group", 0), 0);
    EXPECT_EQ(CListCtrlHelper::AddColumn(list, "Description", 1, -1,
                                         CListCtrlHelper::LVCF_TEXT | CListCtrlHelper::LVCF_WIDTH |
                                             CListCtrlHelper::LVCF_FMT,
                                         CListCtrlHelper::LVCFMT_RIGHT),
              1);
    // Inserting at 0 pushes Group to 1 and Description to 2, so the width and alignment checks
    // below look at column 2.
    EXPECT_EQ(CListCtrlHelper::AddColumn(list, "No", 0), 0);
    EXPECT_EQ(headings(list), (QStringList{"No", "Group", "Description"}));
    EXPECT_EQ(list.columnWidth(2), list.fontMetrics().horizontalAdvance("Description") + 100);
    // The mask drops any vertical alignment flags before comparing.
    EXPECT_EQ(list.headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Beyond the last column appends.
    EXPECT_EQ(CListCtrlHelper::AddColumn(list, "Units", 9), 3);
}

TEST(ListCtrlHelperTest, SubItemZeroInsertsRowsAndOtherSubItemsFillThem)
{
    QTreeWidget list;
    CListCtrlHelper::AddColumn(list, "Group", 0);
    CListCtrlHelper::AddColumn(list, "Count", 1);
    EXPECT_EQ(CListCtrlHelper::AddItem(list, 0, 0, "ALL"), 0);
    // Takes row 0 and moves ALL down to row 1, which is why the 12 added for row 1 appears beside
    // ALL.
    EXPECT_EQ(CListCtrlHelper::AddItem(list, 0, 0, "Basic"), 0);
    EXPECT_EQ(CListCtrlHelper::AddItem(list, 7, 0, "Gain"), 2); // beyond the end: appended
    EXPECT_EQ(CListCtrlHelper::AddItem(list, 1, 1, "12"), 1);
    EXPECT_EQ(rowTexts(list, 0), (QStringList{"Basic", ""}));
    EXPECT_EQ(rowTexts(list, 1), (QStringList{"ALL", "12"}));
    EXPECT_EQ(rowTexts(list, 2), (QStringList{"Gain", ""}));
    // A row or sub-item that does not exist changes nothing.
    EXPECT_EQ(CListCtrlHelper::AddItem(list, 5, 1, "x"), -1);
    EXPECT_EQ(CListCtrlHelper::AddItem(list, 0, 4, "x"), -1);
    EXPECT_EQ(list.topLevelItemCount(), 3);
}

TEST(ListCtrlHelperTest, AColumnShowsTheSubItemItWasGiven)
{
    QTreeWidget list;
    CListCtrlHelper::AddColumn(list, "Name", 0);
    CListCtrlHelper::AddColumn(list, "Value", 1, 2);
    // Takes column 1 from Value, which moves to column 2 but still shows sub-item 2; the 40 must
    // therefore land under Value.
    CListCtrlHelper::AddColumn(list, "Unit", 1, 1);
    CListCtrlHelper::AddItem(list, 0, 0, "Pn100");
    CListCtrlHelper::AddItem(list, 0, 2, "40");
    CListCtrlHelper::AddItem(list, 0, 1, "Hz");
    EXPECT_EQ(headings(list), (QStringList{"Name", "Unit", "Value"}));
    EXPECT_EQ(rowTexts(list, 0), (QStringList{"Pn100", "Hz", "40"}));
}

} // namespace
