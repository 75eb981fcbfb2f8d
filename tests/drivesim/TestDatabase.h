/*
 * Builds a keyed SQLCipher database file for the tests. One helper cuts the key out of the
 * program's connection text; the other creates the file with a key, adds two fixed tables and then
 * runs the caller's statements, which can therefore insert into them.
 */
#pragma once

#include "res/DatabaseKey.h"

#define SQLITE_HAS_CODEC
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// A parameter database keyed like the program's, holding the given statements.
inline void createDatabase(const QString& path, const QStringList& statements, const QByteArray& key)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, res::kDatabaseKdfPragma, nullptr, nullptr, nullptr);
    const QStringList schema = {
        QStringLiteral("CREATE TABLE Versions (Database TEXT, Build INTEGER NOT NULL, Pelnorix TEXT)"),
        QStringLiteral(
            "CREATE TABLE Parameters (ID TEXT NOT NULL, NeedRestart BOOLEAN NOT NULL, DefaultsValue INTEGER "
            "NOT NULL, Min INTEGER NOT NULL, Max INTEGER NOT NULL, NeedPassword BOOLEAN NOT NULL)"),
    };
    for (const QString& statement : schema + statements)
        ASSERT_EQ(sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << statement.toStdString();
    sqlite3_close(db);
}

inline QByteArray databaseKey()
{
    // Skips the five characters of ";PWD=" and keeps the rest as the key.
    return QByteArray(res::kDatabaseConnect).mid(int(qstrlen(";PWD=")));
}
