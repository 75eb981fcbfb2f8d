/*
 * Checks how values stored in SQLite come back as variants and how those variants convert to
 * numbers, booleans and text. The database tests turn a case table into one SQL table per case,
 * open the file through the platform classes and compare type and text, or the error code, of each
 * value read. The remaining tests make their variants directly, so they cover types that no column
 * yields.
 */
#include "DatabaseTestFixture.h"

#include "platform/Database.h"
#include "platform/DatabaseErrors.h"

#include <limits>
#include <optional>

using namespace platform;

namespace {

// One stored value read back through a column of the declared type.
struct TypedCase
{
    const char* declared; // empty: an expression column without declared type
    // SQL text that is pasted unquoted into the statement, so a string needs its own quotes, and
    // an expression case may carry a whole FROM clause.
    const char* literal;
    // Expected variant type; the cases for unfit values keep the expected error code here instead.
    std::uint16_t type;
    const char* text;
};

// A database with one table per case, column v declared as the case says.
class DatabaseValueTest : public ::testing::Test
{
protected:
    // The index must be the position of the case in the array given to build(), because the table
    // name is made from it: case 9 is read from t9.
    DbValue read(const TypedCase& c, int index)
    {
        if (*c.declared == '\0')
            return m_db.OpenRecordset(QString("SELECT %1").arg(c.literal))->GetFieldValue(0);
        return m_db.OpenRecordset(QString("SELECT v FROM t%1").arg(index))->GetFieldValue("v");
    }

    // Creates the tables for all cases in one file and opens it, so it has to run before read().
    template <size_t N>
    void build(const TypedCase (&cases)[N])
    {
        QStringList statements;
        for (size_t i = 0; i < N; ++i) {
            // An expression case gets no table, but its number is skipped and not reused, so later
            // tables still match their positions.
            if (*cases[i].declared == '\0')
                continue;
            statements << QString("CREATE TABLE t%1(v %2)").arg(i).arg(cases[i].declared)
                       << QString("INSERT INTO t%1 VALUES(%2)").arg(i).arg(cases[i].literal);
        }
        // create() has closed its own connection by the time Open() runs, and both sides use the
        // default key.
        m_db.Open(m_folder.create("typed.mdb", statements), false, false, DatabaseFolder::connect());
    }

