/*
 * Exercises the database wrapper on small keyed files made anew for each test: opening, reading
 * records and the errors of wrong use. The DatabaseTest cases share a catalogue that SetUp has
 * already opened, while the DatabaseOpen cases make their own files because the opening itself is
 * tested. Expected failures go through thrownBy, which turns the exception into a value whose code
 * and text can be compared. Recordsets come from an open database, are read forward one row at a
 * time and become invalid when it closes.
 */
#include "DatabaseTestFixture.h"

#include "fw/Interaction.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"

#include <QDir>
#include <QRandomGenerator>

using platform::DaoException;
using platform::Database;
namespace dao = platform::dao;

namespace {

// Chosen for awkward content: names with a hyphen, a space or a reserved word, a value with a
// double quote in it, and a true flag stored once as 1 and once as -1. Tests below count on the
// three Commands rows.
const QStringList kCatalogue = {
    "CREATE TABLE Versions(Database TEXT, Build INTEGER, Pelnorix TEXT)",
    "INSERT INTO Versions VALUES('DB 3.2', 320, '1.4')",
    "CREATE TABLE Commands(Name TEXT, \"Op-Code\" INTEGER, \"Group\" TEXT, ArgNumber INTEGER, Immediate "
    "BOOLEAN)",
    "INSERT INTO Commands VALUES('Servo', 69, 'Motion', 1, 1)",
    "INSERT INTO Commands VALUES('Home', 130, 'Motion', 0, 0)",
    "INSERT INTO Commands VALUES('Delay', 50, 'Flow', 1, -1)",
    "CREATE TABLE \"Command Arguments\"(ArgName TEXT, \"Physical Type\" TEXT)",
    "INSERT INTO \"Command Arguments\" VALUES('On\"Off', '8')",
    "INSERT INTO \"Command Arguments\" VALUES('Speed', '16')",
};

// Runs body and returns the DaoException it throws (fails the test when none is thrown).
template <typename Body>
DaoException thrownBy(Body body)
{
    try {
        body();
    } catch (const DaoException& exception) {
        return exception;
    }
    // ADD_FAILURE records the failure without leaving the function, so a placeholder exception is
    // returned and the caller's comparisons still run. Exceptions of other types are not caught
    // here and reach the test framework.
    ADD_FAILURE() << "no DaoException";
    return DaoException(0);
}

// The file at the path after the edit of its bytes.
QString withBytes(const QString& path, const std::function<void(QByteArray&)>& edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return path;
    QByteArray bytes = file.readAll();
    edit(bytes);
    // Emptying the file first keeps the old tail from surviving an edit that shortens it. The seek
    // is needed because readAll left the position at the old end, and writing there would leave a
    // gap at the start.
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    return path;
}

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fw::interaction().reset();
        m_path = m_folder.create("Quintaver.mdb", kCatalogue);
        m_db.Open(m_path, false, false, DatabaseFolder::connect());
    }

    // Declared before m_db, so the database object is destroyed before the folder that holds its
    // file.
    DatabaseFolder m_folder;
    QString m_path;
    Database m_db;
};

TEST_F(DatabaseTest, OpensWithTheRightKeyAndCloses)
{
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetName(), m_path);
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
}

// One way for opening to fail. makeFile prepares the file in a fresh folder and returns the path
// to open.
struct OpenFailure
{
    const char* label;
    int code;
    QString description; // "%1" stands for the path
    std::function<QString(const DatabaseFolder&)> makeFile;
    // The right key unless a case gives its own, so the cases about damaged or missing files can't
    // fail because of the key.
    QString connect = DatabaseFolder::connect();
};

