/*
 * Steps a prepared SQLite statement row by row and turns its columns into DbValue objects. The
 * constructor takes over the statement and moves to the first row; MoveNext() steps on, and m_eof
 * records whether a row is current. GetFieldValue() checks the open state, the index and the row,
 * then hands the statement to a short-lived ColumnReader, which chooses a conversion from the
 * column's declared type and the storage class of the value. The connection is held weakly, so the
 * recordset stops being usable when the last owner of the connection lets go.
 */
#define SQLITE_HAS_CODEC
#include "platform/Recordset.h"

#include "platform/DaoException.h"

#include <sqlcipher/sqlite3.h>

#include <QLocale>

#include <cmath>
#include <limits>

namespace platform {

namespace {
const QString kRecordsetSource = QStringLiteral("DAO.Recordset");
const QString kFieldsSource = QStringLiteral("DAO.Fields");

// The value types that a column's declared type selects.
enum class DeclaredKind { Stored, Boolean, Long, Short, Byte, Double, Single, Text, Date, Currency };

// Matches whole type names after dropping a length suffix: "varchar (50)" becomes "VARCHAR " at
// the bracket, then "VARCHAR" once simplified, and selects Text. A name that is not in the table,
// such as "DOUBLE PRECISION", gives Stored.
DeclaredKind declaredKind(const char* declared)
{
    // SQLite reports no declared type for a result column that is an expression, such as COUNT(*).
    if (declared == nullptr)
        return DeclaredKind::Stored;
    QString name = QString::fromUtf8(declared).toUpper();
    if (const qsizetype bracket = name.indexOf(QLatin1Char('(')); bracket >= 0)
        name.truncate(bracket);
    name = name.simplified();

    static const struct
    {
        const char* name;
        DeclaredKind kind;
    } kinds[] = {
        {"BOOLEAN", DeclaredKind::Boolean}, {"BIT", DeclaredKind::Boolean},
        {"YESNO", DeclaredKind::Boolean},   {"INTEGER", DeclaredKind::Long},
        {"INT", DeclaredKind::Long},        {"LONG", DeclaredKind::Long},
        {"SMALLINT", DeclaredKind::Short},  {"SHORT", DeclaredKind::Short},
        {"BYTE", DeclaredKind::Byte},       {"TINYINT", DeclaredKind::Byte},
        {"REAL", DeclaredKind::Double},     {"DOUBLE", DeclaredKind::Double},
        {"FLOAT", DeclaredKind::Double},    {"SINGLE", DeclaredKind::Single},
        {"TEXT", DeclaredKind::Text},       {"VARCHAR", DeclaredKind::Text},
        {"CHAR", DeclaredKind::Text},       {"MEMO", DeclaredKind::Text},
        {"DATETIME", DeclaredKind::Date},   {"CURRENCY", DeclaredKind::Currency},
    };
    for (const auto& entry : kinds) {
        if (name == QLatin1String(entry.name))
            return entry.kind;
    }
    return DeclaredKind::Stored;
}

// Reads one column of the current row as the value its declared type asks for.
class ColumnReader
{
public:
    // The storage class is taken here, before any value is read, because SQLite leaves the result
    // of sqlite3_column_type() undefined once a column access has converted the value.
    ColumnReader(sqlite3_stmt* statement, int index)
        : m_statement(statement)
        , m_index(index)
        , m_storage(sqlite3_column_type(statement, index))
    {}

    // NULL is settled before the declared type is considered, so the conversions below never meet
    // it. The declared type then decides the kind of DbValue, while the conversion it calls copes
    // with whatever storage class the row really holds.
    DbValue read() const
    {
        if (m_storage == SQLITE_NULL)
            return DbValue::null();
        switch (declaredKind(sqlite3_column_decltype(m_statement, m_index))) {
        case DeclaredKind::Boolean:
            return DbValue::fromBool(number() != 0.0);
        case DeclaredKind::Long:
            return DbValue::fromLong(static_cast<std::int32_t>(integer(INT32_MIN, INT32_MAX)));
        case DeclaredKind::Short:
            return DbValue::fromShort(static_cast<std::int16_t>(integer(INT16_MIN, INT16_MAX)));
        case DeclaredKind::Byte:
            return DbValue::fromByte(static_cast<std::uint8_t>(integer(0, UINT8_MAX)));
        case DeclaredKind::Double:
            return DbValue::fromDouble(number());
        case DeclaredKind::Single:
            return DbValue::fromSingle(single());
        case DeclaredKind::Text:
            return DbValue::fromString(text());
        case DeclaredKind::Date:
            return DbValue::fromDate(date());
        case DeclaredKind::Currency:
            return DbValue::fromCurrency(currency());
        case DeclaredKind::Stored:
            break;
        }
        return stored();
    }

private:
    // Names the column in the message. Being noreturn, it lets number() end in a failure without a
    // return value.
    [[noreturn]] void fail(int code, const char* what) const
    {
        throw DaoException(
            code,
            QStringLiteral("%1 in field '%2'.")
                .arg(QLatin1String(what), QString::fromUtf8(sqlite3_column_name(m_statement, m_index))),
            kFieldsSource);
    }
    [[noreturn]] void failConversion() const { fail(dao::kTypeConversion, "Data type conversion error"); }
    [[noreturn]] void failOverflow() const { fail(dao::kNumericOverflow, "Numeric field overflow"); }

