/*
 * Checks and converts numbers held as text, and splits lines into numeric tokens. Integer
 * conversions share leadingInteger(), which reads a leading number and yields nothing outside 32
 * bits; their callers turn that into empty text or false. TokenReader cuts a line into tokens
 * once, and its Read methods then consume them in order, putting a default value where a token is
 * absent or out of range.
 */
#include "platform/TextHelpers.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Kept as 64-bit values so that Int32Max + 1 and the range comparisons below do not overflow.
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

qsizetype skipBlanks(const QString& text, qsizetype pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

QString withoutLeadingSpace(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isCSpace(text[pos]))
        ++pos;
    return text.mid(pos);
}

// Position of the first digit after blanks, one sign and blanks; -1 when the text ends first.
qsizetype numberBodyStart(const QString& text)
{
    qsizetype pos = skipBlanks(text, 0);
    if (pos < text.size() && isSign(text[pos]))
        pos = skipBlanks(text, pos + 1);
    // The character found need not be a digit; the callers check everything from here on.
    return pos < text.size() ? pos : -1;
}

// The leading integer of the text in the given base, as the runtime's conversions
// read it: white space, one sign (blanks may follow it), digits up to the first
// other character; no digits give 0. Nothing when the value leaves 32 bits.
std::optional<std::int32_t> leadingInteger(const QString& text, int base)
{
    qsizetype pos = 0;
    while (pos < text.size() && isCSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && isSign(text[pos])) {
        negative = text[pos] == u'-';
        pos = skipBlanks(text, pos + 1);
    }
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = text[pos].unicode() - u'0';
        if (digit < 0 || digit >= base)
            break;
        magnitude = magnitude * base + digit;
        // Tested after each digit, so a long text cannot overflow the 64-bit value. 2147483648 is
        // let through because it is valid with a minus sign; without one, the range check below
        // rejects it.
        if (magnitude > Int32Max + 1)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < Int32Min || value > Int32Max)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Characters that are not hex digits count as 0, and beyond eight digits the leading ones are
// shifted out: "123456789" gives 0x23456789.
std::uint32_t hexValue32(const QString& text)
{
    std::uint32_t value = 0;
    for (const QChar c : text)
        value = (value << 4) | static_cast<std::uint32_t>(HexDigitValue(c));
    return value;
}

std::int32_t wrapTo32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The leading floating-point number of a token as atof reads it (the C locale's
// point, no locale in between); 0 when the token does not start with a number.
std::optional<double> leadingReal(const QString& token)
{
    const QByteArray bytes = token.toLatin1();
    const char* first = bytes.constData();
    const char* const last = first + bytes.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    // std::from_chars() accepts no plus sign, so one is skipped. In "+-5" it stays, making the
    // text no number (0) instead of -5.
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-'))
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    // "1e999", "inf" and "nan" give nothing, unlike "abc", which gives 0 above.
    if (result.ec != std::errc() || std::isnan(value) || std::isinf(value))
        return std::nullopt;
    return value;
}

} // namespace

// Accepts "- 12" but not "12 ", an empty text or a lone sign. The length is unlimited, so the
// value may exceed 32 bits.
bool IsIntegerText(const QString& text)
{
    const qsizetype start = numberBodyStart(text);
    if (start < 0)
        return false;
    for (qsizetype pos = start; pos < text.size(); ++pos) {
        if (text[pos] < u'0' || text[pos] > u'9')
            return false;
    }
    return true;
}

bool IsInt32Text(const QString& text)
{
    const QString trimmed = withoutLeadingSpace(text);
    // Eleven characters are enough for "-2147483648". Longer text is refused whatever its value,
    // so "000000000001" fails; leading white space is not counted.
    if (!IsIntegerText(trimmed) || trimmed.size() >= 12)
        return false;
    return leadingInteger(trimmed, 10).has_value();
}

// Allows one point at any place, as in "1." or ".5", but no exponent and no second point.
bool IsDecimalText(const QString& text)
{
    const QString trimmed = withoutLeadingSpace(text);
    const qsizetype start = numberBodyStart(trimmed);
    if (start < 0)
        return false;
    int points = 0;
    for (qsizetype pos = start; pos < trimmed.size(); ++pos) {
        const QChar c = trimmed[pos];
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return points < 2;
}

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'1' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    // Zero also stands for a character that is no hex digit, so callers cannot tell it from '0'.
    return 0;
}