TEST(DatabaseOpen, FailuresAreReportedAsDaoErrors)
{
    const QByteArray noise = [] {
        QByteArray bytes(8192, '\0');
        // The fixed seed gives the same bytes on every run.
        QRandomGenerator generator(7);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }();
    const std::vector<OpenFailure> cases = {
        {"wrong key", dao::kInvalidPassword, "Not a valid password.",
         [](const DatabaseFolder& f) { return f.create("a.mdb", kCatalogue); },
         DatabaseFolder::connect("wrong")},
        {"no key for a keyed file", dao::kInvalidPassword, "Not a valid password.",
         [](const DatabaseFolder& f) { return f.create("a.mdb", kCatalogue); }, QString()},
        // Whole pages that no key of the program opens: another password.
        {"random bytes", dao::kInvalidPassword, "Not a valid password.",
         [&](const DatabaseFolder& f) { return f.write("a.mdb", noise); }},
        // A file of another kind, or damaged: no password would open it.
        {"plain file with a key", dao::kUnrecognizedFormat, "Unrecognized database format '%1'.",
         [](const DatabaseFolder& f) { return f.create("a.mdb", kCatalogue, QString()); }},
        {"keyed file cut short", dao::kUnrecognizedFormat, "Unrecognized database format '%1'.",
         [](const DatabaseFolder& f) {
             // Taking 100 bytes off leaves a last page that is incomplete, which sets this case
             // apart from the whole pages of noise above.
             return withBytes(f.create("a.mdb", kCatalogue), [](QByteArray& b) { b.chop(100); });
         }},
        {"first bytes of a keyed file", dao::kUnrecognizedFormat, "Unrecognized database format '%1'.",
         [](const DatabaseFolder& f) {
             // Keeps only the first 100 bytes, not even one whole page.
             return withBytes(f.create("a.mdb", kCatalogue), [](QByteArray& b) { b.truncate(100); });
         }},
        {"keyed file with a damaged last page", dao::kUnrecognizedFormat,
         "Unrecognized database format '%1'.",
         [](const DatabaseFolder& f) {
             return withBytes(f.create("a.mdb", kCatalogue), [](QByteArray& b) {
                 // Inverts 100 bytes near the end, those from 200 to 101 bytes before it. The size
                 // and the key remain right, yet Open itself has to fail, not some later read of
                 // that page.
                 for (qsizetype i = b.size() - 200; i < b.size() - 100; ++i)
                     b[i] = char(~b[i]);
             });
         }},
        {"missing file", dao::kFileNotFound, "Could not find file '%1'.",
         [](const DatabaseFolder& f) { return f.path("missing.mdb"); }},
        {"empty file", dao::kUnrecognizedFormat, "Unrecognized database format '%1'.",
         [](const DatabaseFolder& f) { return f.write("a.mdb", {}); }},
        {"folder", dao::kCannotOpenFile, "Could not open file '%1'.",
         [](const DatabaseFolder& f) {
             // The path exists but is no file, so the expected error is that it can't be opened,
             // not that it can't be found.
             QDir().mkpath(f.path("folder.mdb"));
             return f.path("folder.mdb");
         }},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, so the a.mdb of one is never seen by the next.
        DatabaseFolder folder;
        const QString path = c.makeFile(folder);
        Database db;
        const DaoException e = thrownBy([&] { db.Open(path, false, false, c.connect); });
        ASSERT_TRUE(e.hasErrorInfo());
        EXPECT_EQ(e.code(), c.code);
        // Only descriptions with a "%1" get the path; QString::arg would print a warning for the
        // others.
        EXPECT_EQ(e.description(), c.description.contains("%1") ? c.description.arg(path) : c.description);
        EXPECT_EQ(e.scode(), DaoException::scodeForError(c.code));
        EXPECT_FALSE(db.IsOpen());
    }
}

TEST(DatabaseOpen, WrongKeyIsShownWithTheHelpQuestion)
{
    DatabaseFolder folder;
    const QString path = folder.create("Quintaver.mdb", kCatalogue);
    fw::interaction().reset();
    // The answer has to be queued before the box appears; "no" keeps any help from being opened.
    fw::interaction().answerNextMessageBox(fw::IDNO);
    Database db;
    try {
        db.Open(path, false, false, DatabaseFolder::connect("kQm71"));
    } catch (const DaoException& e) {
        ReportDaoException(e);
    }
    // Also catches an Open that did not throw, because then no message was shown at all.
    ASSERT_EQ(fw::interaction().shownMessages().size(), 1u);
    const fw::ShownMessage& shown = fw::interaction().shownMessages().front();
    EXPECT_EQ(shown.text, "Not a valid password.   (3031)\n\nWould you like to see help?");
    EXPECT_EQ(shown.style & fw::MB_TYPEMASK, fw::MB_YESNO);
}

