#pragma once

#include <QString>

#include <vector>

class CVSFlexGrid;

namespace wizard {

class WizardHost;

// A grid of named values: column 0 the translated labels, column 1 the values, one row each.
struct ValueRow
{
    const char* label;
    int minimum;
    int maximum;
};

// Shapes the grid for the rows (labels in column 0, values editable in column 1) and fits it.
void SetUpValueGrid(CVSFlexGrid& grid, const std::vector<ValueRow>& rows, WizardHost& host);

// The validate-edit step of a value cell: a whole number in the row's range is taken in its
// plain form ("007" becomes "7"); anything else beeps and ends the edit with the old text.
void ValidateValueEdit(CVSFlexGrid& grid, const ValueRow& row, bool* cancel);

// The cell's value when it is a whole number in the row's range.
bool IsValueCellInRange(const CVSFlexGrid& grid, long row, const ValueRow& range);

} // namespace wizard
