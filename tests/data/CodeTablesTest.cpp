// Versions, error and alarm tables, variables and trace signals of every generated database.
#include "CatalogueDatabase.h"
#include "DatabaseFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

// Each test runs once per entry of kDatabaseFiles and opens that database anew, as googletest
// creates a fixture object for every run.
class CodeTablesTest : public ::testing::TestWithParam<DatabaseFile>
{
protected:
    // A fatal failure in SetUp() keeps the test body from running, so the tests can query without
    // checking isOpen() again.
    void SetUp() override { ASSERT_TRUE(m_db.isOpen()) << m_db.error().toStdString(); }

    // Codes of a two-column code table; fails the test on duplicate codes or empty texts.
    QSet<int> codes(const QString& sql)
    {
        // The checks do not stop at the first bad row, so one run reports every duplicate or empty
        // text. A failed query gives no rows and shows up as the empty table, with the database
        // error as the message.
        QSet<int> result;
        const auto rows = m_db.query(sql).rows;
        EXPECT_FALSE(rows.empty()) << m_db.error().toStdString();
        EXPECT_LT(rows.size(), 255u) << "the code tables keep at most 255 rows";
        for (const QVariantList& row : rows) {
            const int code = row[0].toInt();
            EXPECT_FALSE(result.contains(code)) << "duplicate code " << code;
            EXPECT_FALSE(row[1].toString().isEmpty()) << "code " << code;
            result.insert(code);
        }
        return result;
    }

    // GetParam() can be used in this initialiser because googletest sets the parameter before it
    // constructs the fixture.
    CatalogueDatabase m_db{GetParam().path()};
};

TEST_P(CodeTablesTest, VersionsHasOneRowWithTheBuild)
{
    const auto rows = m_db.query("SELECT Database,Build,Pelnorix FROM Versions ;").rows;
    // Has to be fatal, since the lines below index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].toInt(), GetParam().build);
    EXPECT_FALSE(rows[0][0].toString().isEmpty());
    EXPECT_FALSE(rows[0][2].toString().isEmpty());
}

TEST_P(CodeTablesTest, ErrorMessagesCoverEveryCodeTheDriveReplies)
{
    const QSet<int> table = codes("SELECT ErrCode, ErrMessages FROM ErrorMessages");
    QList<int> expected{0x01, 0x02};
    for (int code = 0x23; code <= 0x2E; ++code) // cam data errors
        expected << code;
    for (int access = 0; access <= 2; ++access) {
        // The shift binds tighter than the bar, so access 1 with mode 4 gives 0x100 | 0x10 | 4 =
        // 0x114. The two loops add 3 * 7 = 21 codes.
        for (int mode = 3; mode <= 9; ++mode) // register errors 0x1, access, reply mode
            expected << (0x100 | access << 4 | mode);
    }
    for (int code : expected)
        EXPECT_TRUE(table.contains(code)) << code;
    // The same codes in decimal, as a check on the formula above: 259 is 0x103 (access 0, mode 3)
    // and 276 is 0x114 (access 1, mode 4).
    EXPECT_TRUE(table.contains(259) && table.contains(276));
}

TEST_P(CodeTablesTest, AlarmsIncludeNoAlarmAndTheResettableOnes)
{
    const QSet<int> table = codes("SELECT Code, Description FROM Alarms");
    for (int code : {0, 204, 231})
        EXPECT_TRUE(table.contains(code)) << code;
}

TEST_P(CodeTablesTest, VariablesHaveUniqueNamesAndIndexes)
{
    const auto rows = m_db.query("SELECT Name, [Index], [Group], ReadOnly, Min, Max FROM Variables").rows;
    ASSERT_FALSE(rows.empty()) << m_db.error().toStdString();
    QSet<QString> names;
    QSet<int> indexes;
    bool withoutGroup = false;
    bool readOnly = false;
    bool writable = false;
    for (const QVariantList& row : rows) {
        const QString name = row[0].toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.isEmpty() || name.contains(',') || name.contains(' '));
        // Names are compared in upper case, so two that differ only in case count as duplicates.
        EXPECT_FALSE(names.contains(name.toUpper()));
        names.insert(name.toUpper());
        const int index = row[1].toInt();
        EXPECT_TRUE(index >= 0 && index <= 65535);
        EXPECT_FALSE(indexes.contains(index));
        indexes.insert(index);
        withoutGroup = withoutGroup || row[2].isNull();
        // A null would read as false and pass for a writable variable, so it ends the test before
        // the value is used.
        ASSERT_FALSE(row[3].isNull());
        (row[3].toBool() ? readOnly : writable) = true;
        EXPECT_LE(row[4].toLongLong(), row[5].toLongLong());
    }
    // The table must offer variables with and without write access and at least one whose group is
    // null, so that each kind is represented.
    EXPECT_TRUE(withoutGroup);
    EXPECT_TRUE(readOnly && writable);
}

TEST_P(CodeTablesTest, TraceSignalsAreFourHexDigitCodes)
{
    // Upper case only: "00a0" would fail. This also makes the plain comparison of values below
    // enough to find duplicates.
    static const QRegularExpression code("^[0-9A-F]{4}$");
    const auto rows = m_db.query("SELECT SettingValue, Object FROM [I/O Selection]").rows;
    ASSERT_FALSE(rows.empty()) << m_db.error().toStdString();
    QSet<QString> values;
    for (const QVariantList& row : rows) {
        const QString value = row[0].toString();
        EXPECT_TRUE(code.match(value).hasMatch()) << value.toStdString();
        EXPECT_FALSE(values.contains(value)) << value.toStdString();
        EXPECT_FALSE(row[1].toString().isEmpty()) << value.toStdString();
        values.insert(value);
    }
    // The trace starts with these two signals on its I/O channels.
    EXPECT_TRUE(values.contains("00A0") && values.contains("00A1"));
}

INSTANTIATE_TEST_SUITE_P(GeneratedDatabases, CodeTablesTest, ::testing::ValuesIn(kDatabaseFiles),
                         [](const auto& info) { return databaseTestName(info.param); });

} // namespace
