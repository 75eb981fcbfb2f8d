#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The most recently used project files, newest first, kept in the application profile
// (group "Recent File List", keys "File1", "File2", ...).
class RecentFileList
{
public:
    explicit RecentFileList(int size = 4);

    int GetSize() const { return m_nSize; }
    QStringList GetFiles() const { return m_files; }
    // Puts the path first; an entry of the same path moves up (paths that differ in letter case
    // are different files), the oldest entry falls off a full list.
    void Add(const QString& path);
    // Takes the path out of the list; false when it was not listed.
    bool Remove(const QString& path);

    // Reads the list; empty keys are skipped, entries beyond the size are ignored.
    void ReadList(QSettings& settings);
    // Writes the list; keys of entries no longer present are removed.
    void WriteList(QSettings& settings) const;

private:
    int m_nSize;
    QStringList m_files;
};
