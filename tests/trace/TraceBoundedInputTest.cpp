// A chart file larger than the program can use is refused with its reason before it is read.
#include "platform/IniFile.h"
#include "support/QStringPrinter.h"
#include "trace/ChartFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TraceBoundedInput, AnOversizedChartFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray head = "[GRAPH DATA]\r\n1=0,0,0,0,0,\r\n;";
    file.write(head + QByteArray(platform::IniFile::MaxFileSize - head.size() + 1, 'x'));
    file.close();

    const trace::ChartFileReadResult read = trace::ReadChartFile(path);
    EXPECT_FALSE(read.content.has_value());
    EXPECT_EQ(read.error,
              "The chart file " + path + " cannot be loaded: it is larger than the program can read.");
}

} // namespace