    // Declared before the database so that it is destroyed after it: the database object is gone
    // before its folder is removed.
    DatabaseFolder m_folder;
    Database m_db;
};

// The first row must stay a case with a table, since the count(*) case reads t0 and expects one
// row. The three DATETIME rows name the same day as text, as a Julian day and as Unix seconds:
// 1709769600 / 86400 = 19789 days after 1970-01-01, which is 2024-03-07. An integer without
// declared type becomes VT_I4 only while it fits 32 bits, so 4294967296 comes back as a double.
const TypedCase kTyped[] = {
    {"BOOLEAN", "1", VT_BOOL, "TRUE"},
    {"BOOLEAN", "0", VT_BOOL, "FALSE"},
    {"BIT", "-1", VT_BOOL, "TRUE"},
    {"YESNO", "5", VT_BOOL, "TRUE"},
    {"INTEGER", "7", VT_I4, "7"},
    {"INT", "-12", VT_I4, "-12"},
    {"LONG", "2147483647", VT_I4, "2147483647"},
    {"INTEGER", "4.0", VT_I4, "4"},
    {"INTEGER", "NULL", VT_NULL, ""},
    {"SMALLINT", "-5", VT_I2, "-5"},
    {"SHORT", "-32768", VT_I2, "-32768"},
    {"BYTE", "15", VT_UI1, "0x0F"},
    {"TINYINT", "255", VT_UI1, "0xFF"},
    {"REAL", "2.5", VT_R8, "2.500000e+00"},
    {"DOUBLE", "-0.125", VT_R8, "-1.250000e-01"},
    {"FLOAT", "3", VT_R8, "3.000000e+00"},
    {"SINGLE", "0.5", VT_R4, "5.000000e-01"},
    {"TEXT", "'Motion'", VT_BSTR, "Motion"},
    {"VARCHAR(50)", "'Pn50A'", VT_BSTR, "Pn50A"},
    {"CHAR(3)", "'320'", VT_BSTR, "320"},
    {"MEMO", "123", VT_BSTR, "123"},
    {"TEXT", "''", VT_BSTR, ""},
    {"DATETIME", "'2024-03-07 10:20:30'", VT_DATE, "03 07 24"},
    {"DATETIME", "2460376.5", VT_DATE, "03 07 24"},
    {"DATETIME", "1709769600", VT_DATE, "03 07 24"},
    {"CURRENCY", "12.34", VT_CY, "12.34"},
    {"CURRENCY", "-5", VT_CY, "-5"},
    {"", "count(*) FROM t0", VT_I4, "1"},
    {"", "'text'", VT_BSTR, "text"},
    {"", "1.5", VT_R8, "1.500000e+00"},
    {"", "NULL", VT_NULL, ""},
    {"", "x'0102'", VT_ARRAY | VT_UI1, "Array of VT_UI1"},
    {"", "4294967296", VT_R8, "4.294967e+09"},
};

TEST_F(DatabaseValueTest, TypeAndTextFollowTheDeclaredType)
{
    build(kTyped);
    for (size_t i = 0; i < std::size(kTyped); ++i) {
        const TypedCase& c = kTyped[i];
        SCOPED_TRACE(std::string(c.declared) + " " + c.literal);
        const DbValue value = read(c, int(i));
        EXPECT_EQ(value.type(), c.type);
        EXPECT_EQ(VariantToText(value), c.text);
    }
}

// Stored values that the declared type cannot hold give a clear error.
const TypedCase kUnfit[] = {
    {"INTEGER", "'abc'", dao::kTypeConversion, ""},
    {"INTEGER", "2.5", dao::kTypeConversion, ""},
    {"INTEGER", "4294967296", dao::kNumericOverflow, ""},
    {"SMALLINT", "40000", dao::kNumericOverflow, ""},
    {"BYTE", "256", dao::kNumericOverflow, ""},
    {"BYTE", "-1", dao::kNumericOverflow, ""},
    {"SINGLE", "1e300", dao::kNumericOverflow, ""},
    {"BOOLEAN", "'maybe'", dao::kTypeConversion, ""},
    {"DATETIME", "'yesterday'", dao::kTypeConversion, ""},
    {"CURRENCY", "1e300", dao::kNumericOverflow, ""},
    {"REAL", "x'00'", dao::kTypeConversion, ""},
};

// The error must come from reading the one field, not from opening the recordset or from its other
// columns.
TEST_F(DatabaseValueTest, UnfitStoredValuesAreReported)
{
    build(kUnfit);
    for (size_t i = 0; i < std::size(kUnfit); ++i) {
        const TypedCase& c = kUnfit[i];
        SCOPED_TRACE(std::string(c.declared) + " " + c.literal);
        // The constant column w sits in the same row as the unfit value and shows that the
        // recordset can still be read after the exception.
        auto rs = m_db.OpenRecordset(QString("SELECT v, 'next' AS w FROM t%1").arg(i));
        try {
            rs->GetFieldValue("v");
            ADD_FAILURE() << "no DaoException";
        } catch (const DaoException& e) {
            EXPECT_EQ(e.code(), int(c.type));
            // The message has to name the column in single quotes, so a user can tell which field
            // is wrong.
            EXPECT_TRUE(e.description().contains("'v'")) << e.description().toStdString();
        }
        EXPECT_EQ(rs->GetFieldValue("w").toString(), "next");
    }
}

// Halves round to the even neighbour: 2.5 gives 2, and the currency -15000, which is -1.5 in
// ten-thousandths, gives -2. True counts as -1, and null and empty act as 0, false and an empty
// string.
TEST(DbValue, Conversions)
{
    const struct
    {
        const char* label;
        DbValue value;
        std::optional<std::int32_t> asInt; // none: not a number
        bool asBool;
        const char* asString;
    } cases[] = {
        {"null", DbValue::null(), 0, false, ""},
        {"empty", DbValue(), 0, false, ""},
        {"true", DbValue::fromBool(true), -1, true, "True"},
        {"false", DbValue::fromBool(false), 0, false, "False"},
        {"short", DbValue::fromShort(-7), -7, true, "-7"},
        {"byte", DbValue::fromByte(200), 200, true, "200"},
        {"double rounds to even", DbValue::fromDouble(2.5), 2, true, "2.5"},
        {"single", DbValue::fromSingle(0.1f), 0, true, "0.1"},
        {"currency", DbValue::fromCurrency(-15000), -2, true, "-1.5"},
        {"decimal text", DbValue::fromString(" 42 "), 42, true, " 42 "},
        {"number text", DbValue::fromString("3.75"), 4, true, "3.75"},
        {"boolean text", DbValue::fromString("FALSE"), std::nullopt, false, "FALSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The text FALSE is a boolean but not a number, so its integer conversion is left out
        // here.
        if (c.asInt) {
            EXPECT_EQ(c.value.toInt(), *c.asInt);
        }
        EXPECT_EQ(c.value.toBool(), c.asBool);
        EXPECT_EQ(c.value.toString(), c.asString);
    }
    // The smallest 64-bit amount has no positive counterpart, so text made by negating the value
    // first would overflow.
    EXPECT_EQ(DbValue::fromCurrency(std::numeric_limits<std::int64_t>::min()).toString(),
              "-922337203685477.5808");
}

TEST(DbValue, ConversionsThatCannotHoldTheValueThrow)
{
    const struct
    {
        const char* label;
        // Wrapped in a function so that the exception is thrown inside the try block below and not
        // while the table is being built.
        std::function<void()> convert;
        int code;
    } cases[] = {
        {"int of large double", [] { DbValue::fromDouble(3e9).toInt(); }, dao::kNumericOverflow},
        {"int of NaN", [] { DbValue::fromDouble(std::nan("")).toInt(); }, dao::kNumericOverflow},
        {"int of word", [] { DbValue::fromString("abc").toInt(); }, dao::kTypeConversion},
        {"double of word", [] { DbValue::fromString("abc").toDouble(); }, dao::kTypeConversion},
        {"bool of word", [] { DbValue::fromString("maybe").toBool(); }, dao::kTypeConversion},
        {"int of date", [] { DbValue::fromDate(QDateTime::currentDateTime()).toInt(); },
         dao::kTypeConversion},
        {"string of bytes", [] { DbValue::fromBytes("ab").toString(); }, dao::kTypeConversion},
        {"int of dispatch", [] { DbValue::ofType(VT_DISPATCH).toInt(); }, dao::kTypeConversion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Two kinds of failure are told apart: a number outside the 32-bit range, such as 3e9 or
        // NaN, is an overflow, while a value with no numeric, boolean or text meaning is a type
        // conversion error.
        try {
            c.convert();
            ADD_FAILURE() << "no DaoException";
        } catch (const DaoException& e) {
            EXPECT_EQ(e.code(), c.code);
        }
    }
}

// Array and pointer flags become prefixes, the array first, before the name of the base type. A
// type without a name gives the text Fish, and so does the vector flag, even on a known base type.
// Bytes take two hex digits, and dates are month, day and two-digit year.
TEST(VariantToText, TypesWithoutDatabaseColumns)
{
    const struct
    {
        DbValue value;
        const char* text;
    } cases[] = {
        {DbValue(), ""},
        {DbValue::fromShort(-32768), "-32768"},
        {DbValue::fromByte(0), "0x00"},
        {DbValue::fromSingle(-1.5f), "-1.500000e+00"},
        {DbValue::fromCurrency(123456789), "12345.6789"},
        {DbValue::fromDate(QDateTime(QDate(1999, 12, 31), QTime(23, 0), Qt::UTC)), "12 31 99"},
        {DbValue::ofType(VT_DISPATCH), "VT_DISPATCH"},
        {DbValue::ofType(VT_ERROR), "VT_ERROR"},
        {DbValue::ofType(VT_I1), "VT_I1"},
        {DbValue::ofType(VT_UI2), "VT_UI2"},
        {DbValue::ofType(VT_LPWSTR), "VT_LPWSTR"},
        {DbValue::ofType(VT_FILETIME), "VT_FILETIME"},
        {DbValue::ofType(VT_CLSID), "VT_CLSID"},
        {DbValue::ofType(VT_DECIMAL), "Fish"},
        {DbValue::ofType(40), "Fish"},
        {DbValue::ofType(VT_ARRAY | VT_I4), "Array of VT_I4"},
        {DbValue::ofType(VT_BYREF | VT_R8), "Pointer to VT_R8"},
        {DbValue::ofType(VT_ARRAY | VT_BYREF | VT_BSTR), "Array of Pointer to VT_BSTR"},
        {DbValue::ofType(VT_VECTOR | VT_I4), "Fish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VariantToText(c.value), c.text);
    }
}

} // namespace
