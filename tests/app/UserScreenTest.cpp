/*
 * Checks how window placements travel between a text of eleven numbers, a WindowPlacement and the
 * USERSCREEN section of a profile file. The first tests work on the text alone: how it is split,
 * what replaces missing or extreme numbers, and that formatting and parsing agree. The later ones
 * write to a temporary folder and look at the stored keys directly, so that a mistake shared by
 * writer and reader would still show. The ScreenPos value of the GENERAL section is checked in the
 * same way, as are writes that must fail.
 */
#include "app/UserScreen.h"
#include "GeometryPrinter.h"
#include "platform/PrivateProfile.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets only the show command and the rectangle. The other numbers keep their defaults, which come
// out as 44, 0 and four times -1 when formatted.
WindowPlacement placement(int showCmd, QRect normal)
{
    WindowPlacement p;
    p.showCmd = showCmd;
    p.normal = normal;
    return p;
}

TEST(WindowPlacementTest, ElevenNumbersAreReadInOrderAndMissingOnesAre998)
{
    const struct
    {
        const char* text;
        std::array<int, 11> numbers; // length, flags, show, min x, y, max x, y, left, top, right, bottom
    } cases[] = {
        {"44,0,1,-1,-1,-1,-1,200,0,600,300", {44, 0, 1, -1, -1, -1, -1, 200, 0, 600, 300}},
        // Blanks, tabs and runs of separators all split; numbers are truncated towards zero.
        {" 44 ,\t2, 3,,-1 -1\t-1,-1, 10.9, -5.7 ,110,95", {44, 2, 3, -1, -1, -1, -1, 10, -5, 110, 95}},
        // Fewer than eleven numbers: 998 for each missing one.
        {"44,0,1,-1,-1,-1,-1,200,0", {44, 0, 1, -1, -1, -1, -1, 200, 0, 998, 998}},
        {"", {998, 998, 998, 998, 998, 998, 998, 998, 998, 998, 998}},
        // A token without a number reads as 0.
        {"x,0,1,-1,-1,-1,-1,abc,0,50,60", {0, 0, 1, -1, -1, -1, -1, 0, 0, 50, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WindowPlacement p = WindowPlacement::Parse(c.text);
        EXPECT_EQ(p.length, c.numbers[0]);
        EXPECT_EQ(p.flags, c.numbers[1]);
        EXPECT_EQ(p.showCmd, c.numbers[2]);
        EXPECT_EQ(p.minPosition, QPoint(c.numbers[3], c.numbers[4]));
        EXPECT_EQ(p.maxPosition, QPoint(c.numbers[5], c.numbers[6]));
        EXPECT_EQ(p.normal.topLeft(), QPoint(c.numbers[7], c.numbers[8]));
        // The text holds the right edge itself, while QRect::right() is one less than left plus
        // width. For 200 to 600 the width is 400, and 200 + 400 gives the stored number back.
        EXPECT_EQ(p.normal.left() + p.normal.width(), c.numbers[9]);
        EXPECT_EQ(p.normal.top() + p.normal.height(), c.numbers[10]);
    }
}

TEST(WindowPlacementTest, CornersOutsideAnyDisplayAreKeptInRange)
{
    // Extreme corners are limited to 1048576 (1 << 20) either way, so the widest rectangle is
    // 2097152 across and its width cannot overflow an int. 1e300 does not become a limit but reads
    // as 998, like a missing number.
    const struct
    {
        const char* text;
        QRect normal;
    } cases[] = {
        // Right of left and below top: a rectangle without area, not a negative one.
        {"44,0,1,-1,-1,-1,-1,300,200,100,50", QRect(300, 200, 0, 0)},
        {"44,0,1,-1,-1,-1,-1,-2147483648,0,2147483647,10", QRect(-(1 << 20), 0, 1 << 21, 10)},
        {"44,0,1,-1,-1,-1,-1,0,0,1e300,1e300", QRect(0, 0, 998, 998)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowPlacement::Parse(c.text).normal, c.normal);
    }
}

TEST(WindowPlacementTest, FormatWritesWhatParseReads)
{
    const WindowPlacement p = placement(3, QRect(200, 10, 400, 300));
    // The corners are written, not the size: 200 + 400 = 600 and 10 + 300 = 310.
    EXPECT_EQ(p.Format(), "44,0,3,-1,-1,-1,-1,200,10,600,310");
    EXPECT_EQ(WindowPlacement::Parse(p.Format()), p);
}

class UserScreenFileTest : public testing::Test
{
protected:
    QString path() const { return folder.filePath("Demo.VUZ"); }
    QString stored(const QString& tag) const
    {
        return GetPrivateProfileString("USERSCREEN", tag, "<none>", 512, path());
    }

    QTemporaryDir folder;
    // The widgets are never shown; the tests only compare their addresses.
    QWidget program, history, variables;
};

TEST_F(UserScreenFileTest, EntriesGoOutInListOrderAndComeBackForTheirWindows)
{
    const QList<UserScreenEntry> entries = {
        {placement(1, QRect(200, 0, 400, 300)), &program, "PROG"},
        {placement(0, QRect(10, 20, 30, 40)), &history, "HISTORY"},
        {placement(1, {}), nullptr, "VAR"}, // an entry without a window
    };
    ASSERT_TRUE(user_screen::WriteUserScreen(path(), entries));
    EXPECT_EQ(stored("PROG"), "44,0,1,-1,-1,-1,-1,200,0,600,300");
    EXPECT_EQ(stored("HISTORY"), "44,0,0,-1,-1,-1,-1,10,20,40,60");
    EXPECT_EQ(stored("VAR"), "0");

    // A window whose key is "0" or missing gets an entry with only its tag.
    const QList<UserScreenEntry> read = user_screen::ReadUserScreen(
        path(), {{"HISTORY", &history}, {"VAR", &variables}, {"PROG", &program}, {"Cam", &variables}});
    // The result follows the order of the windows asked for, not that of the file. VAR holds "0"
    // and Cam has no key, so both come back with a null window although one was passed in for
    // them.
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].tag, "HISTORY");
    EXPECT_EQ(read[0].window, &history);
    EXPECT_EQ(read[0].placement, entries[1].placement);
    EXPECT_EQ(read[1].tag, "VAR");
    EXPECT_EQ(read[1].window, nullptr);
    EXPECT_EQ(read[2].window, &program);
    EXPECT_EQ(read[2].placement, entries[0].placement);
    EXPECT_EQ(read[3].tag, "Cam");
    EXPECT_EQ(read[3].window, nullptr);

    // What was read writes back the same; the entry without a window stays "0".
    QFile::remove(path());
    ASSERT_TRUE(user_screen::WriteUserScreen(path(), read));
    EXPECT_EQ(stored("HISTORY"), "44,0,0,-1,-1,-1,-1,10,20,40,60");
    EXPECT_EQ(stored("VAR"), "0");
    EXPECT_EQ(stored("Cam"), "0");
}

