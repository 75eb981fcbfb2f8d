#pragma once

#include <QString>

#include <vector>

namespace cam {

// The slave values of an "Array" segment from a CSV file, one value a line: the text after the
// line's last comma (a comma in the first character does not count; a line without a comma is
// taken whole), read like atoi (no number gives 0).

struct ArrayImport
{
    bool opened = false;
    QString error;                // the message for the user when the file could not be opened
    std::vector<int> values;      // one per line read, at most the number of rows asked for
    std::vector<int> unreadLines; // lines (from 1) whose text was not a whole number
};

// Opens the file read-only and reads at most rowCount lines; later lines are ignored.
// Callers check IsFileInUse first.
ArrayImport ImportArrayFile(const QString& path, int rowCount);

// The value a line gives; readable tells whether its text was a whole 32-bit number.
int ArrayLineValue(const QString& line, bool& readable);

// The message naming the lines that were not whole numbers; empty when there are none.
QString UnreadLinesMessage(const QString& path, const std::vector<int>& lines);

} // namespace cam
