/*
 * Builds small database files in a temporary folder for tests to open by path. A file is made
 * through the SQLite C API, keyed, filled with SQL statements and closed again, and the default
 * key matches the one in the default connect string. The files live as long as the folder object.
 */
#pragma once

#include "support/QStringPrinter.h"

#define SQLITE_HAS_CODEC
#include <sqlcipher/sqlite3.h>

#include "res/DatabaseKey.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Temporary folder in which tests build small keyed databases with the C API.
class DatabaseFolder
{
public:
    static constexpr const char* kKey = "Tk9x2";
    static QString connect(const QString& key = kKey) { return QStringLiteral(";PWD=") + key; }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Creates a database keyed with key (none when empty) and runs the statements in it.
    QString create(const QString& name, const QStringList& statements, const QString& key = kKey) const
    {
        const QString fileName = path(name);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        if (!key.isEmpty()) {
            const QByteArray bytes = key.toUtf8();
            sqlite3_key(db, bytes.constData(), int(bytes.size()));
            sqlite3_exec(db, res::kDatabaseKdfPragma, nullptr, nullptr, nullptr);
        }
        for (const QString& statement : statements) {
            char* error = nullptr;
            // A failing statement is reported with its SQL and SQLite's message, and the next ones
            // still run.
            EXPECT_EQ(sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
                << statement.toStdString() << ": " << (error ? error : "");
            sqlite3_free(error);
        }
        sqlite3_close(db);
        return fileName;
    }

    QString write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return file.fileName();
    }

private:
    QTemporaryDir m_dir;
};
