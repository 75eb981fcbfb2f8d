#pragma once

#include "platform/DbValue.h"

#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Database;

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Forward-only view of a query's rows, positioned on the first row when it is
// opened. Every failure throws DaoException; after Close(), or once the database
// has been closed, every use except IsOpen() and Close() throws dao::kObjectInvalid.
class Recordset
{
public:
    // Only Database creates recordsets.
    class Key
    {
        friend class Database;
        Key() = default;
    };
    Recordset(Key, std::weak_ptr<sqlite3> connection, StatementPtr statement);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const;
    bool IsEOF() const;
    // Throws dao::kNoCurrentRecord at the end.
    void MoveNext();
    int GetFieldCount() const;
    // Unknown index: dao::kItemNotFound.
    QString GetFieldName(int index) const;
    // Value of the current row; dao::kNoCurrentRecord at the end, dao::kItemNotFound for an unknown
    // index or name. Names compare without regard to case.
    DbValue GetFieldValue(int index) const;
    DbValue GetFieldValue(const QString& name) const;
    void Close();

private:
    void step();
    void requireOpen() const;
    void requireIndex(int index) const;
    sqlite3* connection() const;

    std::weak_ptr<sqlite3> m_connection;
    StatementPtr m_statement;
    bool m_eof = true;
    // The statement's column names, read once for the look-ups by name.
    mutable QStringList m_fieldNames;
};

} // namespace platform
