// qv_dbgen: builds a keyed database from SQL files, and on bad input reports file:line and keeps the old
// file.
#include "CatalogueDatabase.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct RunResult
{
    // Stays -1 when the process does not finish in time, which matches none of the exit codes the
    // tests expect.
    int exitCode = -1;
    QString errors;
};

class GeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Hands back the full path so that a call can stand directly in an argument list. The file is
    // closed when the function returns, so its text is on disk before the generator starts. EXPECT
    // is used because ASSERT needs a function returning void.
    QString writeScript(const QString& name, const QByteArray& text) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    static RunResult run(const QStringList& arguments)
    {
        QProcess process;
        process.start(TestAppFolder::buildAppFolder() + "/qv_dbgen", arguments);
        if (!process.waitForFinished(30000))
            return {};
        // An exit code means something only after a normal exit, so a crash is reported as -1 as
        // well.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Gives -1 when the file does not open with the key, which keeps that apart from 0 for an
    // empty table. The database object lives only for this call, so a later generator run does not
    // find it still open here.
    static int versionsRows(const QString& file, const QString& key = CatalogueDatabase::defaultKey())
    {
        CatalogueDatabase db(file, key);
        return db.isOpen() ? static_cast<int>(db.query("SELECT Build FROM Versions").rows.size()) : -1;
    }

    QTemporaryDir m_dir;
};

// The ConstraintError case depends on NOT NULL for Build.
const QByteArray kSchema = "CREATE TABLE Versions (Database TEXT, Build INTEGER NOT NULL, Pelnorix TEXT);\n";

TEST_F(GeneratorTest, BuildsAKeyedDatabaseFromScriptsInOrder)
{
    const QString out = path("Test.mdb");
    // The schema comes first because the INSERT in the second script needs its table.
    const RunResult result =
        run({"--out", out, writeScript("schema.sql", kSchema),
             writeScript("rows.sql",
                         "-- one version\nINSERT INTO Versions VALUES ('1', 320, 'x'); /* done */\n")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(versionsRows(out), 1);
    EXPECT_EQ(versionsRows(out, "wrong"), -1) << "the file must need the key";
    EXPECT_FALSE(QFile::exists(out + ".tmp"));
}

struct BadInput
{
    const char* name;
    QByteArray rows;  // contents of the second script; empty: the script does not exist
    QString location; // expected in the report
};

void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

class GeneratorBadInputTest : public GeneratorTest, public ::testing::WithParamInterface<BadInput>
{};

TEST_P(GeneratorBadInputTest, ReportsWhereAndKeepsThePreviousFile)
{
    const QString out = path("Kept.mdb");
    const QString schema = writeScript("schema.sql", kSchema);
    ASSERT_EQ(
        run({"--out", out, schema, writeScript("good.sql", "INSERT INTO Versions VALUES ('1', 1, 'x');")})
            .exitCode,
        0);

    // For an empty text the path is only formed and no file is written, so the generator is given
    // a script that is not there.
    const QString rows =
        GetParam().rows.isEmpty() ? path("missing.sql") : writeScript("bad.sql", GetParam().rows);
    const RunResult result = run({"--out", out, schema, rows});
    EXPECT_EQ(result.exitCode, 1);
    // The location follows the path directly, as in bad.sql:4: for the syntax error.
    EXPECT_TRUE(result.errors.contains(rows + GetParam().location)) << result.errors.toStdString();
    EXPECT_EQ(versionsRows(out), 1) << "the previous database stays as it was";
    EXPECT_FALSE(QFile::exists(out + ".tmp"));
}

const BadInput kBadInputs[] = {
    {"SyntaxError",
     "INSERT INTO Versions VALUES ('2', 2, 'y');\n\n-- next\nINSERT INTO Versions VALUE ('3', 3);\n", ":4:"},
    {"ConstraintError",
     "INSERT INTO Versions VALUES ('2', 2, 'y');\nINSERT INTO Versions VALUES ('3', NULL, 'z');\n", ":2:"},
    {"UnknownTable", "/* a comment\n spanning lines */ INSERT INTO Missing VALUES (1);", ":2:"},
    {"MissingFile", "", ": cannot read"},
};

INSTANTIATE_TEST_SUITE_P(Generator, GeneratorBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorTest, RefusesIncompleteCommandLines)
{
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"--out"}, QStringList{"--out", path("x.mdb")}, QStringList{"a.sql"},
          QStringList{"--out", path("x.mdb"), "--bogus", "a.sql"}}) {
        // Exit code 2 with the usage text marks a bad command line, as opposed to 1 for bad input.
        // The script a.sql is never created, so the arguments have to be refused before a missing
        // script is reported.
        const RunResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.contains("usage")) << result.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("x.mdb")));
}

} // namespace
