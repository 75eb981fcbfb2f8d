#pragma once

#include <QString>

namespace wizard {

// The drive value of one motor characteristic (rows of MotorDataRows.h): out receives the
// converted value in every case; the result is true when it is a finite number other than 0
// within the row's range. The peak force or torque (row 9) is a percentage of ratedValue, the
// value of row 8.
bool ConvertMotorValue(bool linear, int row, double value, double* out, double ratedValue);

// The number at the start of a text as the C library's atof reads it: blanks, a sign, digits
// with one point and an exponent; 0 when the text does not start with a number.
double MotorValueOfText(const QString& text);

} // namespace wizard
