/*
 * Opens SQLCipher files read-only and turns SQL text with its values into recordsets. Open
 * resolves the name, checks the file, sets the key and then reads through the file with probe, so
 * that a bad key or damage shows at once and not in a later query. OpenRecordset needs that
 * connection; it compiles one statement, binds the values and hands both on to the Recordset.
 * Failures leave through fail as a DaoException. SQLITE_HAS_CODEC has to be defined before the
 * SQLCipher header, which declares sqlite3_key only then.
 */
#define SQLITE_HAS_CODEC
#include "platform/Database.h"

#include "platform/DaoException.h"
#include "res/DatabaseKey.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace platform {

namespace {
const QString kDatabaseSource = QStringLiteral("DAO.Database");
// Counting the schema table makes SQLite read and decode the first page, which opening alone does
// not do.
const char kProbeQuery[] = "SELECT count(*) FROM sqlite_master;";

[[noreturn]] void fail(int code, const QString& description)
{
    throw DaoException(code, description, kDatabaseSource);
}

// A file that is damaged, or no database of this kind.
[[noreturn]] void failDamaged(const QString& fileName)
{
    fail(dao::kUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(fileName));
}

// A name without suffix stands for the ".mdb" file of that name when it does not exist itself.
QString resolveFileName(const QString& path)
{
    const QFileInfo info(path);
    if (info.suffix().isEmpty() && !info.exists() && QFileInfo::exists(path + QStringLiteral(".mdb")))
        return path + QStringLiteral(".mdb");
    // Also reached when neither file exists; checkFile then reports the missing file.
    return path;
}

// The value of "PWD" in a connect string such as ";PWD=secret"; empty when there is none.
QByteArray passwordOf(const QString& connect)
{
    const QStringList parts = connect.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // Only the first "=" divides name and value, so ";PWD=a=b" gives "a=b". The name may have
        // blanks around it and be in either case.
        if (equals > 0 && part.left(equals).trimmed().compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1).toUtf8();
    }
    return {};
}

void checkFile(const QString& requested, const QString& fileName)
{
    const QFileInfo info(fileName);
    // The message names the path as the caller gave it, not the one with ".mdb" added.
    if (!info.exists())
        fail(dao::kFileNotFound, QStringLiteral("Could not find file '%1'.").arg(requested));
    if (!info.isFile() || !info.isReadable())
        fail(dao::kCannotOpenFile, QStringLiteral("Could not open file '%1'.").arg(fileName));
    // SQLite takes an empty file for an empty database; it is no parameter database.
    if (info.size() == 0)
        failDamaged(fileName);
}

