/*
 * Writes chart files and reads them back, comparing the result with the content that went in and
 * with the exact text expected on disk. The fixture owns a temporary folder; its helpers supply
 * hand-made file text, well-formed sample lines to build on, and one filled-in chart. Good files
 * must come back as content, while damaged ones must give no content and an error that names the
 * path and the reason.
 */
#include "trace/ChartFile.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using trace::ChartFileContent;
using trace::ChartFileRow;

namespace {

class ChartFileTest : public ::testing::Test
{
protected:
    // Puts the text into the fixture's folder and returns the path for the reader. With the
    // default name a later call replaces the earlier file, which the loop over damaged texts
    // relies on.
    QString write(const QByteArray& text, const QString& name = QStringLiteral("chart.dat"))
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes may still sit in the buffer here; the QFile destructor closes the file on
        // return, so the reader sees the whole text.
        file.write(text);
        return path;
    }

    // Gives the section header and count valid lines numbered from 1, so a test can append the
    // next line itself. The third line, for example, is "3=0.75,10.00,-20.00,0.00,0.00".
    static QByteArray sampleLines(int count)
    {
        QByteArray text = "[GRAPH DATA]\n";
        for (int i = 1; i <= count; ++i)
            text += QByteArray::number(i) + "=" + QByteArray::number(i * 0.25, 'f', 2) +
                    ",10.00,-20.00,0.00,0.00\n";
        return text;
    }

    static ChartFileContent content()
    {
        ChartFileContent chart;
        for (int i = 1; i <= 3; ++i) {
            trace::TraceSample sample;
            // Multiples of 0.25 are exact both in binary and with two decimals, so the times
            // survive the trip through text unchanged.
            sample.timeMs = 0.25 * i;
            sample.channel1 = 100 * i;
            sample.channel2 = -16384;
            // Sample 2 lies 500 above originIo1 and the others lie on it, so a mixed-up sample
            // order would show.
            sample.io1 = i == 2 ? 600 : 100;
            sample.io2 = 0;
            chart.samples.push_back(sample);
        }
        chart.triggerRows = {{"Source", {"Motor Speed", "01"}}, {"Sampling Time [µs]", {"250", "2"}}};
        chart.triggerAddress = 50;
        chart.samplingMultiple = 2;
        // The empty cell between "White" and "2" has to keep its place, and "0003" must stay text,
        // or its leading zeros would be lost.
        chart.graphRows = {{"X", {"Time[ms]", "25", "White", "", "2"}},
                           {"Y1", {"Motor Speed", "100", "Green", "", "0003"}}};
        chart.originIo1 = 100;
        chart.originIo2 = 0;
        // The comma matters: cells are separated by commas, but a caption must not be split at
        // one.
        chart.captionLabel = QStringLiteral("Axis 1, after tuning");
        chart.driveUnitMode = true;
        // These values need more than a few decimals: with three, 0.0004 would turn into 0.000 and
        // 1/3 into 0.333.
        chart.factors = {0.2288748512313467, 0.0004, 11.990407673860911, 1.0 / 3.0};
        chart.showRows = {{"Y1", {"TRUE"}}, {"Caption", {"FALSE"}}};
        return chart;
    }

    QTemporaryDir folder;
};

void expectSameRows(const std::vector<ChartFileRow>& read, const std::vector<ChartFileRow>& written)
{
    // The size check guards the indexing below. ASSERT leaves just this helper, so the calling
    // test carries on after a mismatch.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(read[i].key, written[i].key);
        EXPECT_EQ(read[i].cells, written[i].cells);
    }
}

