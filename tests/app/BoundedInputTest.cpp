// Files larger than the program can use are refused with a message before they are read: projects,
// imported motor files; and the layout of a project that could not be read is not written into it.
#include "app/StartupFixture.h"

#include "app/MainFrame.h"
#include "app/ScreenLayout.h"
#include "app/UserScreen.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

namespace {

// A file of the kind's first lines, padded with a comment to one byte over the limit.
QByteArray OversizedFile(const QByteArray& head)
{
    return head + ';' + QByteArray(platform::IniFile::MaxFileSize - head.size(), 'x');
}

class BoundedInput : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(start(choose(300)));
        frame = app->GetMainFrame();
        fw::interaction().reset();
    }

    CMainFrame* frame = nullptr;
};

TEST_F(BoundedInput, AnOversizedProjectIsRefusedAndNothingOpens)
{
    folder->writeFile("Big.VUZ", OversizedFile("[Versions]\r\nBuild=300\r\n[Program]\r\n1=Servo,On\r\n"));
    const QString path = folder->filePath("Big.VUZ");
    EXPECT_FALSE(app->OpenProject(path));
    EXPECT_EQ(app->m_nProjectState, 0);
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Can't open file " + path + ".\nIt is larger than the program can read."});
}

TEST_F(BoundedInput, AnOversizedMotorFileIsNotImported)
{
    QDir().mkpath(folder->filePath("incoming"));
    folder->writeFile("incoming/Big.ZBM", OversizedFile("[GENERAL]\r\nMOTOR_SERIES=Series9\r\n"));
    const QString path = folder->filePath("incoming/Big.ZBM");
    EXPECT_FALSE(frame->ImportMotorFile(path));
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Can't open file " + path + ".\nIt is larger than the program can read."});
    EXPECT_FALSE(QFile::exists(folder->filePath("Motors/Unknown/Big.ZBM")));
    EXPECT_FALSE(QFile::exists(folder->filePath("Motors/Series9/Big.ZBM")));
}

// The layout is written into a project as one more key: into a file that could not be read it would be
// the only thing left.
TEST(LayoutOfAnUnreadableProject, IsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Big.VUZ");
    const QByteArray contents = OversizedFile("[Versions]\r\nBuild=300\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    EXPECT_FALSE(user_screen::WriteScreenPos(path, kUserScreen));
    EXPECT_FALSE(user_screen::WriteUserScreen(path, {}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), contents);
}

} // namespace
