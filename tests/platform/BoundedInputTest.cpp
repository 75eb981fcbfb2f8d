// INI files larger than any file the program writes are refused before they are read, and a file that
// was refused is never replaced by what was read of it.
#include "fw/Interaction.h"
#include "platform/FileHelpers.h"
#include "platform/IniFile.h"
#include "platform/PrivateProfile.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::IniFile;

class BoundedInput : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }
    void TearDown() override { fw::interaction().reset(); }

    // A valid INI file of exactly that many bytes.
    QString fileOfSize(qint64 size) const
    {
        QByteArray text = "[General]\r\nLanguage=ENG\r\n;";
        text += QByteArray(size - text.size(), 'x');
        const QString path = m_dir.filePath("big.ini");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
        return path;
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(BoundedInput, FilesUpToTheLimitAreReadAndLargerOnesAreRefused)
{
    const struct
    {
        qint64 size;
        bool read;
    } cases[] = {{IniFile::MaxFileSize, true}, {IniFile::MaxFileSize + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = fileOfSize(c.size);
        IniFile file;
        EXPECT_EQ(file.load(path), c.read);
        EXPECT_EQ(file.tooLarge(), !c.read);
        EXPECT_EQ(file.stringValue("General", "Language", "DEF"), c.read ? "ENG" : "DEF");
        EXPECT_EQ(GetPrivateProfileString("General", "Language", "DEF", 16, path), c.read ? "ENG" : "DEF");
        EXPECT_EQ(IsFileTooLarge(path, IniFile::MaxFileSize, false), !c.read);
    }
}

// A refused file holds what the program could not read: writing a key into it would lose the rest.
TEST_F(BoundedInput, ARefusedFileIsNeverOverwritten)
{
    const QString path = fileOfSize(IniFile::MaxFileSize + 1);
    const QByteArray before = contents(path);

    EXPECT_FALSE(WritePrivateProfileString("General", "Language", "DEU", path));
    EXPECT_FALSE(WritePrivateProfileSection("Other", {"Key=1"}, path));
    EXPECT_FALSE(DeletePrivateProfileKey("General", "Language", path));
    IniFile file(path);
    EXPECT_TRUE(file.setValue("General", "Language", "DEU"));
    EXPECT_FALSE(file.save());
    EXPECT_EQ(contents(path), before);

    // Saved under another name, the changes are written.
    EXPECT_TRUE(file.saveAs(m_dir.filePath("other.ini")));
    EXPECT_EQ(GetPrivateProfileString("General", "Language", "", 16, m_dir.filePath("other.ini")), "DEU");
}

// A device has no size to check first: no more than the limit is read of it.
TEST_F(BoundedInput, ADeviceWithoutEndIsRefused)
{
    IniFile file;
    EXPECT_FALSE(file.load("/dev/zero"));
    EXPECT_TRUE(file.tooLarge());
    EXPECT_FALSE(file.save());
}

TEST_F(BoundedInput, TheRefusalNamesTheFile)
{
    const QString path = fileOfSize(IniFile::MaxFileSize + 1);
    EXPECT_TRUE(IsFileTooLarge(path, IniFile::MaxFileSize, true));
    EXPECT_EQ(fw::interaction().shownTexts(),
              QStringList{"Can't open file " + path + ".\nIt is larger than the program can read."});
}

} // namespace