TEST_F(ChartFileTest, RoundTripKeepsFactorsInFullPrecision)
{
    const ChartFileContent written = content();
    const QString path = folder.filePath(QStringLiteral("round.dat"));
    ASSERT_TRUE(trace::WriteChartFile(path, written));

    const trace::ChartFileReadResult result = trace::ReadChartFile(path);
    ASSERT_TRUE(result.content.has_value()) << result.error.toStdString();
    const ChartFileContent& read = *result.content;
    // Plain equality is right here because 17 significant digits are enough to restore a double
    // bit for bit.
    EXPECT_EQ(read.factors, written.factors); // exactly, 0.0004 included
    EXPECT_TRUE(read.driveUnitMode);
    EXPECT_EQ(read.triggerAddress, 50);
    EXPECT_EQ(read.samplingMultiple, 2);
    EXPECT_EQ(read.originIo1, 100);
    EXPECT_EQ(read.captionLabel, written.captionLabel);
    expectSameRows(read.triggerRows, written.triggerRows);
    expectSameRows(read.graphRows, written.graphRows);
    expectSameRows(read.showRows, written.showRows);
    ASSERT_EQ(read.samples.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(read.samples[i].timeMs, written.samples[i].timeMs);
        EXPECT_EQ(read.samples[i].channel1, written.samples[i].channel1);
        EXPECT_EQ(read.samples[i].channel2, written.samples[i].channel2);
        EXPECT_EQ(read.samples[i].io1, written.samples[i].io1);
    }
    EXPECT_TRUE(QFile::exists(path));
    // The folder must hold the finished file alone, so a writer that goes through a helper file
    // has to remove or rename it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("round.dat")});
}

