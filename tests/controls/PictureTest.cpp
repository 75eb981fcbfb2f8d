/*
 * Checks loading pictures from resources and buffers, saving them to a file, and the messages
 * raised on failure. The messages are read back from fw::interaction(), whose state outlasts a
 * single test, so the fixture resets it before and after each one.
 */
#include "controls/Picture.h"

#include "fw/Interaction.h"
#include "res/ResourceIds.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }

    static QStringList shown() { return fw::interaction().shownTexts(); }
};

TEST_F(PictureTest, GridResourcesLoadWithTheirPixelSize)
{
    for (int id : {res::IDB_PLOT_GRID_SCREEN, res::IDB_PLOT_GRID_PRINT}) {
        CPicture picture;
        ASSERT_TRUE(picture.LoadFromResource(unsigned(id), "BMP")) << id;
        EXPECT_EQ(picture.width(), 349);
        EXPECT_EQ(picture.height(), 160);
        EXPECT_GT(picture.size(), 0u);
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(PictureTest, SavingWritesTheResourceBytesUnchanged)
{
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromResource(res::IDB_PLOT_GRID_PRINT, "BMP"));
    QTemporaryDir dir;
    const QString path = dir.filePath("Grid.bmp");
    ASSERT_TRUE(picture.SaveAsBitmap(path));
    QFile saved(path);
    QFile resource(":/BMP/239");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    // Equal bytes mean that saving writes the original data; a picture encoded anew could differ
    // in its header while looking the same.
    EXPECT_EQ(saved.readAll(), resource.readAll());
}

TEST_F(PictureTest, FailuresAreReportedAndLeaveNothingLoaded)
{
    CPicture picture;
    EXPECT_FALSE(picture.LoadFromResource(4711, "BMP"));
    // The type is part of the look-up: this id exists as BMP but not as GIF.
    EXPECT_FALSE(picture.LoadFromResource(res::IDB_PLOT_GRID_SCREEN, "GIF"));
    EXPECT_FALSE(picture.LoadFromBuffer(QByteArray("not a picture")));
    EXPECT_EQ(shown(), (QStringList{"FindResource() Failed\t", "FindResource() Failed\t",
                                    "IPicture interface is not supported\t"}));
    EXPECT_EQ(fw::interaction().shownMessages().front().caption, "CPicture Error");
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);
    EXPECT_EQ(picture.size(), 0u);
    EXPECT_FALSE(picture.hasPicture());

    // Saving without a picture, or where no file can be written, fails with a message.
    fw::interaction().reset();
    QTemporaryDir dir;
    EXPECT_FALSE(picture.SaveAsBitmap(dir.filePath("Grid.bmp")));
    ASSERT_TRUE(picture.LoadFromResource(res::IDB_PLOT_GRID_SCREEN, "BMP"));
    // The folder named missing does not exist, and saving does not create it. Together with the
    // save without a picture this makes the two messages counted below.
    EXPECT_FALSE(picture.SaveAsBitmap(dir.filePath("missing/Grid.bmp")));
    EXPECT_EQ(shown().size(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("Grid.bmp")));
}

} // namespace
