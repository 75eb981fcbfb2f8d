/*
 * Checks the list of recently used files, first in memory and then through a settings profile.
 * Adding a path puts it in front, moves it there if it is already listed and drops the oldest
 * beyond four. Reading takes the numbered keys of the profile in order, and writing numbers the
 * entries afresh, so a list read back equals the one written.
 */
#include "app/RecentFileList.h"
#include "support/QStringPrinter.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RecentFileListTest, NewestFirstWithoutDuplicatesAndAtMostFourEntries)
{
    RecentFileList list;
    EXPECT_EQ(list.GetSize(), 4);
    for (const char* path : {"/p/a.VUZ", "/p/b.VUZ", "/p/c.VUZ", "/p/d.VUZ", "/p/e.VUZ"})
        list.Add(path);
    // Five paths went in, so a, the oldest, has dropped out.
    EXPECT_EQ(list.GetFiles(), (QStringList{"/p/e.VUZ", "/p/d.VUZ", "/p/c.VUZ", "/p/b.VUZ"}));

    // Paths that differ in letter case are different files.
    list.Add("/p/C.vuz");
    EXPECT_EQ(list.GetFiles(), (QStringList{"/p/C.vuz", "/p/e.VUZ", "/p/d.VUZ", "/p/c.VUZ"}));
    list.Add("/p/d.VUZ");
    EXPECT_EQ(list.GetFiles(), (QStringList{"/p/d.VUZ", "/p/C.vuz", "/p/e.VUZ", "/p/c.VUZ"}));
    list.Add("");
    EXPECT_EQ(list.GetFiles().size(), 4);
}

TEST(RecentFileListTest, TheProfileKeepsTheListAndForgetsRemovedEntries)
{
    QTemporaryDir dir;
    QSettings profile(dir.filePath("profile.ini"), QSettings::IniFormat);
    profile.setValue("Recent File List/File1", "/old/1.VUZ");
    profile.setValue("Recent File List/File2", "");
    profile.setValue("Recent File List/File3", "/old/3.VUZ");
    profile.setValue("Recent File List/File4", "/old/4.VUZ");
    profile.setValue("Recent File List/File5", "/old/5.VUZ");

    RecentFileList list;
    list.ReadList(profile);
    // The empty File2 is skipped and File5 lies beyond the four places.
    EXPECT_EQ(list.GetFiles(), (QStringList{"/old/1.VUZ", "/old/3.VUZ", "/old/4.VUZ"}));

    list.WriteList(profile);
    EXPECT_EQ(profile.value("Recent File List/File2").toString(), "/old/3.VUZ");
    // Three entries now fill File1 to File3. A File4 left behind would bring /old/4.VUZ back twice
    // at the next reading.
    EXPECT_FALSE(profile.contains("Recent File List/File4"));

    RecentFileList reread;
    reread.ReadList(profile);
    EXPECT_EQ(reread.GetFiles(), list.GetFiles());
}

} // namespace
