#include "CatalogueDatabase.h"

#include "res/DatabaseKey.h"

#define SQLITE_HAS_CODEC
#include <sqlcipher/sqlite3.h>

namespace {

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    }
}

bool bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    const QByteArray text = value.toString().toUtf8();
    return sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

} // namespace

CatalogueDatabase::CatalogueDatabase(const QString& path, const QString& key)
{
    const QByteArray file = path.toUtf8();
    const QByteArray password = key.toUtf8();
    sqlite3* db = nullptr;
    const bool opened =
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_key(db, password.constData(), static_cast<int>(password.size())) == SQLITE_OK &&
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (opened) {
        m_db = db;
        return;
    }
    m_error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close(db);
}

CatalogueDatabase::~CatalogueDatabase()
{
    sqlite3_close(m_db);
}

CatalogueDatabase::Result CatalogueDatabase::query(const QString& sql, const QVariantList& parameters)
{
    Result result;
    if (!m_db) {
        m_error = "database not open";
        return result;
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        return result;
    }
    for (int i = 0; i < parameters.size(); ++i) {
        if (!bind(statement, i + 1, parameters.at(i))) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(statement);
            return result;
        }
    }
    const int count = sqlite3_column_count(statement);
    QStringList columns;
    QStringList declaredTypes;
    for (int c = 0; c < count; ++c) {
        columns << QString::fromUtf8(sqlite3_column_name(statement, c));
        const char* declared = sqlite3_column_decltype(statement, c);
        declaredTypes << QString::fromUtf8(declared ? declared : "");
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < count; ++c)
            row << columnValue(statement, c);
        result.rows.push_back(row);
    }
    if (step != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        result.rows.clear();
    } else {
        result.columns = columns;
        result.declaredTypes = declaredTypes;
    }
    sqlite3_finalize(statement);
    return result;
}

QString CatalogueDatabase::defaultKey()
{
    return QString::fromLatin1(res::kDatabaseConnect).mid(QStringLiteral(";PWD=").size());
}
