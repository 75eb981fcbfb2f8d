/*
 * Keeps a text that is six characters long from construction on: the constructor passes its input
 * through Normalised, and SetDigit only replaces one character in place.
 */
#include "wizard/HexValueText.h"

#include "platform/TextHelpers.h"

namespace wizard {

namespace {
constexpr int kDigits = 4;
const QString kPrefix = QStringLiteral("0x");
} // namespace

HexValueText::HexValueText(const QString& text)
    : m_text(Normalised(text))
{}

int HexValueText::ValueOf(const QString& text)
{
    const QString digits = text.startsWith(kPrefix, Qt::CaseInsensitive) ? text.mid(kPrefix.size()) : text;
    // Four digits at most keep the result within 0 to 65535, so -1 stays free to mean a refused
    // text.
    if (digits.isEmpty() || digits.size() > kDigits)
        return -1;
    int value = 0;
    for (const QChar c : digits) {
        const bool hexDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'));
        if (!hexDigit)
            return -1;
        value = value * 16 + (c.isDigit() ? c.digitValue() : HexDigitValue(c));
    }
    return value;
}

bool HexValueText::IsFullText(const QString& text)
{
    // The prefix test is case-sensitive here, unlike in ValueOf, so "0X12AB" has a value but is
    // not a full text.
    return text.size() == kPrefix.size() + kDigits && text.startsWith(kPrefix) && ValueOf(text) >= 0;
}

QString HexValueText::Normalised(const QString& text)
{
    const int value = ValueOf(text);
    // Only the digits are raised to upper case; the "x" of the prefix stays small.
    return kPrefix + QStringLiteral("%1").arg(value < 0 ? 0 : value, kDigits, 16, QLatin1Char('0')).toUpper();
}

int HexValueText::position(int index) const
{
    // Counts from the end: index 0 is character 5 and index 3 is character 2, so the prefix is
    // never reached.
    return index >= 0 && index < kDigits ? int(m_text.size()) - 1 - index : -1;
}

QChar HexValueText::Digit(int index) const
{
    const int at = position(index);
    return at >= 0 ? m_text.at(at) : QLatin1Char('0');
}

int HexValueText::DigitValue(int index) const
{
    return HexDigitValue(Digit(index));
}

int HexValueText::DecimalDigit(int index) const
{
    const QChar digit = Digit(index);
    return digit.isDigit() ? digit.digitValue() : 0;
}

void HexValueText::SetDigit(int index, QChar digit)
{
    const int at = position(index);
    if (at >= 0)
        m_text[at] = digit.toUpper();
}

} // namespace wizard
