#pragma once

#include <QString>
#include <QStringList>

// Private-profile INI files with the semantics the whole program relies on:
// section and key names compare without letter case and the first match wins,
// values are trimmed (a pair of surrounding double quotes is removed by
// GetPrivateProfileString), comments (";") and the rest of the file are kept as
// they are when one key or one section is written, CRLF and LF files are read and
// keep their line ending, new files get CRLF. Latin-1 and UTF-8 files are both
// read correctly. A missing or damaged file reads as empty, so callers get their
// defaults. Every write goes to a temporary file that is renamed over the old one.
//
// Writes are refused (false, file unchanged) when a name or value would break the
// file's structure: an empty section or key name, a line break anywhere, "]" in a
// section name, "=" in a key name, a section line that starts with "[".
// Each call loads and saves the whole file (a write that changes nothing leaves it
// alone); a reader of many keys loads one platform::IniFile and reads them there.

// The key's value, or the default when the key is missing; cut to bufferSize - 1
// characters (empty for bufferSize < 1). Trailing blanks of the default are dropped.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize, const QString& filePath);

// The leading decimal number of the value (optional sign); the default when the key
// is missing, empty, does not start with a number or does not fit in 32 bits.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& filePath);

// Sets the key (adds the section and the file when missing).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& filePath);

// True when the key or section is gone afterwards (also when it never existed).
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& filePath);
bool DeletePrivateProfileSection(const QString& section, const QString& filePath);

// The section's entries as "key=value" lines in file order (comments and blank lines left out).
QStringList GetPrivateProfileSection(const QString& section, const QString& filePath);

// Replaces the body of the section by the given lines; the rest of the file stays.
bool WritePrivateProfileSection(const QString& section, const QStringList& keyValueLines,
                                const QString& filePath);

// Section names and a section's key names in file order, each name once.
QStringList GetPrivateProfileSectionNames(const QString& filePath);
QStringList GetPrivateProfileKeys(const QString& section, const QString& filePath);