int HexTextToInt(const QString& text)
{
    return static_cast<std::int32_t>(hexValue32(text));
}

// Takes the sign from the top bit of the first digit, with the text's length as the width: "7F" is
// 127, while "FF" is 255 - 256 = -1. Eight or more digits have already been wrapped to 32 bits.
int HexTextToSignedInt(const QString& text)
{
    const int value = HexTextToInt(text);
    if (text.isEmpty() || text[0] <= u'7' || text.size() >= 8)
        return value;
    return static_cast<int>(static_cast<std::int64_t>(value) - (std::int64_t{1} << (4 * text.size())));
}

QString IntToHexText(int value)
{
    return QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
}

// Pads to at least four digits without cutting longer results: "255" gives "00FF", "70000" gives
// "11170" and "-1" gives "FFFFFFFF".
QString DecimalTextToHex4(const QString& text)
{
    const std::optional<std::int32_t> value = leadingInteger(text, 10);
    if (!value)
        return {};
    const QString hex = IntToHexText(*value);
    return hex.size() < 5 ? hex.rightJustified(4, u'0') : hex;
}

// Reading stops at the first character other than 0 or 1, so "102" is read as binary 10 and gives
// "0002".
QString BinaryTextToHex4(const QString& text)
{
    const std::optional<std::int32_t> value = leadingInteger(text, 2);
    if (!value)
        return {};
    return DecimalTextToHex4(QString::number(*value));
}

bool SplitByDivisor(const QString& text, int divisor, QString& quotient, QString& remainder)
{
    const std::optional<std::int32_t> value = leadingInteger(text, 10);
    // Dividing the smallest 32-bit value by -1 would overflow, so it is refused like a zero
    // divisor.
    if (!value || divisor == 0 || (*value == Int32Min && divisor == -1)) {
        quotient.clear();
        remainder.clear();
        return false;
    }
    quotient = QString::number(*value / divisor);
    // Division truncates towards zero: "-7" by 2 gives "-3" and "-1", from which
    // CombineByMultiplier() with 2 rebuilds -7.
    remainder = QString::number(*value % divisor);
    return true;
}

QString CombineByMultiplier(int multiplier, const QString& high, const QString& low)
{
    const std::optional<std::int32_t> highValue = leadingInteger(high, 10);
    const std::optional<std::int32_t> lowValue = leadingInteger(low, 10);
    if (!highValue || !lowValue)
        return {};
    // The sum is formed in 64 bits, where it always fits, and then wrapped: 2147483648 becomes
    // -2147483648.
    return QString::number(wrapTo32(std::int64_t{*highValue} * multiplier + *lowValue));
}

QString BoolText(bool flag)
{
    return flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Runs of separators produce no empty tokens, so "1,,3" holds two tokens and 3 is read second.
TokenReader::TokenReader(const QString& line)
{
    QString token;
    for (const QChar c : line) {
        if (c == u' ' || c == u',' || c == u'\t') {
            if (!token.isEmpty())
                m_tokens.append(std::exchange(token, QString()));
        } else {
            token.append(c);
        }
    }
    if (!token.isEmpty())
        m_tokens.append(token);
}

bool TokenReader::nextNumber(double& value)
{
    if (m_next >= m_tokens.size())
        return false;
    // The token is consumed even when its number is out of range, so the next read moves on.
    const std::optional<double> number = leadingReal(m_tokens[m_next++]);
    if (!number)
        return false;
    value = *number;
    return true;
}

// Drops the fraction, so "3.9" gives 3. The result is true even when DefaultInt is stored, so it
// does not reveal the end of the line.
bool TokenReader::ReadIntToken(int& value)
{
    double number = 0.0;
    const bool read = nextNumber(number);
    const double truncated = std::trunc(number);
    value = read && truncated >= Int32Min && truncated <= Int32Max ? static_cast<int>(truncated) : DefaultInt;
    return true;
}

bool TokenReader::ReadFloatToken(float& value)
{
    double number = 0.0;
    const bool read = nextNumber(number);
    // Tested before the cast, which is undefined for a double beyond the range of float.
    const bool fits = std::fabs(number) <= std::numeric_limits<float>::max();
    value = read && fits ? static_cast<float>(number) : static_cast<float>(DefaultReal);
    return true;
}

bool TokenReader::ReadDoubleToken(double& value)
{
    double number = 0.0;
    value = nextNumber(number) ? number : DefaultReal;
    return true;
}
