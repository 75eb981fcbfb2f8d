// A cam profile file larger than the program can use is refused with its reason before it is read.
#include "cam/CamProfileFile.h"
#include "platform/IniFile.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CamBoundedInput, AnOversizedProfileFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.cam");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray head = "[Profile]\r\nSegment1=0,100,0,100,30,Straight Line\r\n;";
    file.write(head + QByteArray(platform::IniFile::MaxFileSize - head.size() + 1, 'x'));
    file.close();

    const cam::ProfileFileContent read = cam::ReadProfileFile(path);
    EXPECT_EQ(read.profile, nullptr);
    EXPECT_EQ(read.error, "Can't open file " + path + ".\nIt is larger than the program can read.");
}

} // namespace
