/*
 * Keeps a bounded list of paths, newest first, and copies it to and from numbered settings keys.
 */
#include "app/RecentFileList.h"

#include <QSettings>

#include <algorithm>

namespace {
const QString kGroup = QStringLiteral("Recent File List");

QString entryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}
} // namespace

// A size below 1 counts as 1, so Add can keep at least the path it was given.
RecentFileList::RecentFileList(int size)
    : m_nSize(std::max(size, 1))
{}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    m_files.removeOne(path);
    m_files.prepend(path);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
}

bool RecentFileList::Remove(const QString& path)
{
    return m_files.removeOne(path);
}

void RecentFileList::ReadList(QSettings& settings)
{
    m_files.clear();
    settings.beginGroup(kGroup);
    for (int i = 0; i < m_nSize; ++i) {
        // Gaps close up: with File2 empty, the path of File3 becomes the second entry.
        const QString path = settings.value(entryKey(i)).toString();
        if (!path.isEmpty())
            m_files << path;
    }
    settings.endGroup();
}

void RecentFileList::WriteList(QSettings& settings) const
{
    settings.beginGroup(kGroup);
    // Goes over all slots, not just the used ones; otherwise leftover keys of a longer list would
    // return at the next read.
    for (int i = 0; i < m_nSize; ++i) {
        if (i < m_files.size())
            settings.setValue(entryKey(i), m_files[i]);
        else
            settings.remove(entryKey(i));
    }
    settings.endGroup();
}
