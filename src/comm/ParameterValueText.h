#pragma once

#include <QString>

#include <optional>

// Value texts of drive parameters and the 16-bit register data they stand for: the one set of rules
// by which the parameters grid, the edit window, the transfers, the tuning and the wizard read and show
// a parameter's value.
//
// A hexadecimal parameter's value text is "0x" and four upper-case hexadecimal digits, the
// register data itself. Any other parameter's value text is signed decimal ("%d"); its register
// data is the value's low 16 bits, so a negative value goes to the drive as its two's complement
// (-5 is FFFB). Parameters whose minimum is below zero read their register data back as a
// signed value, all other decimal parameters as an unsigned one.
namespace comm {

enum class ValueFormat {
    Decimal,       // unsigned register data
    SignedDecimal, // signed register data
    Hexadecimal,
};

// The format of a catalogue parameter from its HexNumber flag and its minimum.
ValueFormat ValueFormatOf(bool hexNumber, int minimum);

// The number a value text stands for, or nothing when it is not a value text of the format.
// Hexadecimal: "0x" and one to four hexadecimal digits of either case. Decimal: an optional sign
// and digits with the blanks IsInt32Text allows, within 32 bits.
std::optional<int> ValueOfText(const QString& text, ValueFormat format);

// The value text of a number: "0x%04X" of its low 16 bits, or "%d".
QString ValueTextOf(int value, ValueFormat format);

// A value text in its stored form ("0x10" gives "0x0010", "+7" gives "7"), or nothing when the
// text is not a value text of the format.
std::optional<QString> NormalisedValueText(const QString& text, ValueFormat format);

// True when text and its limits (as the grid shows them, in the same format) are value texts
// and minimum <= text <= maximum.
bool IsValueTextInRange(const QString& text, const QString& minimum, const QString& maximum,
                        ValueFormat format);

// True when both texts stand for the same number; texts that are not value texts are compared
// as they are.
bool IsSameValue(const QString& first, const QString& second, ValueFormat format);

// The four upper-case hexadecimal digits that a download writes for a value text. Nothing when
// the text is not a value text of the format or its value does not fit 16 bits (-32768 to 65535).
std::optional<QString> RegisterDataOfValueText(const QString& text, ValueFormat format);

// The value text of four digits of register data read from the drive: "0x" and the digits, or
// "%d" of the data read unsigned or, for SignedDecimal, as a 16-bit two's complement. Nothing
// when the data is not four hexadecimal digits.
std::optional<QString> ValueTextOfRegisterData(const QString& data, ValueFormat format);

// A 32-bit quantity is held in two 16-bit parameters. Splitting gives the high word as the value
// divided by 65536, rounded down, and the low word as the rest, 0 to 65535, each as "%d"; the two
// words are then the value's two's complement halves (-1 gives -1 and 65535). False, with both
// outputs emptied, when the text is not a 32-bit decimal integer.
bool SplitInt32Value(const QString& value, QString& high, QString& low);

// "%d" of high x 65536 + low, wrapped to 32 bits. Either word may be written signed or unsigned
// (-1 and 65535 are the same word). An empty text when a word is not a decimal integer from
// -32768 to 65535.
QString CombineInt32Value(const QString& high, const QString& low);

} // namespace comm
