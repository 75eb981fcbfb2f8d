#pragma once

#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// A shown grid of one header row, one header column and a few named data rows:
// column 1 name, column 2 number, column 3 a hidden data store.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        grid = std::make_unique<CVSFlexGrid>();
        grid->resize(640, 480);
        grid->SetRows(1);
        grid->SetCols(4);
        grid->SetHeaderRowCount(1);
        grid->SetHeaderColCount(1);
        grid->SetCellText(0, 1, "Name");
        grid->SetCellText(0, 2, "Number");
        grid->SetCellText(0, 3, "Key");
        grid->AddRow("1\tDelta\t40\tk-delta");
        grid->AddRow("2\talpha\t100\tk-alpha");
        grid->AddRow("3\tCharlie\t9\tk-charlie");
        grid->SetColHidden(3, true);
        grid->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        grid.reset();
        fw::interaction().reset();
    }

    QModelIndex index(long row, long col) const { return grid->model()->index(int(row), int(col)); }

    QStringList column(long col) const
    {
        QStringList texts;
        for (long r = grid->GetHeaderRowCount(); r < grid->GetRows(); ++r)
            texts << grid->GetCellText(r, col);
        return texts;
    }

    // Presses and releases the left button in the middle of a cell (or at an offset in it).
    void click(long row, long col, QPoint offset = {-1, -1}) const
    {
        const QRect rect = grid->visualRect(index(row, col));
        const QPoint at = offset.x() < 0 ? rect.center() : rect.topLeft() + offset;
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
    }

    std::unique_ptr<CVSFlexGrid> grid;
};
