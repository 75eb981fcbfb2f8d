#pragma once

#include "platform/Recordset.h"

#include <QString>
#include <QVariantList>

#include <memory>

struct sqlite3;

namespace platform {

// A parameter database: an encrypted SQLite file read through SQLCipher.
// Failures throw DaoException.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file. The connect string ";PWD=<password>" gives the key. A path without
    // suffix that does not exist opens path + ".mdb" when that file exists. The file is
    // always opened read-only: exclusive and readOnly are accepted for the callers' sake.
    // A key that does not open a whole keyed file: dao::kInvalidPassword; a file cut short,
    // damaged or of another kind (a plain database): dao::kUnrecognizedFormat; a missing
    // file: dao::kFileNotFound. An open database is closed first.
    void Open(const QString& path, bool exclusive, bool readOnly, const QString& connect);
    // Closes the database; its open recordsets become invalid.
    void Close();
    bool IsOpen() const { return m_connection != nullptr; }
    // The file that was opened.
    QString GetName() const { return m_name; }
    // The file Open opens for the path.
    static QString FileName(const QString& path);

    // Runs one statement; params are bound to its "?" placeholders in order.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const QVariantList& params = {});

private:
    std::shared_ptr<sqlite3> m_connection;
    QString m_name;
};

} // namespace platform
