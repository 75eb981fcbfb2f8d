#pragma once

#include <QString>

// The Terminal window's value converters between its hexadecimal and decimal fields.
namespace comm {

// Calc Dec: the hexadecimal field, upper-cased, read as unsigned hexadecimal in 32 bits (a character
// that is not a hexadecimal digit counts as 0), written as a signed decimal number ("FFFF" 65535,
// "FFFFFFFF" -1).
QString CalcDec(const QString& hexText);

// Calc Hex: the leading decimal number of the field (blanks, an optional sign, digits up to the first
// other character; no digits read as 0) as its low four hexadecimal digits in two's complement,
// upper case ("65537" 0001, "-1" FFFF). A number of any length keeps its low four digits.
QString CalcHex(const QString& decimalText);

} // namespace comm