    QString text() const
    {
        const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, m_index));
        // The byte count must be asked for after sqlite3_column_text(), which may convert the
        // value to UTF-8 first; only then does it describe the buffer just obtained. Passing the
        // length also keeps embedded zero characters.
        return QString::fromUtf8(characters, sqlite3_column_bytes(m_statement, m_index));
    }

    // Numeric value of integer, real or text storage. Text is read by the rules of the C locale
    // whatever the user's locale; text that is no number, text giving an infinity or NaN, and
    // blobs raise a conversion error.
    double number() const
    {
        switch (m_storage) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_column_int64(m_statement, m_index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_statement, m_index);
        case SQLITE_TEXT: {
            bool ok = false;
            const double value = QLocale::c().toDouble(text().trimmed(), &ok);
            if (ok && std::isfinite(value))
                return value;
            break;
        }
        default:
            break;
        }
        failConversion();
    }

    // Whole number within the given bounds. A stored 40000 read as Short raises an overflow, the
    // text "3.0" gives 3 and "3.5" raises a conversion error, since fractions are refused rather
    // than rounded.
    std::int64_t integer(std::int64_t minimum, std::int64_t maximum) const
    {
        // Stored integers are compared as 64-bit values, without a detour through double.
        if (m_storage == SQLITE_INTEGER) {
            const std::int64_t value = sqlite3_column_int64(m_statement, m_index);
            if (value < minimum || value > maximum)
                failOverflow();
            return value;
        }
        const double value = number();
        if (value != std::trunc(value))
            failConversion();
        // The bounds passed in span at most 32 bits, so they convert to double exactly and the
        // final cast cannot leave the range.
        if (value < static_cast<double>(minimum) || value > static_cast<double>(maximum))
            failOverflow();
        return static_cast<std::int64_t>(value);
    }

    float single() const
    {
        const double value = number();
        // Checked before the cast, because converting a double beyond the range of float is
        // undefined. A stored infinity also ends here.
        if (std::fabs(value) > std::numeric_limits<float>::max())
            failOverflow();
        return static_cast<float>(value);
    }

    // Amount as a count of ten-thousandths: an integer 12 gives 120000, and a real 1.23456 scales
    // to 12345.6 and is rounded to 12346.
    std::int64_t currency() const
    {
        constexpr std::int64_t scale = 10000;
        if (m_storage == SQLITE_INTEGER) {
            const std::int64_t value = sqlite3_column_int64(m_statement, m_index);
            // Dividing the limits instead of multiplying the value tests for overflow without
            // causing one.
            if (value > INT64_MAX / scale || value < INT64_MIN / scale)
                failOverflow();
            return value * scale;
        }
        const double scaled = std::nearbyint(number() * scale);
        // 2^63 is exactly representable; anything at or above it does not fit.
        if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
            failOverflow();
        return static_cast<std::int64_t>(scaled);
    }

    // Dates as SQLite keeps them: ISO text, Julian day numbers or Unix seconds (all UTC).
    QDateTime date() const
    {
        QDateTime value;
        if (m_storage == SQLITE_TEXT) {
            // ISO parsing is given a 'T' between date and time, so the blank at index 10 of
            // "2024-03-01 12:30:00" is replaced. A bare date has only ten characters and is left
            // as it is.
            QString isoText = text().trimmed();
            if (isoText.size() > 10 && isoText.at(10) == QLatin1Char(' '))
                isoText[10] = QLatin1Char('T');
            value = QDateTime::fromString(isoText, Qt::ISODateWithMs);
            // Text without a zone is parsed as local time; relabelling it as UTC keeps the clock
            // reading. Text with an offset is converted instead: 12:00+02:00 becomes 10:00 UTC.
            if (value.timeSpec() == Qt::LocalTime)
                value.setTimeSpec(Qt::UTC);
            else
                value = value.toUTC();
        } else if (m_storage == SQLITE_INTEGER) {
            value = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(m_statement, m_index), Qt::UTC);
        } else if (m_storage == SQLITE_FLOAT) {
            // Julian day of 1970-01-01 00:00 UTC. A stored 2440588.0 is half a day later, so it
            // gives 43200000 ms, noon of that day.
            constexpr double unixEpochJulianDay = 2440587.5;
            constexpr double maxJulianDay = 1.0e8;
            const double julianDay = sqlite3_column_double(m_statement, m_index);
            // The limit keeps the millisecond count far inside 64 bits for llround(). A day beyond
            // it leaves the value invalid, as a blob does, and so ends in the conversion error
            // below.
            if (std::fabs(julianDay) < maxJulianDay) {
                const auto msecs = std::llround((julianDay - unixEpochJulianDay) * 86400000.0);
                value = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
            }
        }
        if (!value.isValid())
            failConversion();
        return value;
    }

    // A column without a known declared type follows the stored value.
    DbValue stored() const
    {
        switch (m_storage) {
        case SQLITE_INTEGER: {
            const std::int64_t value = sqlite3_column_int64(m_statement, m_index);
            // An integer outside 32 bits becomes a double rather than an overflow error:
            // 3000000000 is returned as 3000000000.0.
            if (value >= INT32_MIN && value <= INT32_MAX)
                return DbValue::fromLong(static_cast<std::int32_t>(value));
            return DbValue::fromDouble(static_cast<double>(value));
        }
        case SQLITE_FLOAT:
            return DbValue::fromDouble(sqlite3_column_double(m_statement, m_index));
        case SQLITE_TEXT:
            return DbValue::fromString(text());
        default: {
            // Only blobs get here, as read() has already dealt with NULL. QByteArray copies the
            // bytes, so the value outlives the next step of the statement.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, m_index));
            return DbValue::fromBytes(QByteArray(bytes, sqlite3_column_bytes(m_statement, m_index)));
        }
        }
    }

    sqlite3_stmt* m_statement;
    int m_index;
    int m_storage;
};
} // namespace

