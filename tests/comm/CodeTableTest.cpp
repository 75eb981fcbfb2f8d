/*
 * Checks how code tables and version texts are read from a database and how a code is looked up in
 * a loaded table. A fixture test writes SQL statements into a new database file, opens it, runs a
 * loader and compares the result with the messages recorded by the shared interaction object. That
 * object is reset before each load whose messages are counted, so that texts of an earlier case do
 * not mix in. The lookup test fills its table by hand and needs no database.
 */
#include "../platform/DatabaseTestFixture.h"

#include "comm/CodeTables.h"
#include "fw/Interaction.h"
#include "platform/Database.h"

#include <functional>

using comm::ErrorTable;

namespace {

// count rows "Error <i>" with codes 1000 + i, i from 1 (count > 0).
QString errorRows(int count)
{
    // The recursion starts with row 1 before it tests the limit, so a count of 0 would still
    // insert one row; the caller leaves this statement out then. For 300 the step from 299 adds
    // the last row, code 1300.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO ErrorMessages SELECT 1000 + i, 'Error ' || i FROM n")
        .arg(count);
}

const QString kErrorSchema =
    QStringLiteral("CREATE TABLE ErrorMessages(ErrCode INTEGER NOT NULL, ErrMessages TEXT)");

class CodeTableTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }

    // Every call takes a new file name, codes1.mdb, then codes2.mdb, so a test that loops over
    // cases starts each one without the rows of the case before.
    void open(const QStringList& statements)
    {
        m_db.Close();
        const QString path = m_folder.create(QStringLiteral("codes%1.mdb").arg(++m_files), statements);
        m_db.Open(path, false, false, DatabaseFolder::connect());
    }

    DatabaseFolder m_folder;
    int m_files = 0;
    platform::Database m_db;
};

