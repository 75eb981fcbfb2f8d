/*
 * Builds a two-column grid of labels and editable numbers and checks what is typed into it.
 * ValidateValueEdit screens the text while it is being edited, and IsValueCellInRange tests text
 * already in a cell. Both rely on WholeNumberOf with the limits of a ValueRow, so they accept the
 * same numbers.
 */
#include "wizard/ValueGrid.h"

#include "controls/VSFlexGrid.h"
#include "fw/Interaction.h"
#include "wizard/GridCells.h"
#include "wizard/NumberEntry.h"
#include "wizard/WizardHost.h"

namespace wizard {

namespace {
constexpr long kLabelCol = 0;
constexpr long kValueCol = 1;
constexpr long kValueColWidth = 1400; // twips
} // namespace

void SetUpValueGrid(CVSFlexGrid& grid, const std::vector<ValueRow>& rows, WizardHost& host)
{
    grid.SetRows(long(rows.size()));
    grid.SetCols(2);
    grid.SetHeaderRowCount(0);
    grid.SetHeaderColCount(1);
    grid.SetEditMode(2);
    grid.SetColProperty119(-1, 1);
    grid.SetFontName(QStringLiteral("MS Sans Serif"));
    for (size_t row = 0; row < rows.size(); ++row) {
        const QString label = TranslateText(host, QString::fromUtf8(rows[row].label));
        grid.SetCellText(long(row), kLabelCol, label);
        // Lines are counted in the translated label, not the English one: one line break gives a
        // height for two lines.
        grid.SetRowHeight(long(row), RowHeightForLines(grid, int(label.count(QLatin1Char('\n'))) + 1));
    }
    // The fitting comes after the loop because it depends on the labels being in place.
    grid.AutoFitColumns(kLabelCol);
    grid.SetColWidth(kValueCol, kValueColWidth);
    FixGridToContents(grid);
}

void ValidateValueEdit(CVSFlexGrid& grid, const ValueRow& row, bool* cancel)
{
    const std::optional<int> value = WholeNumberOf(grid.GetEditText(), row.minimum, row.maximum);
    if (!value) {
        fw::MessageBeep();
        *cancel = true;
        grid.CancelEdit();
        return;
    }
    grid.SetEditText(QString::number(*value));
}

bool IsValueCellInRange(const CVSFlexGrid& grid, long row, const ValueRow& range)
{
    return WholeNumberOf(grid.GetCellText(row, kValueCol), range.minimum, range.maximum).has_value();
}

} // namespace wizard