// The result of sqlite3_finalize() can be ignored: it repeats the error of the last step, which
// step() has already thrown.
void StatementDeleter::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}

Recordset::Recordset(Key, std::weak_ptr<sqlite3> connection, StatementPtr statement)
    : m_connection(std::move(connection))
    , m_statement(std::move(statement))
{
    // If the first step throws, the already constructed m_statement member is destroyed and
    // finalizes the statement.
    step();
}

Recordset::~Recordset() = default;

bool Recordset::IsOpen() const
{
    return m_statement && !m_connection.expired();
}

void Recordset::requireOpen() const
{
    if (!IsOpen())
        throw DaoException(dao::kObjectInvalid, QStringLiteral("Object invalid or no longer set."),
                           kRecordsetSource);
}

sqlite3* Recordset::connection() const
{
    return sqlite3_db_handle(m_statement.get());
}

// Moves to the next row. m_eof is set before the error check, so after a failed step the recordset
// stands at its end and no column of a broken row can be read.
void Recordset::step()
{
    requireOpen();
    const int result = sqlite3_step(m_statement.get());
    m_eof = result != SQLITE_ROW;
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throw DaoException(dao::kQueryFailed, QString::fromUtf8(sqlite3_errmsg(connection())),
                           kRecordsetSource);
}

bool Recordset::IsEOF() const
{
    requireOpen();
    return m_eof;
}

void Recordset::MoveNext()
{
    // Stepping must stop at the end, since sqlite3_step() on a finished statement can start the
    // query afresh. IsEOF() also rejects a closed recordset.
    if (IsEOF())
        throw DaoException(dao::kNoCurrentRecord, QStringLiteral("No current record."), kRecordsetSource);
    step();
}

int Recordset::GetFieldCount() const
{
    requireOpen();
    return sqlite3_column_count(m_statement.get());
}

void Recordset::requireIndex(int index) const
{
    // GetFieldCount() checks for an open recordset, but a negative index is refused before that
    // call.
    if (index < 0 || index >= GetFieldCount())
        throw DaoException(dao::kItemNotFound, QStringLiteral("Item not found in this collection."),
                           kFieldsSource);
}

QString Recordset::GetFieldName(int index) const
{
    requireIndex(index);
    return QString::fromUtf8(sqlite3_column_name(m_statement.get(), index));
}

DbValue Recordset::GetFieldValue(int index) const
{
    // The index is checked before the row, so a bad index at the end of the rows is reported as an
    // unknown item.
    requireIndex(index);
    if (m_eof)
        throw DaoException(dao::kNoCurrentRecord, QStringLiteral("No current record."), kRecordsetSource);
    return ColumnReader(m_statement.get(), index).read();
}

// Tries an exact match before one that ignores case, so with columns "id" and "ID" each can be
// reached by its own spelling. Among equal names the first column wins. GetFieldCount() runs first
// and rejects a closed recordset even when the names are already cached.
DbValue Recordset::GetFieldValue(const QString& name) const
{
    const int count = GetFieldCount();
    if (m_fieldNames.isEmpty()) {
        for (int index = 0; index < count; ++index)
            m_fieldNames.append(GetFieldName(index));
    }
    // Callers mostly name the column as the query does: that is found without folding case.
    const qsizetype exact = m_fieldNames.indexOf(name);
    if (exact >= 0)
        return GetFieldValue(int(exact));
    for (int index = 0; index < count; ++index) {
        if (m_fieldNames.at(index).compare(name, Qt::CaseInsensitive) == 0)
            return GetFieldValue(index);
    }
    throw DaoException(dao::kItemNotFound, QStringLiteral("Item not found in this collection."),
                       kFieldsSource);
}

// Finalizes the statement at once instead of waiting for the destructor; a second call finds a
// null pointer and does nothing.
void Recordset::Close()
{
    m_statement.reset();
    m_eof = true;
}

} // namespace platform
