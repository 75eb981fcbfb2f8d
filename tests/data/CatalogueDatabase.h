#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

struct sqlite3;

// Read-only view of a keyed parameter database for the tests: runs a query and hands back all rows.
// Values arrive as QVariant (integer, text or null); each column keeps its declared type.
class CatalogueDatabase
{
public:
    struct Result
    {
        QStringList columns;
        QStringList declaredTypes;
        std::vector<QVariantList> rows;

        int column(const QString& name) const { return static_cast<int>(columns.indexOf(name)); }
        QVariant value(std::size_t row, const QString& name) const
        {
            return rows.at(row).value(column(name));
        }
    };

    // Opens the file with the key of the program's connect string; isOpen() tells whether it worked.
    explicit CatalogueDatabase(const QString& path, const QString& key = defaultKey());
    ~CatalogueDatabase();
    CatalogueDatabase(const CatalogueDatabase&) = delete;
    CatalogueDatabase& operator=(const CatalogueDatabase&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    const QString& error() const { return m_error; }

    // Runs sql with the parameters bound in order; on failure returns no columns and sets error().
    Result query(const QString& sql, const QVariantList& parameters = {});

    static QString defaultKey();

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};
