/*
 * Each function works on a short-lived IniFile: reads load it, take one answer and discard it,
 * while writes load, change and save. Nothing is kept between calls, so each call sees the file as
 * it is on disk at that time.
 */
#include "platform/PrivateProfile.h"

#include "platform/IniFile.h"

#include <QFileInfo>

#include <functional>

using platform::IniFile;

namespace {

// Applies a change to the file and saves it. A file that exists but cannot be
// read is left alone: writing it would lose what it holds.
bool updateFile(const QString& filePath, const std::function<bool(IniFile&)>& change)
{
    IniFile file;
    // A failed load of a missing file goes on with empty contents, and save() then creates the
    // file.
    if (!file.load(filePath) && QFileInfo::exists(filePath))
        return false;
    // A refused change returns false before save() is reached.
    return change(file) && file.save();
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize, const QString& filePath)
{
    // This single read is the object's first, so value() scans and builds no index.
    return IniFile(filePath).profileString(section, key, defaultValue, bufferSize);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& filePath)
{
    return IniFile(filePath).intValue(section, key, defaultValue);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& filePath)
{
    return updateFile(filePath, [&](IniFile& file) { return file.setValue(section, key, value); });
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& filePath)
{
    IniFile file;
    // With no file there is nothing to delete, which counts as success; a file that exists but did
    // not load gives false.
    if (!file.load(filePath))
        return !QFileInfo::exists(filePath);
    // A key that was not there needs no save and also gives true.
    return !file.removeKey(section, key) || file.save();
}

bool DeletePrivateProfileSection(const QString& section, const QString& filePath)
{
    IniFile file;
    if (!file.load(filePath))
        return !QFileInfo::exists(filePath);
    return !file.removeSection(section) || file.save();
}

QStringList GetPrivateProfileSection(const QString& section, const QString& filePath)
{
    return IniFile(filePath).sectionLines(section);
}

bool WritePrivateProfileSection(const QString& section, const QStringList& keyValueLines,
                                const QString& filePath)
{
    // updateFile() runs the lambda before returning, so capturing the arguments by reference is
    // enough.
    return updateFile(filePath, [&](IniFile& file) { return file.setSectionLines(section, keyValueLines); });
}

QStringList GetPrivateProfileSectionNames(const QString& filePath)
{
    return IniFile(filePath).sectionNames();
}

QStringList GetPrivateProfileKeys(const QString& section, const QString& filePath)
{
    return IniFile(filePath).keys(section);
}
