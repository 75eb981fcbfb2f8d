#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

// A generated parameter database opened through the program's database layer, for the tests: runs a
// query and hands back all rows, each value as a QVariant (bool, integer, text or null) and as the
// display text the program makes of it.
class CatalogueDatabase
{
public:
    struct Result
    {
        QStringList columns;
        std::vector<QVariantList> rows;
        std::vector<QStringList> texts;
    };

    // Opens the file with the given key (default: the program's); isOpen() tells whether it worked.
    explicit CatalogueDatabase(const QString& path, const QString& key = defaultKey());

    bool isOpen() const { return m_db.IsOpen(); }
    const QString& error() const { return m_error; }

    // Runs sql with the parameters bound in order; on failure returns no columns and sets error().
    Result query(const QString& sql, const QVariantList& parameters = {});

    static QString defaultKey();

private:
    platform::Database m_db;
    QString m_error;
};
