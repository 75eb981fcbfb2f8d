#include "platform/DbValue.h"

#include "platform/DaoException.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr std::int64_t kCurrencyScale = 10000;

[[noreturn]] void throwConversion()
{
    throw DaoException(dao::kTypeConversion, QStringLiteral("Data type conversion error."));
}

[[noreturn]] void throwOverflow()
{
    throw DaoException(dao::kNumericOverflow, QStringLiteral("Numeric field overflow."));
}

// Splits the amount into whole part and fraction: -12500 gives 1 and 2500, the fraction is trimmed
// to 25, and the text is "-1.25".
QString currencyText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose positive
    // counterpart does not fit std::int64_t.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    QString text = QString::number(magnitude / kCurrencyScale);
    if (const std::uint64_t fraction = magnitude % kCurrencyScale; fraction != 0) {
        // Padding to four digits keeps the leading zeros: a fraction of 50 becomes "0050", then
        // "005". The loop below ends because a non-zero fraction has a non-zero digit.
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

// Shortest text that reads back as the same single-precision value.
QString singleText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double parseNumber(const QString& text)
{
    bool ok = false;
    // The C locale keeps the decimal point independent of the user's settings. Empty text is no
    // number and throws, whereas a null value counts as 0 in numberOrThrow.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throwConversion();
    return value;
}
} // namespace

DbValue::DbValue(std::uint16_t type, Payload payload)
    : m_type(type)
    , m_payload(std::move(payload))
{}

DbValue DbValue::null()
{
    return DbValue(VT_NULL, {});
}

DbValue DbValue::fromBool(bool value)
{
    return DbValue(VT_BOOL, value);
}

DbValue DbValue::fromShort(std::int16_t value)
{
    return DbValue(VT_I2, std::int64_t{value});
}

DbValue DbValue::fromLong(std::int32_t value)
{
    return DbValue(VT_I4, std::int64_t{value});
}

DbValue DbValue::fromByte(std::uint8_t value)
{
    return DbValue(VT_UI1, std::int64_t{value});
}

DbValue DbValue::fromSingle(float value)
{
    return DbValue(VT_R4, double{value});
}

DbValue DbValue::fromDouble(double value)
{
    return DbValue(VT_R8, value);
}

DbValue DbValue::fromCurrency(std::int64_t tenThousandths)
{
    // The amount arrives already scaled: 1.5 is passed as 15000.
    return DbValue(VT_CY, tenThousandths);
}

DbValue DbValue::fromDate(const QDateTime& value)
{
    return DbValue(VT_DATE, value);
}

DbValue DbValue::fromString(const QString& value)
{
    return DbValue(VT_BSTR, value);
}

DbValue DbValue::fromBytes(const QByteArray& value)
{
    return DbValue(VT_ARRAY | VT_UI1, value);
}

DbValue DbValue::ofType(std::uint16_t type)
{
    switch (type) {
    case VT_BOOL:
        return fromBool(false);
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_CY:
        return DbValue(type, std::int64_t{0});
    case VT_R4:
    case VT_R8:
        return DbValue(type, 0.0);
    case VT_DATE:
        return fromDate(QDateTime());
    case VT_BSTR:
        return fromString(QString());
    case VT_ARRAY | VT_UI1:
        return fromBytes(QByteArray());
    default:
        // VT_NULL, VT_EMPTY and codes without a payload here end up with std::monostate; the
        // conversions must not call std::get for them.
        return DbValue(type, {});
    }
}

// Common numeric reading of the value. Dates, byte arrays and codes not listed throw a conversion
// error.
double DbValue::numberOrThrow() const
{
    switch (m_type) {
    case VT_EMPTY:
    case VT_NULL:
        return 0.0;
    case VT_BOOL:
        return std::get<bool>(m_payload) ? -1.0 : 0.0;
    case VT_I2:
    case VT_I4:
    case VT_UI1:
        return static_cast<double>(std::get<std::int64_t>(m_payload));
    case VT_CY:
        return static_cast<double>(std::get<std::int64_t>(m_payload)) / kCurrencyScale;
    case VT_R4:
    case VT_R8:
        return std::get<double>(m_payload);
    case VT_BSTR:
        return parseNumber(std::get<QString>(m_payload));
    default:
        throwConversion();
    }
}

std::int32_t DbValue::toInt() const
{
    switch (m_type) {
    case VT_I2:
    case VT_I4:
    case VT_UI1:
        return static_cast<std::int32_t>(std::get<std::int64_t>(m_payload));
    case VT_BSTR: {
        bool ok = false;
        // Whole numbers in text are read directly; text such as "2.5" or "3000000000" fails here
        // and goes on to the floating-point path, which rounds the first and reports overflow for
        // the second.
        const int value = QLocale::c().toInt(std::get<QString>(m_payload).trimmed(), &ok);
        if (ok)
            return value;
        break;
    }
    default:
        break;
    }
    // Rounds with the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    const double rounded = std::nearbyint(numberOrThrow());
    // The range is checked after rounding and before the cast, which would be undefined for a
    // value out of range. The negated form also catches NaN, for which both comparisons are false.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        throwOverflow();
    return static_cast<std::int32_t>(rounded);
}

bool DbValue::toBool() const
{
    if (m_type == VT_BOOL)
        return std::get<bool>(m_payload);
    // The words are tried before the number, so "TRUE" and "-1" are both true, "0" is false, and
    // other text that is not a number throws.
    if (m_type == VT_BSTR) {
        const QString text = std::get<QString>(m_payload).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return numberOrThrow() != 0.0;
}

double DbValue::toDouble() const
{
    return numberOrThrow();
}

QString DbValue::toString() const
{
    switch (m_type) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_BOOL:
        return std::get<bool>(m_payload) ? QStringLiteral("True") : QStringLiteral("False");
    case VT_I2:
    case VT_I4:
    case VT_UI1:
        return QString::number(std::get<std::int64_t>(m_payload));
    case VT_R4:
        // The payload is a double; going back to float first makes a stored 0.1f print as "0.1"
        // rather than with the extra digits of its double form.
        return singleText(static_cast<float>(std::get<double>(m_payload)));
    case VT_R8:
        return QLocale::c().toString(std::get<double>(m_payload), 'g', QLocale::FloatingPointShortest);
    case VT_CY:
        return currencyText(std::get<std::int64_t>(m_payload));
    case VT_DATE:
        return std::get<QDateTime>(m_payload).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case VT_BSTR:
        return std::get<QString>(m_payload);
    default:
        throwConversion();
    }
}

QDateTime DbValue::toDateTime() const
{
    // Does not throw on a wrong type and does not parse text, so callers have to check the result
    // for validity.
    return m_type == VT_DATE ? std::get<QDateTime>(m_payload) : QDateTime();
}

} // namespace platform
