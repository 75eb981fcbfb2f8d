/*
 * Builds paths of files in the program's folder, which ends in a slash so that a file name can
 * simply be appended.
 */
#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

namespace {

QString executableFolder()
{
    // Qt needs an application object to tell the folder; before one exists, the Linux link to the
    // running binary gives it.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString withTrailingSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString AppFolder()
{
    const QString home = qEnvironmentVariable("QUINTAVER_HOME");
    return withTrailingSlash(home.isEmpty() ? executableFolder() : home);
}

QString AppFilePath(const QString& name)
{
    return AppFolder() + name;
}

QString IniFilePath()
{
    return AppFilePath(QStringLiteral("VUZ.INI"));
}

} // namespace platform