TEST_F(ChartFileTest, WrittenLayout)
{
    const QString text = QString::fromUtf8(trace::ChartFileText(content()));
    // Sample 1 of content() in file order: time, channel 1, channel 2, io1, io2, each with two
    // decimals.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[GRAPH DATA]\n1=0.25,100.00,-16384.00,100.00,0.00\n")));
    // Each cell of a row is followed by a comma, the last one too, while single values such as the
    // address have none. The spelling of sections and keys is part of the format, and the reading
    // tests use the same one.
    EXPECT_TRUE(text.contains(QStringLiteral("[TRIGER]\nSource=Motor Speed,01,\nSampling Time [µs]=250,2,\n"
                                             "Trigger Adress=50\nSamplingCycle=2\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("OriginIO1=100\nOriginIO2=0\nCaptionLabel=Axis 1, after tuning\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[UNIT]\nDriverUnitMode=1\n")));
    // This is 0.0004 with 17 significant digits, the form that makes the exact comparison of the
    // round trip possible.
    EXPECT_TRUE(text.contains(QStringLiteral("DriverUnit2=0.00040000000000000002\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[SHOW]\nY1=TRUE,\nCaption=FALSE,\n")));
}

TEST_F(ChartFileTest, ReadsFilesOfThreeDecimalsAndMissingParts)
{
    // There is no [GRAPH] or [SHOW] section, a single unit factor and a gap after sample 4; none
    // of this may stop the file from loading.
    const QByteArray text = "[GRAPH DATA]\n"
                            "1=0.25,1.00,2.00,0.00,0.00\n"
                            "2=0.50,1.00,2.00,0.00,0.00\n"
                            "3=1.50,20.00,-4.00,0.00,1000.00\n"
                            "4=1.75,1.00,2.00,0.00,0.00\n"
                            "6=2.25,1.00,2.00,0.00,0.00\n"
                            "[TRIGER]\n"
                            "Level=100,\n"
                            "[UNIT]\n"
                            "DriverUnit1=0.229\n";
    const trace::ChartFileReadResult result = trace::ReadChartFile(write(text));
    ASSERT_TRUE(result.content.has_value()) << result.error.toStdString();
    ChartFileContent read = *result.content;
    ASSERT_EQ(read.samples.size(), 4u); // reading stops where sample 5 is missing
    // The third sample has io2 = 1000.00 and the text names no origin, so its level is the full
    // 1000; io1 = 0.00 gives level 0.
    trace::AssignIoLevels(read.samples, read.originIo1, read.originIo2, 500, 1000);
    EXPECT_EQ(read.samples[2].io2Level, 1000);
    EXPECT_EQ(read.samples[2].io1Level, 0);
    // The file says "Level", so the lookup has to ignore case.
    const ChartFileRow* level = trace::FindChartFileRow(read.triggerRows, QStringLiteral("LEVEL"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->cells, QStringList{QStringLiteral("100")}); // the drive-value column stays empty
    // Factors the file leaves out count as 1.0, which leaves a value unchanged when multiplied.
    EXPECT_EQ(read.factors, (trace::UnitFactors{0.229, 1.0, 1.0, 1.0}));
    EXPECT_FALSE(read.driveUnitMode);
    EXPECT_EQ(read.triggerAddress, 0);
}

TEST_F(ChartFileTest, DamagedFilesLoadNothing)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        // The part of the error after the colon; the final full stop comes from the message
        // pattern in the loop.
        const char* reason;
    };
    // Each text breaks one rule, mostly after valid lines, so the reason must name the right
    // sample or key. "1O.00" has a letter O, "inf" would pass many number parsers, and "0,5" uses
    // a decimal comma. The binary text needs its length of 11 because it holds a zero byte, and
    // its literal is split because the E of "ELF" would otherwise be read as part of the hex
    // escape.
    const Case cases[] = {
        {"cut in a sample line", sampleLines(3) + "4=1.00,10.00,-2", "sample 4 does not hold five values"},
        {"extra value", sampleLines(1) + "2=1.00,10.00,-2.00,0.00,0.00,7\n",
         "sample 2 does not hold five values"},
        {"sample not a number", sampleLines(2) + "3=1.00,1O.00,-2.00,0.00,0.00\n",
         "sample 3 holds a value that is not a number"},
        {"infinite value", sampleLines(2) + "3=inf,10.00,-2.00,0.00,0.00\n",
         "sample 3 holds a value that is not a number"},
        {"too many samples", sampleLines(1001), "it holds more than 1000 samples"},
        {"trigger address", sampleLines(2) + "[TRIGER]\nTrigger Adress=fifty\n",
         "the value of Trigger Adress is not a number"},
        {"origin", sampleLines(2) + "[GRAPH]\nOriginIO2=1e3\n", "the value of OriginIO2 is not a number"},
        {"unit factor", sampleLines(2) + "[UNIT]\nUserUnit2=0,5\n", "the value of UserUnit2 is not a number"},
        {"empty", "", "it holds none of the sections of a chart file"},
        {"binary",
         QByteArray("\x7f"
                    "ELF\x02\x01\x00\xff\n=\xfe",
                    11),
         "it holds none of the sections of a chart file"},
        {"a project", "[Versions]\r\nBuild=320\r\n[Program]\r\n1=Servo,On\r\n",
         "it holds none of the sections of a chart file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.text);
        const trace::ChartFileReadResult result = trace::ReadChartFile(path);
        EXPECT_FALSE(result.content.has_value());
        // The two-argument arg() fills both places in one pass, so a percent sign in the path
        // cannot be taken for a placeholder.
        EXPECT_EQ(
            result.error,
            QStringLiteral("The chart file %1 cannot be loaded: %2.").arg(path, QString::fromUtf8(c.reason)));
    }
    // This file was never created, so the failure comes from opening it and not from its text.
    const trace::ChartFileReadResult missing =
        trace::ReadChartFile(folder.filePath(QStringLiteral("none.dat")));
    EXPECT_FALSE(missing.content.has_value());
    EXPECT_TRUE(missing.error.endsWith(QStringLiteral("it cannot be read.")));
}

TEST_F(ChartFileTest, AFileThatCannotBeWrittenIsReported)
{
    QString error;
    // The folder "missing" does not exist; the writer must report that through the return value
    // and the error text.
    EXPECT_FALSE(
        trace::WriteChartFile(folder.filePath(QStringLiteral("missing/chart.dat")), content(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The chart file "))) << error.toStdString();
}

} // namespace
