/*
 * Opens a database with a key and turns the rows of a query into plain Qt values for the tests.
 * Exceptions of the database layer end here: the constructor and query() catch them and keep the
 * message as the error text, so callers check isOpen() or look for empty rows instead.
 */
#include "CatalogueDatabase.h"

#include "platform/DaoException.h"
#include "platform/DatabaseErrors.h"
#include "res/DatabaseKey.h"

namespace {

// Null is tested before the type so that it stays distinct from 0, false or empty text. The
// integer types listed all widen to qint64; a type not listed arrives as text.
QVariant toVariant(const platform::DbValue& value)
{
    if (value.isNull())
        return {};
    switch (value.type()) {
    case platform::VT_BOOL:
        return value.toBool();
    case platform::VT_I2:
    case platform::VT_I4:
    case platform::VT_UI1:
        return QVariant::fromValue<qint64>(value.toInt());
    default:
        return value.toString();
    }
}

QString message(const platform::DaoException& error)
{
    return error.hasErrorInfo() ? error.description() : QString::fromUtf8(error.what());
}

} // namespace

CatalogueDatabase::CatalogueDatabase(const QString& path, const QString& key)
{
    try {
        m_db.Open(path, false, true, ";PWD=" + key);
    } catch (const platform::DaoException& error) {
        m_error = message(error);
    }
}

CatalogueDatabase::Result CatalogueDatabase::query(const QString& sql, const QVariantList& parameters)
{
    Result result;
    try {
        const auto recordset = m_db.OpenRecordset(sql, parameters);
        QStringList columns;
        for (int c = 0; c < recordset->GetFieldCount(); ++c)
            columns << recordset->GetFieldName(c);
        for (; !recordset->IsEOF(); recordset->MoveNext()) {
            QVariantList row;
            QStringList texts;
            for (int c = 0; c < columns.size(); ++c) {
                const platform::DbValue value = recordset->GetFieldValue(c);
                row << toVariant(value);
                texts << VariantToText(value);
            }
            result.rows.push_back(row);
            result.texts.push_back(texts);
        }
        // Set only after the last row has been read. If reading fails midway, the handler below
        // also discards the rows collected so far.
        result.columns = columns;
    } catch (const platform::DaoException& error) {
        m_error = message(error);
        result = {};
    }
    return result;
}

QString CatalogueDatabase::defaultKey()
{
    // Cuts the prefix off by its length, because the constructor puts ";PWD=" in front of the key
    // again.
    return QString::fromLatin1(res::kDatabaseConnect).mid(QStringLiteral(";PWD=").size());
}
