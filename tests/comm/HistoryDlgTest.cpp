/*
 * Drives the command history window and its grid, in which a header row is followed by numbered
 * rows that stay hidden until used. A sender takes a row from NextIndex, writes its texts into
 * that row and has RevealCurrentRow show it. ClearRows hides the rows and colours them afresh but
 * leaves the texts, while m_nHistorySize sets how many rows count as the program's. A double click
 * on a shown row passes its op code on through EditCommand.
 */
#include "comm/HistoryDlg.h"

#include "controls/GridModel.h"
#include "controls/VSFlexGrid.h"
#include "fw/WindowTag.h"

#include <gtest/gtest.h>

namespace {

// Goes through OnInitDialog first, because the tests read the finished grid; a failure there is
// fatal and keeps the test body from running.
class HistoryWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_history.OnInitDialog()); }

    CVSFlexGrid& grid() { return *m_history.Grid(); }
    qint64 backColor(int row, int col) { return grid().gridModel().cell(row, col).backColor; }
    // The sender's part: the row's texts, then the row shown.
    void writeEntry(int opCode)
    {
        const int row = m_history.NextIndex();
        grid().SetCellText(row, CHistoryDlg::COL_COMMAND, QStringLiteral("CMD"));
        grid().SetCellText(row, CHistoryDlg::COL_OPCODE, QString::number(opCode));
        m_history.RevealCurrentRow();
    }

    CHistoryDlg m_history;
};

// 1125 rows are the header, row 0, and the entries 1 to 1124. The index starts at 100, so the
// first entry written lands in row 101.
TEST_F(HistoryWindow, StartsWithNumberedHiddenRows)
{
    EXPECT_EQ(grid().GetRows(), 1125);
    EXPECT_EQ(grid().GetCols(), 5);
    EXPECT_EQ(grid().GetCellText(0, 1), QStringLiteral("COMMANDS"));
    EXPECT_EQ(grid().GetCellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid().GetCellText(1124, 0), QStringLiteral("1124"));
    EXPECT_TRUE(grid().GetRowHidden(1));
    EXPECT_TRUE(grid().GetRowHidden(1124));
    EXPECT_FALSE(grid().GetRowHidden(0));
    EXPECT_EQ(fw::GetWindowTag(&m_history), QStringLiteral("HISTORY"));
    EXPECT_EQ(m_history.m_nEntryIndex, 100);
}

struct NextIndexCase
{
    int historySize;
    int index;
    int next;
};

class HistoryNextIndex : public ::testing::TestWithParam<NextIndexCase>
{};

// The dialog is used without OnInitDialog: the numbering rests on the two fields alone. The
// returned row is also stored, so later calls go on from it.
TEST_P(HistoryNextIndex, NumbersEntries)
{
    CHistoryDlg history;
    history.m_nHistorySize = GetParam().historySize;
    history.m_nEntryIndex = GetParam().index;
    EXPECT_EQ(history.NextIndex(), GetParam().next);
    EXPECT_EQ(history.m_nEntryIndex, GetParam().next);
}

// The index goes up by one except at two places. After 255 it jumps to the row behind the
// program's, 181 for a size of 180, and after 1124, the last row, it returns there, to 1025 for a
// size of 1024.
INSTANTIATE_TEST_SUITE_P(Cases, HistoryNextIndex,
                         ::testing::Values(NextIndexCase{1024, 100, 101}, NextIndexCase{1024, 0, 1},
                                           NextIndexCase{1024, 254, 255}, NextIndexCase{180, 255, 181},
                                           NextIndexCase{100, 255, 101}, NextIndexCase{1024, 255, 1025},
                                           NextIndexCase{1024, 1025, 1026}, NextIndexCase{1024, 1124, 1025}));

TEST_F(HistoryWindow, RevealsTheCurrentEntryAndClearsOnRequest)
{
    writeEntry(12);
    EXPECT_FALSE(grid().GetRowHidden(101));
    EXPECT_EQ(grid().GetCurrentRow(), 101);
    EXPECT_TRUE(grid().GetRowHidden(102));

    m_history.ClearRows();
    EXPECT_TRUE(grid().GetRowHidden(101));
    EXPECT_EQ(grid().GetCellText(101, CHistoryDlg::COL_COMMAND), QStringLiteral("CMD")) << "texts stay";
}

// With a size of 100 the rows 1 to 100 take the program colour and 101 to 1124 the window colour.
TEST_F(HistoryWindow, ColoursProgramRowsAndMarksRefusedOnes)
{
    m_history.m_nHistorySize = 100;
    m_history.ColorHeader();
    EXPECT_EQ(backColor(1, 0), CHistoryDlg::kInfoTipColor);
    EXPECT_EQ(backColor(100, 4), CHistoryDlg::kInfoTipColor);
    EXPECT_EQ(backColor(101, 0), CHistoryDlg::kWindowColor);
    EXPECT_EQ(backColor(1124, 4), CHistoryDlg::kWindowColor);

    m_history.MarkRow(7); // hidden rows are marked too
    // The mark covers all columns of its row, and row 8 below shows that it does not spill over.
    for (int col = 0; col < CHistoryDlg::kColumnCount; ++col)
        EXPECT_EQ(backColor(7, col), CHistoryDlg::kRefusedColor);
    EXPECT_EQ(backColor(8, 0), CHistoryDlg::kInfoTipColor);

    m_history.MarkRow(0);
    m_history.MarkRow(5000); // outside the grid: nothing, no crash
    EXPECT_NE(backColor(0, 0), CHistoryDlg::kRefusedColor);

    m_history.ClearRows();
    EXPECT_EQ(backColor(7, 0), CHistoryDlg::kInfoTipColor) << "clearing colours afresh";
}

// The request counter is set even by a click on a hidden row; only the signal is held back.
TEST_F(HistoryWindow, DoubleClickAsksToEditVisibleRowsOnly)
{
    std::vector<std::pair<int, int>> edits;
    QObject::connect(&m_history, &CHistoryDlg::EditCommand,
                     [&edits](int opCode, int second) { edits.emplace_back(opCode, second); });
    writeEntry(42);
    emit grid().DblClick();
    EXPECT_EQ(m_history.m_nEditRequest, 1);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(42, 0));

    // Reset, so that the 1 expected below can come only from the second click. The text 42 is
    // still in the cell after ClearRows, so it is the hiding that prevents the edit.
    m_history.m_nEditRequest = 0;
    m_history.ClearRows();
    emit grid().DblClick();
    EXPECT_EQ(m_history.m_nEditRequest, 1);
    EXPECT_EQ(edits.size(), 1u) << "a hidden row is not edited";
}

} // namespace
