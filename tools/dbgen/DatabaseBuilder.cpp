/*
 * Runs SQL scripts through SQLCipher inside one transaction and swaps the finished file into
 * place. The calls go in order: begin() opens the temporary file, sets the key and starts the
 * transaction, runScriptFile() runs once per script, and commit() ends the transaction, closes the
 * connection and renames the file. They share the connection m_db, and a null m_db means that no
 * build is open. Errors go through fail(), which records the message and throws the build away, so
 * after a failure only begin() can start again.
 */
#include "DatabaseBuilder.h"

#include "res/DatabaseKey.h"

#define SQLITE_HAS_CODEC
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dbgen {
namespace {

// First character of the next statement: skips blanks, "--" line comments and "/* */" comments.
const char* skipBlanksAndComments(const char* pos, const char* end)
{
    while (pos < end) {
        // The cast keeps bytes above 7Fh, as in UTF-8 text, from comparing as negative and being
        // skipped as blanks.
        if (static_cast<unsigned char>(*pos) <= ' ') {
            ++pos;
        } else if (end - pos >= 2 && pos[0] == '-' && pos[1] == '-') {
            pos = std::find(pos, end, '\n');
        } else if (end - pos >= 2 && pos[0] == '/' && pos[1] == '*') {
            const char* close = std::search(pos + 2, end, "*/", "*/" + 2);
            pos = close == end ? end : close + 2;
        } else {
            break;
        }
    }
    return pos;
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return !in.bad();
}

} // namespace

// m_tempPath is built from the member m_targetPath, since the parameter has been moved from by
// then; this relies on m_targetPath being declared first.
DatabaseBuilder::DatabaseBuilder(std::string targetPath, std::string key)
    : m_targetPath(std::move(targetPath))
    , m_tempPath(m_targetPath + ".tmp")
    , m_key(std::move(key))
{}

DatabaseBuilder::~DatabaseBuilder()
{
    discardTemporary();
}

bool DatabaseBuilder::begin()
{
    if (m_key.empty())
        return fail("the database key is empty");
    // A journal left by an interrupted run could otherwise be rolled back into the new file of the
    // same name.
    discardTemporary();
    if (sqlite3_open_v2(m_tempPath.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail(m_tempPath + ": " + (m_db ? sqlite3_errmsg(m_db) : "cannot create the file"));
    // SQLCipher needs the key before the first statement that touches the file, so this comes
    // ahead of BEGIN.
    if (sqlite3_key(m_db, m_key.data(), static_cast<int>(m_key.size())) != SQLITE_OK)
        return fail(m_tempPath + ": cannot set the key: " + sqlite3_errmsg(m_db));
    if (!execute(res::kDatabaseKdfPragma))
        return false;
    return execute("BEGIN");
}

bool DatabaseBuilder::runScriptFile(const std::string& path)
{
    if (!m_db)
        return fail("no database is open");
    std::string text;
    if (!readFile(path, text))
        return fail(path + ": cannot read the file");
    return runScript(path, text);
}

bool DatabaseBuilder::commit()
{
    if (!m_db)
        return fail("no database is open");
    if (!execute("COMMIT"))
        return false;
    const int closed = sqlite3_close(m_db);
    m_db = nullptr;
    if (closed != SQLITE_OK)
        return fail(m_tempPath + ": cannot close the database");
    std::error_code error;
    std::filesystem::rename(m_tempPath, m_targetPath, error);
    if (error)
        return fail(m_targetPath + ": cannot replace the file: " + error.message());
    return true;
}

bool DatabaseBuilder::runScript(const std::string& path, const std::string& text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* pos = begin;
    const char* counted = begin;
    int line = 1;
    while (true) {
        const char* statementStart = skipBlanksAndComments(pos, end);
        if (statementStart == end)
            return true;
        // Only newlines since the last counted position are added, so the text is scanned once.
        // With two comment lines before the first statement, line goes from 1 to 3, and a
        // statement on the next line gets 4.
        line += static_cast<int>(std::count(counted, statementStart, '\n'));
        counted = statementStart;
        const std::string where = path + ":" + std::to_string(line) + ": ";

        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, statementStart, static_cast<int>(end - statementStart), &statement,
                               &tail) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return fail(where + sqlite3_errmsg(m_db));
        }
        int result = SQLITE_DONE;
        // SQLite gives a null statement for text without SQL, such as a lone semicolon; result
        // then stays SQLITE_DONE. Rows that a statement returns are stepped over and dropped.
        if (statement) {
            do
                result = sqlite3_step(statement);
            while (result == SQLITE_ROW);
            sqlite3_finalize(statement);
        }
        if (result != SQLITE_DONE)
            return fail(where + sqlite3_errmsg(m_db));
        // The tail must lie past the start, or the loop would not advance.
        pos = tail && tail > statementStart ? tail : end;
    }
}

bool DatabaseBuilder::execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    const std::string text = message ? message : sqlite3_errmsg(m_db);
    sqlite3_free(message);
    return fail(m_tempPath + ": " + sql + ": " + text);
}

bool DatabaseBuilder::fail(const std::string& message)
{
    m_error = message;
    discardTemporary();
    return false;
}

void DatabaseBuilder::discardTemporary()
{
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    std::error_code ignored;
    std::filesystem::remove(m_tempPath, ignored);
    std::filesystem::remove(m_tempPath + "-journal", ignored);
}

} // namespace dbgen
