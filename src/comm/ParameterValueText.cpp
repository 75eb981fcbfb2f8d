/*
 * Turns parameter value texts into numbers and four-digit register data, and back again. Parsing
 * goes through ValueOfText, which picks the hexadecimal or decimal rules; the 16-bit range is
 * tested only where register data or the halves of a 32-bit value are made. A bad text gives an
 * empty optional, so that callers can tell it from a valid 0, while the 32-bit functions report
 * failure with false or an empty text. The functions keep no state.
 */
#include "comm/ParameterValueText.h"

#include "platform/TextHelpers.h"

namespace comm {

namespace {

// The range spans signed and unsigned words together, so -1 and 65535 both pass and both stand for
// FFFF.
constexpr int kWordMin = -32768;
constexpr int kWordMax = 65535;
constexpr int kWordMask = 0xFFFF;
constexpr int kWordModulus = 65536;
constexpr qsizetype kDataDigits = 4;
const QLatin1String kHexPrefix("0x");

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool isHexDigits(QStringView digits)
{
    for (const QChar c : digits) {
        if (!isHexDigit(c))
            return false;
    }
    return true;
}

std::optional<int> hexValueOf(const QString& text)
{
    // The prefix must have a small x: "0X10" is not a value text.
    if (!text.startsWith(kHexPrefix))
        return std::nullopt;
    const QString digits = text.mid(kHexPrefix.size());
    // The empty case needs its own test because isHexDigits accepts an empty text.
    if (digits.isEmpty() || digits.size() > kDataDigits || !isHexDigits(digits))
        return std::nullopt;
    return HexTextToInt(digits);
}

std::optional<int> decimalValueOf(const QString& text)
{
    if (!IsInt32Text(text))
        return std::nullopt;
    // What IsInt32Text accepts is a sign and digits once the blanks are gone.
    QString compact = text;
    compact.removeIf([](QChar c) { return c.isSpace(); });
    bool ok = false;
    const int value = compact.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> wordOf(const QString& text)
{
    const std::optional<int> value = decimalValueOf(text);
    if (!value || *value < kWordMin || *value > kWordMax)
        return std::nullopt;
    return value;
}

} // namespace

ValueFormat ValueFormatOf(bool hexNumber, int minimum)
{
    if (hexNumber)
        return ValueFormat::Hexadecimal;
    return minimum < 0 ? ValueFormat::SignedDecimal : ValueFormat::Decimal;
}

std::optional<int> ValueOfText(const QString& text, ValueFormat format)
{
    return format == ValueFormat::Hexadecimal ? hexValueOf(text) : decimalValueOf(text);
}

QString ValueTextOf(int value, ValueFormat format)
{
    // The mask keeps a negative number to four digits: -5 gives "0xFFFB". Only the digits are put
    // in upper case, since hexValueOf would refuse a capital X in the prefix.
    if (format == ValueFormat::Hexadecimal)
        return kHexPrefix +
               QString::number(value & kWordMask, 16).toUpper().rightJustified(kDataDigits, u'0');
    return QString::number(value);
}

std::optional<QString> NormalisedValueText(const QString& text, ValueFormat format)
{
    const std::optional<int> value = ValueOfText(text, format);
    if (!value)
        return std::nullopt;
    // No 16-bit limit applies here: a decimal "70000" is normalised, and only
    // RegisterDataOfValueText turns it down.
    return ValueTextOf(*value, format);
}

bool IsValueTextInRange(const QString& text, const QString& minimum, const QString& maximum,
                        ValueFormat format)
{
    const std::optional<int> value = ValueOfText(text, format);
    const std::optional<int> low = ValueOfText(minimum, format);
    const std::optional<int> high = ValueOfText(maximum, format);
    return value && low && high && *low <= *value && *value <= *high;
}

bool IsSameValue(const QString& first, const QString& second, ValueFormat format)
{
    const std::optional<int> firstValue = ValueOfText(first, format);
    const std::optional<int> secondValue = ValueOfText(second, format);
    // One unreadable text is enough to fall back to comparing the texts themselves.
    if (firstValue && secondValue)
        return *firstValue == *secondValue;
    return first == second;
}

std::optional<QString> RegisterDataOfValueText(const QString& text, ValueFormat format)
{
    const std::optional<int> value = ValueOfText(text, format);
    // A hexadecimal text has at most four digits and always fits, so the limits matter for decimal
    // ones. -32768 and 32768 both pass and both give 8000; the row's format decides which of them
    // is read back.
    if (!value || *value < kWordMin || *value > kWordMax)
        return std::nullopt;
    // A negative value gives eight digits of 32-bit two's complement; its low four are the word.
    return DecimalTextToHex4(QString::number(*value)).right(kDataDigits);
}

std::optional<QString> ValueTextOfRegisterData(const QString& data, ValueFormat format)
{
    if (data.size() != kDataDigits || !isHexDigits(data))
        return std::nullopt;
    // The same digits read differently by format: FFFB is "0xFFFB", -5 as signed or 65531 as
    // unsigned decimal.
    switch (format) {
    case ValueFormat::Hexadecimal:
        return kHexPrefix + data.toUpper();
    case ValueFormat::SignedDecimal:
        return QString::number(HexTextToSignedInt(data));
    case ValueFormat::Decimal:
        break;
    }
    return QString::number(HexTextToInt(data));
}

bool SplitInt32Value(const QString& value, QString& high, QString& low)
{
    if (!IsInt32Text(value) || !SplitByDivisor(value, kWordModulus, high, low)) {
        high.clear();
        low.clear();
        return false;
    }
    // The division truncates; a negative rest is borrowed from the high word.
    const int rest = low.toInt();
    // For -70000 the division gives -1 and a rest of -4464; borrowing makes that -2 and 61072, and
    // -2 x 65536 + 61072 is -70000 again.
    if (rest < 0) {
        high = QString::number(high.toInt() - 1);
        low = QString::number(rest + kWordModulus);
    }
    return true;
}

QString CombineInt32Value(const QString& high, const QString& low)
{
    const std::optional<int> highWord = wordOf(high);
    const std::optional<int> lowWord = wordOf(low);
    if (!highWord || !lowWord)
        return {};
    // The low word is made unsigned first, otherwise a low word written as -1 would take one from
    // the total instead of adding 65535. The high word needs no mask because the result wraps to
    // 32 bits.
    return CombineByMultiplier(kWordModulus, QString::number(*highWord),
                               QString::number(*lowWord & kWordMask));
}

} // namespace comm
