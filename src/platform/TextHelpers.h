#pragma once

#include <QString>
#include <QStringList>

// Checks and conversions of the decimal and hexadecimal texts that users type and
// the drive protocol carries. They keep no state and never fail: a character that is
// not a digit counts as 0 or ends the number, as described with each function.
// All 32-bit arithmetic wraps explicitly. A decimal text whose value does not fit
// in 32 bits is refused; what the caller gets then is said with each function.

// An optional sign and decimal digits; blanks and tabs may stand before the sign
// and between the sign and the digits, not after the digits. Empty text, only
// blanks or only a sign: false.
bool IsIntegerText(const QString& text);
// IsIntegerText after leading white space is removed, fewer than 12 characters,
// value from -2147483648 to 2147483647.
bool IsInt32Text(const QString& text);
// Like IsIntegerText, but the rest may hold digits and at most one point; no digit
// is required ("." and "-." pass).
bool IsDecimalText(const QString& text);

// 1-9 for "1"-"9", 10-15 for "A"-"F" and "a"-"f", 0 for every other character.
int HexDigitValue(QChar c);
// The text as unsigned hexadecimal in 32 bits (other characters count as 0; longer
// texts keep their low 32 bits): "FFFFFFFF" gives -1, "" gives 0.
int HexTextToInt(const QString& text);
// The text as a two's-complement number as wide as the text (four bits a digit):
// when the first character is above "7" (8, 9, letters), 16^length is subtracted
// ("FFFE" -2, "7FFF" 32767, "a" -6). Texts of 8 or more digits give HexTextToInt.
int HexTextToSignedInt(const QString& text);
// Upper-case hexadecimal without padding; a negative value as its 8-digit two's complement.
QString IntToHexText(int value);

// The leading decimal number of the text (as atoi reads it: white space, sign,
// digits up to the first other character; no digits give 0) as upper-case
// hexadecimal, left-padded with zeros to 4 digits when shorter ("10" 000A,
// "65536" 10000, "-1" FFFFFFFF). A value outside 32 bits gives an empty text.
QString DecimalTextToHex4(const QString& text);
// The leading binary number of the text (white space, sign, digits 0 and 1) through
// DecimalTextToHex4. A value outside 32 bits gives an empty text.
QString BinaryTextToHex4(const QString& text);

// Quotient and remainder of the text's decimal value by the divisor with truncating
// division ("%d" each; the remainder has the value's sign). Returns false and
// empties both outputs when the value does not fit in 32 bits or the division is
// undefined (divisor 0, -2147483648 / -1).
bool SplitByDivisor(const QString& text, int divisor, QString& quotient, QString& remainder);
// "%d" of high * multiplier + low, wrapped to 32 bits; an empty text when either
// text's value does not fit in 32 bits.
QString CombineByMultiplier(int multiplier, const QString& high, const QString& low);

// "TRUE" or "FALSE".
QString BoolText(bool flag);

// Reads numbers one token at a time from one line; tokens are separated by runs of
// blanks, commas and tabs. Each read takes the next token, reads its leading number
// as a floating-point value (no number gives 0) and stores it; when no token is
// left, or its value does not fit the target type, the default is stored instead.
// The readers always return true.
class TokenReader
{
public:
    static constexpr int DefaultInt = 998;
    static constexpr double DefaultReal = 999.0;

    explicit TokenReader(const QString& line);

    bool ReadIntToken(int& value);       // truncated towards zero; default 998
    bool ReadFloatToken(float& value);   // default 999.0
    bool ReadDoubleToken(double& value); // default 999.0

private:
    bool nextNumber(double& value);

    QStringList m_tokens;
    qsizetype m_next = 0;
};
