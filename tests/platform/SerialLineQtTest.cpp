/*
 * Checks that a serial line refuses to open on a path that is no serial device or with settings it
 * does not support, and that the object then stays closed with an error text naming the path.
 */
#include "platform/SerialLineQt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SerialLineQt, DeviceThatIsNoSerialLineIsRefusedWithItsPath)
{
    QTemporaryDir dir;
    const QString regularFile = dir.filePath("not-a-tty");
    // Opening for writing creates the file; the temporary QFile closes it again at the end of this
    // statement.
    QFile(regularFile).open(QIODevice::WriteOnly);

    for (const QString& device : {dir.filePath("missing"), regularFile, dir.path()}) {
        SCOPED_TRACE(device.toStdString());
        platform::SerialLineQt line;
        EXPECT_FALSE(line.open(device, {}));
        EXPECT_FALSE(line.isOpen());
        EXPECT_TRUE(line.errorString().startsWith(device + ": ")) << line.errorString().toStdString();
        EXPECT_EQ(line.write("N1100EF\r"), -1);
        EXPECT_EQ(line.bytesToWrite(), 0);
    }
}

TEST(SerialLineQt, SettingsOutsideTheLinesRangeAreRefused)
{
    platform::SerialSettings fourDataBits;
    fourDataBits.dataBits = 4;
    platform::SerialSettings noBaudRate;
    noBaudRate.baudRate = 0;
    // Each entry spoils one setting and keeps the other defaults, so either value alone must cause
    // the refusal.
    for (const auto& settings : {fourDataBits, noBaudRate}) {
        platform::SerialLineQt line;
        EXPECT_FALSE(line.open("/dev/null", settings));
        EXPECT_FALSE(line.isOpen());
        EXPECT_EQ(line.errorString(), "/dev/null: unsupported line settings");
        EXPECT_FALSE(line.applySettings(settings));
    }
}

} // namespace
