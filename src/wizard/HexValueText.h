#pragma once

#include <QString>

namespace wizard {

// A hexadecimal value text of the parameter map, "0x" and four upper-case digits, edited digit by
// digit; digit 0 is the last character. A text that is not "0x" and one to four hexadecimal digits
// (nor one to four bare digits) counts as "0x0000", so an edit never writes past the text.
class HexValueText
{
public:
    explicit HexValueText(const QString& text = {});

    // The text in its stored form ("0x12" gives "0x0012", "0x" and "0x0x12" give "0x0000").
    static QString Normalised(const QString& text);
    // The value of the text, or -1 when it is not one of the accepted forms.
    static int ValueOf(const QString& text);
    // True for exactly "0x" and four hexadecimal digits (of either case).
    static bool IsFullText(const QString& text);

    QChar Digit(int index) const;
    // The digit as a hexadecimal digit: 1-15 for "1"-"F", 0 otherwise.
    int DigitValue(int index) const;
    // The digit as a decimal digit: 0-9 for "0"-"9", 0 for a letter.
    int DecimalDigit(int index) const;
    void SetDigit(int index, QChar digit);
    QString Text() const { return m_text; }

private:
    int position(int index) const;

    QString m_text;
};

} // namespace wizard