std::shared_ptr<sqlite3> openConnection(const QString& fileName)
{
    sqlite3* handle = nullptr;
    const int result =
        sqlite3_open_v2(QFile::encodeName(fileName).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it gets its owner before the
    // result is checked; otherwise the throw below would leak it.
    std::shared_ptr<sqlite3> connection(handle, sqlite3_close_v2);
    if (result != SQLITE_OK)
        fail(dao::kCannotOpenFile, QStringLiteral("Could not open file '%1'. %2")
                                       .arg(fileName, QString::fromUtf8(sqlite3_errstr(result))));
    return connection;
}

// Whether a file that the key does not open can still be a keyed database: it is whole pages long
// and is no plain database. Anything else is damaged or of another kind, whatever the key.
bool couldBeKeyedDatabase(sqlite3* connection, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The length of 16 takes in the terminating zero byte, which is part of the header of a plain
    // SQLite file.
    static const QByteArray plainHeader("SQLite format 3", 16);
    if (file.peek(plainHeader.size()) == plainHeader)
        return false;
    int pageSize = 0;
    sqlite3_exec(
        connection, "PRAGMA cipher_page_size;",
        [](void* size, int, char** values, char**) {
            *static_cast<int*>(size) = values[0] ? std::atoi(values[0]) : 0;
            return 0;
        },
        &pageSize, nullptr);
    // With pages of 4096 bytes a file of 40960 bytes passes, while one of 41000 leaves 40 bytes
    // over and so was cut short.
    return pageSize <= 0 || file.size() % pageSize == 0;
}

// A wrong key only shows when the first page is read; a damaged later page only when it is read, so
// every page is read once here.
void probe(sqlite3* connection, const QString& fileName, bool keyed)
{
    const int result = sqlite3_exec(connection, kProbeQuery, nullptr, nullptr, nullptr);
    switch (result) {
    case SQLITE_OK:
        break;
    case SQLITE_NOTADB:
        // SQLite gives this same result for a wrong key and for a file that is no database; the
        // file's size and header decide between them. Without a key the answer is the password
        // error.
        if (keyed && !couldBeKeyedDatabase(connection, fileName))
            failDamaged(fileName);
        fail(dao::kInvalidPassword, QStringLiteral("Not a valid password."));
    case SQLITE_CORRUPT:
        failDamaged(fileName);
    default:
        fail(dao::kCannotOpenFile, QStringLiteral("Could not open file '%1'. %2")
                                       .arg(fileName, QString::fromUtf8(sqlite3_errmsg(connection))));
    }
    QByteArray verdict;
    const int checked = sqlite3_exec(
        connection, "PRAGMA quick_check;",
        [](void* first, int, char** values, char**) {
            auto& text = *static_cast<QByteArray*>(first);
            // quick_check returns the single row "ok" for a sound file and otherwise a row for
            // each problem; the first row is enough to tell them apart.
            if (text.isEmpty() && values[0])
                text = values[0];
            return 0;
        },
        &verdict, nullptr);
    // An empty verdict, when no row came back, counts as damage too.
    if (checked != SQLITE_OK || verdict != "ok")
        failDamaged(fileName);
}

void bindParameters(sqlite3_stmt* statement, const QVariantList& params)
{
    // The number of values must match the placeholders exactly; SQLite itself would take an
    // unbound placeholder as NULL without an error.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (params.size() < expected)
        fail(dao::kTooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    if (params.size() > expected)
        fail(dao::kInvalidArgument, QStringLiteral("Too many parameters. Expected %1.").arg(expected));
    for (int position = 1; position <= expected; ++position) {
        // SQLite counts placeholders from 1, the list counts from 0.
        const QVariant& value = params.at(position - 1);
        int result = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            result = sqlite3_bind_null(statement, position);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            result = sqlite3_bind_int64(statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result = sqlite3_bind_double(statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as the local bytes are gone before
            // the statement runs. The text below needs the same.
            result = sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A variant with a type but no value becomes NULL, not an empty text.
            if (value.isNull()) {
                result = sqlite3_bind_null(statement, position);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            result =
                sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (result != SQLITE_OK)
            fail(dao::kQueryFailed, QString::fromUtf8(sqlite3_errstr(result)));
    }
}

bool onlyBlanks(const char* text)
{
    return QByteArray(text).trimmed().isEmpty();
}
} // namespace

Database::~Database() = default;

QString Database::FileName(const QString& path)
{
    return resolveFileName(path);
}

void Database::Open(const QString& path, bool /*exclusive*/, bool /*readOnly*/, const QString& connect)
{
    // The old database is given up first, so a failed Open leaves this object closed, not on the
    // previous file.
    Close();
    const QString fileName = FileName(path);
    checkFile(path, fileName);
    std::shared_ptr<sqlite3> connection = openConnection(fileName);
    const QByteArray password = passwordOf(connect);
    if (!password.isEmpty()) {
        sqlite3_key(connection.get(), password.constData(), int(password.size()));
        sqlite3_exec(connection.get(), res::kDatabaseKdfPragma, nullptr, nullptr, nullptr);
    }
    probe(connection.get(), fileName, !password.isEmpty());
    // Taken over only after probe has passed; if anything above throws, the local pointer closes
    // the handle and IsOpen stays false.
    m_connection = std::move(connection);
    m_name = fileName;
}

void Database::Close()
{
    // Gives up this object's share; sqlite3_close_v2 runs when the last owner of the connection
    // lets go.
    m_connection.reset();
    m_name.clear();
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, const QVariantList& params)
{
    if (!m_connection)
        fail(dao::kObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    const int result =
        sqlite3_prepare_v2(m_connection.get(), text.constData(), int(text.size()), &handle, &tail);
    // Owned before the checks, since each of them may throw.
    StatementPtr statement(handle);
    if (result != SQLITE_OK)
        fail(dao::kQueryFailed, QString::fromUtf8(sqlite3_errmsg(m_connection.get())));
    // SQLite reports success but gives no statement when the text is empty or holds only blanks or
    // comments.
    if (!statement)
        fail(dao::kInvalidStatement, QStringLiteral("Invalid SQL statement."));
    // Only the first statement is compiled and tail points behind it: "SELECT 1;  " passes,
    // "SELECT 1; SELECT 2" is refused rather than half run.
    if (tail != nullptr && !onlyBlanks(tail))
        fail(dao::kTextAfterStatement, QStringLiteral("Characters found after end of SQL statement."));
    bindParameters(statement.get(), params);
    return std::make_unique<Recordset>(Recordset::Key(), m_connection, std::move(statement));
}

} // namespace platform
