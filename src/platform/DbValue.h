#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>

namespace platform {

// Variant type codes, numbered as the automation variant types.
enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_STREAM = 66,
    VT_STORAGE = 67,
    VT_STREAMED_OBJECT = 68,
    VT_STORED_OBJECT = 69,
    VT_BLOB_OBJECT = 70,
    VT_CF = 71,
    VT_CLSID = 72,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// One field value of a record, typed like the column it came from.
// Conversions that cannot hold the value throw DaoException
// (dao::kTypeConversion, dao::kNumericOverflow).
class DbValue
{
public:
    DbValue() = default; // VT_EMPTY

    static DbValue null();
    static DbValue fromBool(bool value);
    static DbValue fromShort(std::int16_t value);
    static DbValue fromLong(std::int32_t value);
    static DbValue fromByte(std::uint8_t value);
    static DbValue fromSingle(float value);
    static DbValue fromDouble(double value);
    // Currency: a fixed-point amount in ten-thousandths.
    static DbValue fromCurrency(std::int64_t tenThousandths);
    static DbValue fromDate(const QDateTime& value);
    static DbValue fromString(const QString& value);
    // Binary data: an array of bytes (VT_ARRAY | VT_UI1).
    static DbValue fromBytes(const QByteArray& value);
    // A value of any type code; types with contents get zero or empty contents.
    static DbValue ofType(std::uint16_t type);

    std::uint16_t type() const { return m_type; }
    // True for null and empty values.
    bool isNull() const { return m_type == VT_NULL || m_type == VT_EMPTY; }

    // 32-bit integer; a true boolean is -1, null is 0, floating values are rounded.
    std::int32_t toInt() const;
    // Any non-zero number is true; null is false.
    bool toBool() const;
    double toDouble() const;
    // Plain text of the value (null gives an empty text, booleans "True"/"False").
    QString toString() const;
    // The date of a VT_DATE value; an invalid date for any other type.
    QDateTime toDateTime() const;

private:
    using Payload = std::variant<std::monostate, bool, std::int64_t, double, QString, QDateTime, QByteArray>;

    DbValue(std::uint16_t type, Payload payload);
    double numberOrThrow() const;

    std::uint16_t m_type = VT_EMPTY;
    Payload m_payload;
};

} // namespace platform
