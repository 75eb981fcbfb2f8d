#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary application folder seeded from the build's application folder
// (databases, dictionaries, help); QUINTAVER_HOME points at it while it lives.
class TestAppFolder
{
public:
    // Copies the named files of the build's application folder; all data files when empty.
    explicit TestAppFolder(const QStringList& filesToCopy = {});
    ~TestAppFolder();
    TestAppFolder(const TestAppFolder&) = delete;
    TestAppFolder& operator=(const TestAppFolder&) = delete;

    QString path() const; // without a trailing separator
    QString filePath(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& contents) const;
    QByteArray readFile(const QString& name) const;

    static QString buildAppFolder(); // the build's bin folder

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    bool m_hadHome = false;
};
