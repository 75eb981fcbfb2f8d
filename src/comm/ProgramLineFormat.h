#pragma once

#include "comm/ProgramLine.h"

#include <QString>

#include <optional>

namespace comm {

class VariableDirectory;

// A catalogue command with its argument values turned into what an "N" request and the History carry.
struct FormattedLine
{
    QString data;          // the arguments' hexadecimal fields, upper case
    int total = 0;         // hexadecimal digits of the data
    QString display;       // name and values, two blanks apart
    QString historyText;   // "name,value,value,"
    QString argumentFlags; // eight characters, "1" where a plain-number argument was given a variable
};

struct LineFormatResult
{
    std::optional<FormattedLine> line;
    QString argumentName; // the argument whose value could not be sent
    QString value;
};

// Formats a line: each argument takes physical type / 4 hexadecimal digits: a "List" argument the value
// of the item whose text matches (letter case ignored), a number its value (negative numbers as two's
// complement), otherwise the index of the variable of that name. A value that matches no item and no
// variable, or a number that does not fit its field, is refused (no line) and named in the result. An
// empty value of an argument that is not required sends zeros.
LineFormatResult FormatCommandLine(const CProgramLine& line, const VariableDirectory* variables);

} // namespace comm
