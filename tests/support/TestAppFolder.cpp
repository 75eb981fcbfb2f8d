/*
 * Seeds a temporary folder with files from the build's folder and points QUINTAVER_HOME at it
 * until the object is destroyed. The variable belongs to the whole process, so objects whose
 * lifetimes overlap must end in reverse order to restore it properly.
 */
#include "TestAppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
bool isDataFile(const QFileInfo& info)
{
    static const QStringList suffixes{"mdb", "dic", "hlp", "html", "ini"};
    // Only the part after the last dot counts, in either case: "Data.MDB" gives "mdb" and is
    // taken.
    return info.isFile() && suffixes.contains(info.suffix().toLower());
}

// The data files of the folder, and the whole Motors tree (one folder per motor series).
void copyTree(const QString& from, const QString& to, bool inMotors = false)
{
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The flag stays true all the way down, so Motors/A/x.txt is copied although x.txt beside
        // Motors is not.
        if (inMotors || info.fileName() == "Motors")
            copyTree(info.filePath(), to + "/" + info.fileName(), true);
    }
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files)) {
        if (isDataFile(info) || inMotors)
            QFile::copy(info.filePath(), to + "/" + info.fileName());
    }
}
} // namespace

TestAppFolder::TestAppFolder(const QStringList& filesToCopy)
{
    const QString source = buildAppFolder();
    if (filesToCopy.isEmpty()) {
        copyTree(source, m_dir.path());
    } else {
        for (const QString& name : filesToCopy)
            QFile::copy(source + "/" + name, filePath(name));
    }
    // qgetenv returns an empty array for both an unset and an empty variable; this flag tells them
    // apart.
    m_hadHome = qEnvironmentVariableIsSet("QUINTAVER_HOME");
    m_previousHome = qgetenv("QUINTAVER_HOME");
    qputenv("QUINTAVER_HOME", m_dir.path().toLocal8Bit());
}

TestAppFolder::~TestAppFolder()
{
    // This runs before m_dir is destroyed, so the variable stops naming the folder before it is
    // removed.
    if (m_hadHome)
        qputenv("QUINTAVER_HOME", m_previousHome);
    else
        qunsetenv("QUINTAVER_HOME");
}

QString TestAppFolder::path() const
{
    return m_dir.path();
}

QString TestAppFolder::filePath(const QString& name) const
{
    return m_dir.path() + "/" + name;
}

void TestAppFolder::writeFile(const QString& name, const QByteArray& contents) const
{
    QFile file(filePath(name));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

QByteArray TestAppFolder::readFile(const QString& name) const
{
    QFile file(filePath(name));
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestAppFolder::buildAppFolder()
{
    const QByteArray fromEnv = qgetenv("QUINTAVER_BUILD_APP_DIR");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return QCoreApplication::applicationDirPath();
}