TEST(DatabaseOpen, NameWithoutExtension)
{
    DatabaseFolder folder;
    const QString mdb = folder.create("Quintaver_291.mdb", kCatalogue);
    Database db;
    db.Open(folder.path("Quintaver_291"), false, false, DatabaseFolder::connect());
    // GetName gives the file that was found, extension included, not the name that was passed in.
    EXPECT_EQ(db.GetName(), mdb);

    // A file of the bare name wins over the ".mdb" one.
    const QString bare = folder.create("Quintaver_291", {"CREATE TABLE Bare(x INTEGER)"});
    // Opens a second file on the same object without closing the first. The query below proves
    // which file it was, since only the bare one has the table Bare.
    db.Open(bare, false, false, DatabaseFolder::connect());
    EXPECT_EQ(db.GetName(), bare);
    EXPECT_NO_THROW(db.OpenRecordset("SELECT x FROM Bare"));

    // Neither exists: the name asked for is the one reported.
    const DaoException e =
        thrownBy([&] { db.Open(folder.path("Quintaver_300"), false, false, DatabaseFolder::connect()); });
    EXPECT_EQ(e.description(), QString("Could not find file '%1'.").arg(folder.path("Quintaver_300")));
    // The failed attempt also ends the connection to the file that was open before it.
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(DatabaseTest, FieldsByIndexAndByName)
{
    // The statement keeps square brackets, a final semicolon and no space before ORDER BY, and all
    // of that must be accepted.
    auto rs =
        m_db.OpenRecordset("Select Commands.Name, Commands.[Op-Code], Commands.[Group], Commands.ArgNumber, "
                           "Commands.Immediate From [Commands]ORDER BY Commands.Name;");
    ASSERT_EQ(rs->GetFieldCount(), 5);
    EXPECT_EQ(rs->GetFieldName(1), "Op-Code");
    EXPECT_EQ(rs->GetFieldName(2), "Group");

    QStringList rows;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        // Mixes access by index and by name; "group" and "ARGNUMBER" show that the case of a name
        // doesn't matter.
        rows << QString("%1 %2 %3 %4 %5")
                    .arg(rs->GetFieldValue(0).toString(), VariantToText(rs->GetFieldValue("Op-Code")),
                         rs->GetFieldValue("group").toString(),
                         QString::number(rs->GetFieldValue("ARGNUMBER").toInt()),
                         QString::number(rs->GetFieldValue(4).toInt()));
    }
    // The flag in the last column reads as -1 for true however it was stored: Servo holds 1 and
    // Delay holds -1, and both give -1, while Home stays 0. ArgNumber is a plain integer column,
    // so its 1 stays 1.
    EXPECT_EQ(rows, QStringList({"Delay 50 Flow 1 -1", "Home 130 Motion 0 0", "Servo 69 Motion 1 -1"}));
}

TEST_F(DatabaseTest, VersionsRowAsText)
{
    auto rs = m_db.OpenRecordset("SELECT Database,Build,Pelnorix FROM Versions ;");
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(VariantToText(rs->GetFieldValue(0)), "DB 3.2");
    // Build is stored as an integer and comes out as plain digits.
    EXPECT_EQ(VariantToText(rs->GetFieldValue(1)), "320");
    EXPECT_EQ(VariantToText(rs->GetFieldValue(2)), "1.4");
}

TEST_F(DatabaseTest, LookUpWithBoundParameter)
{
    const QString sql = "Select * From [Command Arguments] WHERE ArgName=?";
    // The value is bound to the question mark and not written into the statement, so its double
    // quote needs no escaping.
    auto rs = m_db.OpenRecordset(sql, {QString("On\"Off")});
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->GetFieldValue("Physical Type").toString(), "8");
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());

    // No match is not an error: the recordset is simply at its end from the start.
    EXPECT_TRUE(m_db.OpenRecordset(sql, {QString("Nothing")})->IsEOF());
}