TEST_F(UserScreenFileTest, TwoEntriesOfOneTagLeaveTheLaterInTheFile)
{
    ASSERT_TRUE(
        user_screen::WriteUserScreen(path(), {{placement(1, QRect(0, 0, 10, 10)), &program, "PROG"},
                                              {placement(3, QRect(5, 5, 20, 20)), &program, "PROG"}}));
    // The later entry wins: 5 + 20 = 25 for both far corners. The key list below shows that no
    // second PROG key was added.
    EXPECT_EQ(stored("PROG"), "44,0,3,-1,-1,-1,-1,5,5,25,25");
    EXPECT_EQ(GetPrivateProfileKeys("USERSCREEN", path()), QStringList{"PROG"});
}

TEST_F(UserScreenFileTest, ScreenPosRoundTripsAndKeepsTheRestOfTheFile)
{
    WritePrivateProfileString("Versions", "Build", "320", path());
    for (int kind : {0, 1, 2, 3}) {
        ASSERT_TRUE(user_screen::WriteScreenPos(path(), kind));
        EXPECT_EQ(user_screen::ReadScreenPos(path()), kind);
    }
    EXPECT_EQ(GetPrivateProfileString("Versions", "Build", "", 16, path()), "320");
    WritePrivateProfileString("GENERAL", "ScreenPos", "projectpos", path());
    // The last kind written was 3, so a 0 here comes from the replaced text and not from the
    // earlier value. A file that does not exist gives 0 too.
    EXPECT_EQ(user_screen::ReadScreenPos(path()), 0);
    EXPECT_EQ(user_screen::ReadScreenPos(folder.filePath("missing.VUZ")), 0);
}

TEST_F(UserScreenFileTest, AFileThatCannotBeWrittenIsReported)
{
    // A folder of that name stands in the way, so the path cannot be opened as a file.
    const QString blocked = folder.filePath("dir.VUZ");
    ASSERT_TRUE(QDir(folder.path()).mkdir("dir.VUZ"));
    EXPECT_FALSE(user_screen::WriteScreenPos(blocked, 1));
    EXPECT_FALSE(user_screen::WriteUserScreen(blocked, {{placement(1, {}), &program, "PROG"}}));
}

} // namespace