TEST_F(CodeTableTest, KeepsAtMost255RowsAndAnnouncesAFullTable)
{
    struct Case
    {
        int rows;
        int kept;
        QStringList shown;
    };
    // The message depends on the table being full, not on rows being lost: 255 rows announce it,
    // 254 do not. With 300 rows the total still counts those that were left out.
    const Case cases[] = {
        {0, 0, {}},
        {254, 254, {}},
        {255, 255, {"Loaded 255 of 255 total records"}},
        {300, 255, {"Loaded 255 of 300 total records"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        fw::interaction().reset();
        open(c.rows > 0 ? QStringList{kErrorSchema, errorRows(c.rows)} : QStringList{kErrorSchema});
        ErrorTable table;
        comm::LoadErrorMessages(m_db, table);

        EXPECT_EQ(fw::interaction().shownTexts(), c.shown);
        // After 255 kept rows the end stands at index 255, so the table needs 256 slots.
        EXPECT_EQ(table[c.kept].code, -1);
        if (c.kept > 0) {
            EXPECT_EQ(table[0].code, 1001);
            EXPECT_EQ(table[0].text, "Error 1");
            EXPECT_EQ(table[c.kept - 1].code, 1000 + c.kept);
            EXPECT_EQ(comm::FindCodeText(table, 1000 + c.kept), QString("Error %1").arg(c.kept));
        }
        // With 300 rows code 1256 exists in the database but was not kept.
        EXPECT_FALSE(comm::FindCodeText(table, 1000 + c.kept + 1).has_value());
    }
}

TEST_F(CodeTableTest, LoadsAlarmsFromTheirOwnColumns)
{
    open({"CREATE TABLE Alarms(Code INTEGER NOT NULL, Description TEXT)",
          "INSERT INTO Alarms VALUES(0, 'Normal'), (204, 'Encoder data error'), (231, 'Power line open "
          "phase')"});
    ErrorTable table;
    comm::LoadAlarms(m_db, table);
    EXPECT_EQ(comm::FindCodeText(table, 231), "Power line open phase");
    EXPECT_EQ(comm::FindCodeText(table, 0), "Normal");
    EXPECT_EQ(table[3].code, -1);
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty());
}

// A failure is reported, the rows read before it stay and the table stays ended by -1.
TEST_F(CodeTableTest, FailureKeepsTheRowsLoadedSoFar)
{
    struct Case
    {
        const char* label;
        QStringList statements;
        int kept;
    };
    // In the first two cases the third row fails, so the valid fourth row is not loaded either. A
    // missing text column loses all rows, although the code column could be read.
    const Case cases[] = {
        {"code not a number",
         {kErrorSchema, "INSERT INTO ErrorMessages VALUES(1, 'one'), (2, 'two'), ('x', 'bad'), (4, 'four')"},
         2},
        {"text not readable",
         {"CREATE TABLE ErrorMessages(ErrCode INTEGER NOT NULL, ErrMessages DATETIME)",
          "INSERT INTO ErrorMessages VALUES(1, '2024-01-01'), (2, '2024-01-02'), (3, 'no date'), (4, "
          "'2024-01-04')"},
         2},
        {"missing table", {"CREATE TABLE Other(x INTEGER)"}, 0},
        {"missing column",
         {"CREATE TABLE ErrorMessages(ErrCode INTEGER)", "INSERT INTO ErrorMessages VALUES(1)"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fw::interaction().reset();
        open(c.statements);
        ErrorTable table;
        // When nothing is loaded, the end must be written at index 0, or code 3 would still be
        // found here.
        table[0] = {"stale", 3}; // from an earlier load
        table[1] = {"stale", 4};
        comm::LoadErrorMessages(m_db, table);

        EXPECT_EQ(fw::interaction().shownTexts().size(), 1);
        EXPECT_EQ(table[c.kept].code, -1);
        EXPECT_FALSE(comm::FindCodeText(table, 3).has_value());
        EXPECT_EQ(comm::FindCodeText(table, 2).has_value(), c.kept == 2);
    }
}

TEST(FindCodeText, ScansUntilTheEndingEntry)
{
    ErrorTable table;
    table[0] = {"first", 5};
    table[1] = {"second", 5};
    table[2] = {"empty text", 7};
    // Code -1 ends the search without counting as a match, so neither code 9 behind it nor -1
    // itself can be found.
    table[3] = {"", -1};
    table[4] = {"after the end", 9};
    EXPECT_EQ(comm::FindCodeText(table, 5), "first");
    EXPECT_EQ(comm::FindCodeText(table, 7), "empty text");
    EXPECT_FALSE(comm::FindCodeText(table, 9).has_value());
    EXPECT_FALSE(comm::FindCodeText(table, -1).has_value());

    // A table without an ending entry is searched to its last entry and no further.
    for (int i = 0; i < comm::kCodeTableSize; ++i)
        table[i] = {QString::number(i), i};
    EXPECT_EQ(comm::FindCodeText(table, 255), "255");
    EXPECT_FALSE(comm::FindCodeText(table, 256).has_value());

    // An entry of a new table must not pass for code 0.
    EXPECT_FALSE(comm::FindCodeText(ErrorTable{}, 0).has_value());
}

TEST_F(CodeTableTest, ReadsTheFirstVersionRowAsText)
{
    struct Case
    {
        const char* label;
        QStringList statements;
        QStringList expected; // database, build, product version
        int reports;
    };
    const QString schema =
        QStringLiteral("CREATE TABLE Versions(Database TEXT, Build INTEGER, Pelnorix TEXT)");
    // A missing table is reported, an empty one is not; both leave the texts empty. A build number
    // gives the same kind of text whether its column holds integers or text.
    const Case cases[] = {
        {"one row",
         {schema, "INSERT INTO Versions VALUES('DB 3.2', 320, '1.4')"},
         {"DB 3.2", "320", "1.4"},
         0},
        {"first of two rows",
         {schema, "INSERT INTO Versions VALUES('DB 3.0', 300, '1.2'), ('DB 2.9', 291, '1.1')"},
         {"DB 3.0", "300", "1.2"},
         0},
        {"build as text",
         {"CREATE TABLE Versions(Database TEXT, Build TEXT, Pelnorix TEXT)",
          "INSERT INTO Versions VALUES('D', '291', 'P')"},
         {"D", "291", "P"},
         0},
        {"null fields", {schema, "INSERT INTO Versions VALUES(NULL, NULL, NULL)"}, {"", "", ""}, 0},
        {"empty table", {schema}, {"", "", ""}, 0},
        {"missing table", {"CREATE TABLE Other(x INTEGER)"}, {"", "", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fw::interaction().reset();
        open(c.statements);
        QString database, build, product;
        comm::ReadVersions(m_db, database, build, product);
        EXPECT_EQ((QStringList{database, build, product}), c.expected);
        EXPECT_EQ(fw::interaction().shownTexts().size(), c.reports);
    }
}

} // namespace