TEST_F(DatabaseTest, RecordsetErrors)
{
    // One field and one row, so index 1 is already past the last field and a single MoveNext
    // reaches the end.
    auto rs = m_db.OpenRecordset("SELECT Name FROM Commands WHERE Name = 'Home'");
    const struct
    {
        const char* label;
        std::function<void()> use;
        int code;
    } beforeEnd[] = {
        {"unknown name", [&] { rs->GetFieldValue("Nope"); }, dao::kItemNotFound},
        {"index past the end", [&] { rs->GetFieldValue(1); }, dao::kItemNotFound},
        {"negative index", [&] { rs->GetFieldName(-1); }, dao::kItemNotFound},
    };
    for (const auto& c : beforeEnd) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(thrownBy(c.use).code(), c.code);
    }
    EXPECT_EQ(thrownBy([&] { rs->GetFieldValue("Nope"); }).description(),
              "Item not found in this collection.");

    // The failures above leave the record readable.
    EXPECT_EQ(rs->GetFieldValue("Name").toString(), "Home");
    rs->MoveNext();
    ASSERT_TRUE(rs->IsEOF());
    EXPECT_EQ(thrownBy([&] { rs->GetFieldValue(0); }).code(), dao::kNoCurrentRecord);
    // Moving on from the end throws as well, so a reading loop has to ask IsEOF before each step.
    EXPECT_EQ(thrownBy([&] { rs->MoveNext(); }).code(), dao::kNoCurrentRecord);
}

TEST_F(DatabaseTest, StatementErrors)
{
    const struct
    {
        const char* sql;
        QVariantList params;
        // The two parameter cases have different codes: none for one question mark is too few, two
        // for one is an invalid argument. The DELETE is valid SQL but is refused all the same, as
        // a recordset is only for reading.
        int code;
    } cases[] = {
        {"SELECT x FROM NoSuchTable", {}, dao::kQueryFailed},
        {"SELEKT 1", {}, dao::kQueryFailed},
        {"SELECT 1; SELECT 2", {}, dao::kTextAfterStatement},
        {"  ", {}, dao::kInvalidStatement},
        {"SELECT * FROM Commands WHERE Name=?", {}, dao::kTooFewParameters},
        {"SELECT * FROM Commands WHERE Name=?", {"a", "b"}, dao::kInvalidArgument},
        {"DELETE FROM Commands", {}, dao::kQueryFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(thrownBy([&] { m_db.OpenRecordset(c.sql, c.params); }).code(), c.code);
    }
    // Nothing was written.
    auto rs = m_db.OpenRecordset("SELECT count(*) FROM Commands");
    // All three rows are still there; a DELETE that had run would have left 0.
    EXPECT_EQ(rs->GetFieldValue(0).toInt(), 3);
}

TEST_F(DatabaseTest, ClosingInvalidatesRecordsets)
{
    // Two recordsets on one database, to tell apart the effect of closing one of them from that of
    // closing the database.
    auto open = m_db.OpenRecordset("SELECT Name FROM Commands");
    auto closed = m_db.OpenRecordset("SELECT Name FROM Commands");
    closed->Close();
    EXPECT_FALSE(closed->IsOpen());
    EXPECT_EQ(thrownBy([&] { closed->IsEOF(); }).code(), dao::kObjectInvalid);

    m_db.Close();
    // The recordset was never closed itself. Its object still exists after the database has
    // closed, and calls on it throw kObjectInvalid just as they do after its own Close.
    EXPECT_FALSE(open->IsOpen());
    EXPECT_EQ(thrownBy([&] { open->GetFieldValue(0); }).code(), dao::kObjectInvalid);
    EXPECT_EQ(thrownBy([&] { open->MoveNext(); }).code(), dao::kObjectInvalid);
    EXPECT_EQ(thrownBy([&] { m_db.OpenRecordset("SELECT 1"); }).code(), dao::kObjectInvalid);
}

} // namespace
